// flasko-icons SVG OUTDIR SIZE...: rasterises the app icon into the hicolor theme's PNG sizes
// (OUTDIR/<size>x<size>/apps/flasko.png) at build time, with the same SVG renderer the game uses.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Returns 1 so that main can report an error and end with a failing exit status in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "flasko-icons: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: flasko-icons SVG OUTDIR SIZE...");
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) return Fail(std::string("cannot read ") + argv[1]);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        // atoi gives 0 for text that does not start with a number, so the lower bound rejects such
        // text too. Icons written for earlier sizes stay on disk.
        if (size < 8 || size > 1024) return Fail(std::string("not an icon size: ") + argv[i]);
        // The stream reads the bytes of svg in place, so svg must outlive it. Loading moves the
        // read position, so each size gets a fresh stream.
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, size, size);
        SDL_RWclose(rw);
        if (!surface) return Fail(std::string("the icon did not rasterise: ") + IMG_GetError());
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
        std::filesystem::create_directories(dir);
        const std::string out = (dir / "flasko.png").string();
        // The result is kept so that the surface is freed before either outcome is handled.
        const int rc = IMG_SavePNG(surface, out.c_str());
        SDL_FreeSurface(surface);
        if (rc != 0) return Fail("cannot write " + out + ": " + IMG_GetError());
    }
    return 0;
}
