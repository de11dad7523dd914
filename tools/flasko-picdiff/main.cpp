// Compares two PNGs pixel by pixel: prints how many pixels differ and by how much at most, and
// how many by more than a tolerance (levels of 255 in any channel) and where; writes those in
// red over a dimmed copy of the first when asked. Exit code 0 when no pixel differs by more than
// the tolerance (default 0), 1 when one does, 2 when a picture cannot be read.
//   flasko-picdiff A.png B.png [DIFF.png] [--tolerance N]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SDL_Surface* LoadRgba(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    if (!loaded) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    const char* diffPath = nullptr;
    int tolerance = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--tolerance") == 0 && i + 1 < argc) {
            tolerance = std::atoi(argv[++i]);
        } else {
            diffPath = argv[i];
        }
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: flasko-picdiff A.png B.png [DIFF.png] [--tolerance N]\n");
        return 2;
    }
    SDL_Surface* a = LoadRgba(argv[1]);
    SDL_Surface* b = LoadRgba(argv[2]);
    if (!a || !b) {
        std::fprintf(stderr, "flasko-picdiff: cannot read %s\n", a ? argv[2] : argv[1]);
        return 2;
    }
    if (a->w != b->w || a->h != b->h) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
        return 1;
    }
    long differing = 0, beyond = 0;
    int most = 0, x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<Uint8*>(a->pixels) + static_cast<size_t>(y) * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + static_cast<size_t>(y) * b->pitch;
        for (int x = 0; x < a->w; ++x, pa += 4, pb += 4) {
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(pa[c] - pb[c]));
            differing += d > 0 ? 1 : 0;
            most = std::max(most, d);
            if (d > tolerance) {
                ++beyond;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
                pa[0] = 255, pa[1] = 0, pa[2] = 0, pa[3] = 255;
            } else {
                for (int c = 0; c < 3; ++c)
                    pa[c] = static_cast<Uint8>(pa[c] / 3);
            }
        }
    }
    const double share = 100.0 / (static_cast<double>(a->w) * a->h);
    if (differing == 0) {
        std::printf("identical\n");
    } else if (beyond == 0) {
        std::printf("%ld pixels (%.1f %%) differ by at most %d of 255\n", differing,
                    share * static_cast<double>(differing), most);
    } else {
        std::printf(
            "%ld pixels (%.1f %%) differ by at most %d of 255; %ld (%.3f %%) by more than %d, within x "
            "%d..%d, y %d..%d\n",
            differing, share * static_cast<double>(differing), most, beyond,
            share * static_cast<double>(beyond), tolerance, x0, x1, y0, y1);
        if (diffPath) IMG_SavePNG(a, diffPath);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return beyond == 0 ? 0 : 1;
}
