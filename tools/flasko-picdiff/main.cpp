// Compares two PNGs pixel by pixel: prints how many pixels differ, where, and by how much at
// most; writes the differing pixels in red over a dimmed copy of the first when asked.
// Exit code 0 when they are identical, 1 when they differ, 2 when one cannot be read.
//   flasko-picdiff A.png B.png [DIFF.png]
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
    if (argc < 3) {
        std::fprintf(stderr, "usage: flasko-picdiff A.png B.png [DIFF.png]\n");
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
    long differing = 0;
    int most = 0, x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
    for (int y = 0; y < a->h; ++y) {
        auto* pa = static_cast<Uint8*>(a->pixels) + static_cast<size_t>(y) * a->pitch;
        const auto* pb = static_cast<const Uint8*>(b->pixels) + static_cast<size_t>(y) * b->pitch;
        for (int x = 0; x < a->w; ++x, pa += 4, pb += 4) {
            int d = 0;
            for (int c = 0; c < 4; ++c)
                d = std::max(d, std::abs(pa[c] - pb[c]));
            if (d > 0) {
                ++differing;
                most = std::max(most, d);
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
    if (differing == 0) {
        std::printf("identical\n");
    } else {
        std::printf("%ld pixels differ (%.3f %%), by at most %d of 255, within x %d..%d, y %d..%d\n", differing,
                    100.0 * static_cast<double>(differing) / (static_cast<double>(a->w) * a->h), most, x0, x1, y0,
                    y1);
        if (argc > 3) IMG_SavePNG(a, argv[3]);
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return differing == 0 ? 0 : 1;
}
