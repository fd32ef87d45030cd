// The bare SDL programs the game's start-up and idle figures are measured
// against: what any SDL2 + SDL_ttf + SDL_image program must do, and nothing more.
//
//   bare-sdl start --headless FONT PICTURE   one frame on an offscreen surface, exit
//   bare-sdl start --window FONT PICTURE     one frame in a window, exit
//   bare-sdl idle                            a window waiting for events until closed

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The window size the game picks: the 1080 x 1920 screen shrunk to fit the display.
SDL_Window* OpenWindow() {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    float k = std::min({0.9f * usable.w / 1080, 0.9f * usable.h / 1920, 1.0f});
    return SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(1080 * k),
                            static_cast<int>(1920 * k), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "start") == 0)
        return Start(std::strcmp(argv[2], "--window") == 0, argv[3], argv[4]);
    if (argc == 2 && std::strcmp(argv[1], "idle") == 0) return Idle();
    std::fprintf(stderr, "usage: bare-sdl start --headless|--window FONT PICTURE | bare-sdl idle\n");
    return 2;
}
