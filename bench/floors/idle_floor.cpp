// The floor of an idle window: a bare SDL2 program that shows the tutorial's hand the way the
// first board does, at the least cost a window can: the background drawn once, then the hand
// bobbing 20 units up and back four times in 0.8 s at 60 frames a second and resting 1 s,
// each frame redrawing and presenting only the hand's rectangle, asleep in between.
//   idle_floor DATA_DIR [--still]     (--still: nothing moves; it only waits for events)
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

SDL_Surface* Raster(const std::string& file, int w, int h) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string data = argv[1];
    const bool still = argc > 2 && std::strcmp(argv[2], "--still") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    constexpr int kW = 540, kH = 960;  // the game's window: half the reference canvas
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_Surface* bg = Raster(data + "/sprites/img_bg_2.svg", kW, kH);
    SDL_Surface* hand = Raster(data + "/sprites/img_hand.svg", 85, 100);
    if (!screen || !bg || !hand) return 1;
    SDL_BlitSurface(bg, nullptr, screen, nullptr);
    const int handX = 300, restY = 700;
    SDL_Rect at{handX, restY, hand->w, hand->h};
    SDL_BlitSurface(hand, nullptr, screen, &at);
    SDL_UpdateWindowSurface(window);

    const Uint64 start = SDL_GetTicks64();
    int lastY = restY;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        if (still) {
            SDL_WaitEventTimeout(nullptr, 1000);
            continue;
        }
        const double t = std::fmod((SDL_GetTicks64() - start) / 1000.0, 1.8);
        if (t >= 0.8) {  // the rest: asleep until the next bob
            SDL_WaitEventTimeout(nullptr, static_cast<int>((1.8 - t) * 1000) + 1);
            continue;
        }
        const double stroke = std::fmod(t, 0.2) / 0.1;  // up for 0.1 s, back for 0.1 s
        const int y = restY - static_cast<int>(10 * (stroke < 1 ? stroke : 2 - stroke));
        SDL_Rect dirty{handX, std::min(y, lastY), hand->w, hand->h + std::abs(y - lastY)};
        SDL_BlitSurface(bg, &dirty, screen, &dirty);
        SDL_Rect to{handX, y, hand->w, hand->h};
        SDL_BlitSurface(hand, nullptr, screen, &to);
        SDL_UpdateWindowSurfaceRects(window, &dirty, 1);
        lastY = y;
        SDL_Delay(16);
    }
}
