// The floor of start-up: a bare SDL2 program that does the least a first board needs, with the
// same art: the background, one tube and one line of text rasterised at the sizes the board shows
// them, drawn offscreen at 1080 x 1920 and saved as PNG. No game, no engine.
//   startup_floor DATA_DIR OUT.png [--no-background]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

SDL_Texture* Sprite(SDL_Renderer* renderer, const std::string& file, int w, int h) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_floor DATA_DIR OUT.png [--no-background]\n");
        return 2;
    }
    const std::string data = argv[1];
    const bool background = !(argc > 3 && std::strcmp(argv[3], "--no-background") == 0);
    constexpr int kWidth = 1080, kHeight = 1920;
    if (TTF_Init() != 0) return 1;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    SDL_SetRenderDrawColor(renderer, 0x1E, 0x2A, 0x38, 255);
    SDL_RenderClear(renderer);
    if (background) {
        SDL_Texture* bg = Sprite(renderer, data + "/sprites/img_bg_2.svg", kWidth, kHeight);
        SDL_RenderCopy(renderer, bg, nullptr, nullptr);
    }
    // One tube where the first board shows one, at its size there.
    SDL_Texture* tube = Sprite(renderer, data + "/sprites/img_tube_1.svg", 154, 432);
    SDL_SetTextureBlendMode(tube, SDL_BLENDMODE_BLEND);
    const SDL_Rect tubeAt{463, 760, 154, 432};
    SDL_RenderCopy(renderer, tube, nullptr, &tubeAt);
    // One line of text, as the level title.
    TTF_Font* font = TTF_OpenFont((data + "/fonts/DejaVuSans-Bold.ttf").c_str(), 100);
    if (font) {
        SDL_Surface* line = TTF_RenderUTF8_Blended(font, "Level 1", SDL_Color{255, 255, 255, 255});
        SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
        const SDL_Rect textAt{(kWidth - line->w) / 2, 90, line->w, line->h};
        SDL_RenderCopy(renderer, text, nullptr, &textAt);
        SDL_FreeSurface(line);
    }
    SDL_RenderPresent(renderer);
    const int rc = IMG_SavePNG(frame, argv[2]) == 0 ? 0 : 1;
    TTF_Quit();
    return rc;
}
