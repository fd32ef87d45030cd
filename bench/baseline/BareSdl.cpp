// The bare SDL programs the game's start-up and idle figures are measured
// against: what any SDL2 + SDL_ttf + SDL_image program must do, and nothing more.
//
//   bare-sdl start --headless FONT PICTURE   one frame on an offscreen surface, exit
//   bare-sdl start --window FONT PICTURE     one frame in a window, exit
//   bare-sdl idle                            a window waiting for events until closed
//   bare-sdl frame WxH PICTURE               frames of one full-screen picture on an
//                                            offscreen surface: the median, in ms
//
// A start prints when its frame was presented and the CPU time used by then,
// as the game's "frame" script command does.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The window size the game picks: the 1080 x 1920 screen shrunk to fit the display.
SDL_Window* OpenWindow() {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    float k = std::min({0.9f * usable.w / 1080, 0.9f * usable.h / 1920, 1.0f});
    return SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(1080 * k),
                            static_cast<int>(1920 * k), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void ReportPresented() {
    std::printf("frame presented at %.6f cpu %.6f\n", Seconds(CLOCK_MONOTONIC), Seconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stdout);
}

int Start(bool window, const char* fontPath, const char* picturePath) {
    if (SDL_Init(window ? SDL_INIT_VIDEO | SDL_INIT_EVENTS : 0) != 0 || TTF_Init() != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* w = nullptr;
    SDL_Surface* screen = nullptr;
    SDL_Renderer* r = nullptr;
    if (window) {
        w = OpenWindow();
        r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
        if (!r && w) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
    } else {
        screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_XRGB8888);
        r = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    }
    TTF_Font* font = TTF_OpenFont(fontPath, 40);
    SDL_Surface* picture = IMG_Load(picturePath);
    if (!r || !font || !picture) return 1;
    SDL_Surface* label = TTF_RenderUTF8_Blended(font, "PICTURE QUIZ", SDL_Color{255, 255, 255, 255});
    SDL_Texture* pictureTexture = SDL_CreateTextureFromSurface(r, picture);
    SDL_Texture* labelTexture = label ? SDL_CreateTextureFromSurface(r, label) : nullptr;
    SDL_SetRenderDrawColor(r, 20, 24, 40, 255);
    SDL_RenderClear(r);
    SDL_Rect at{284, 400, 512, 512};
    SDL_RenderCopy(r, pictureTexture, nullptr, &at);
    if (labelTexture) {
        SDL_Rect text{300, 200, label->w, label->h};
        SDL_RenderCopy(r, labelTexture, nullptr, &text);
    }
    SDL_RenderPresent(r);
    ReportPresented();
    SDL_DestroyTexture(labelTexture);
    SDL_DestroyTexture(pictureTexture);
    SDL_FreeSurface(label);
    SDL_FreeSurface(picture);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(r);
    if (screen) SDL_FreeSurface(screen);
    if (w) SDL_DestroyWindow(w);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return 0;
}

// An event-driven loop: draws when the window needs it and otherwise sleeps.
int Idle() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = OpenWindow();
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_Event e;
    bool draw = true;
    for (;;) {
        if (draw) {
            SDL_SetRenderDrawColor(r, 20, 24, 40, 255);
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
            draw = false;
        }
        if (!SDL_WaitEvent(&e) || e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw = true;
    }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}

// What a frame of the simplest game costs on the renderer the game's headless
// screen uses: clear, one picture scaled over the whole screen, flush.
int Frame(int width, int height, const char* picturePath) {
    if (SDL_Init(0) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* r = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    SDL_Surface* picture = IMG_Load(picturePath);
    if (!r || !picture) return 1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(r, picture);
    std::vector<double> ms;
    for (int i = 0; i < 80; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(r, 20, 24, 40, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, texture, nullptr, nullptr);
        SDL_RenderFlush(r);
        if (i >= 20) ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("frame_ms %.6f\n", ms[ms.size() / 2]);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
    IMG_Quit();
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "start") == 0)
        return Start(std::strcmp(argv[2], "--window") == 0, argv[3], argv[4]);
    if (argc == 2 && std::strcmp(argv[1], "idle") == 0) return Idle();
    int width = 0, height = 0;
    if (argc == 4 && std::strcmp(argv[1], "frame") == 0 && std::sscanf(argv[2], "%dx%d", &width, &height) == 2 &&
        width > 0 && height > 0 && width <= 8192 && height <= 8192)
        return Frame(width, height, argv[3]);
    std::fprintf(stderr, "usage: bare-sdl start --headless|--window FONT PICTURE | bare-sdl idle | bare-sdl frame WxH PICTURE\n");
    return 2;
}
