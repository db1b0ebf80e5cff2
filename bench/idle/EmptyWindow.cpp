// The yardstick for the desktop game's idle cost: an empty SDL window of the same size that clears
// and presents 60 times a second, made the way the game makes its window and renderer (vertical
// sync where the driver has it, else a sleep to the next sixtieth). bench/idle_cpu.sh runs it
// beside the game and compares the processor time both use.
//
//   quillo-empty-window WIDTHxHEIGHT SECONDS [--no-vsync]

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: quillo-empty-window WIDTHxHEIGHT SECONDS [--no-vsync]\n");
        return 2;
    }
    const double seconds = std::atof(argv[2]);
    const bool vsync = !(argc > 3 && std::strcmp(argv[3], "--no-vsync") == 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "quillo-empty-window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Quillo empty window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0))
               : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "quillo-empty-window: %s\n", SDL_GetError());
        return 1;
    }
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    const Uint64 start = SDL_GetPerformanceCounter();
    const Uint64 frame = frequency / 60;
    Uint64 next = start;
    bool quit = false;
    while (!quit &&
           static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(frequency) < seconds) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        SDL_SetRenderDrawColor(renderer, 250, 236, 220, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        next += frame;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / frequency));
        if (now > next + frame) next = now;  // fell behind: no catching up
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
