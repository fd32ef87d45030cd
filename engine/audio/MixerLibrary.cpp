/*
 * Builds one table of SDL_mixer functions and hands out a pointer to it, or null with the reason.
 * A browser build fills it from the linked functions; elsewhere the constructor of Bound looks
 * each one up by name in a shared library. The first call of Get decides, and its outcome stands
 * for the rest of the run.
 */
#include "engine/audio/MixerLibrary.h"


#ifndef __EMSCRIPTEN__
#include "engine/core/SharedLibrary.h"
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__
struct Bound {
    MixerLibrary functions{Mix_Init,         Mix_Quit,  Mix_OpenAudio,   Mix_CloseAudio, Mix_AllocateChannels,
                           Mix_LoadWAV,      Mix_FreeChunk, Mix_PlayChannel, Mix_HaltChannel, Mix_Playing,
                           Mix_Volume};
    bool ok = true;
    std::string why;
};
#else
struct Bound {
    MixerLibrary functions;
    bool ok = false;
    std::string why;
    Bound() {
        // Static, so the library object is not destroyed when this constructor returns, while the
        // pointers bound from it stay in use.
        static SharedLibrary library("libSDL2_mixer-2.0.so.0");
        MixerLibrary& f = functions;
        ok = library.Bind(f.Init, "Mix_Init") && library.Bind(f.Quit, "Mix_Quit") &&
             library.Bind(f.OpenAudio, "Mix_OpenAudio") && library.Bind(f.CloseAudio, "Mix_CloseAudio") &&
             library.Bind(f.AllocateChannels, "Mix_AllocateChannels") && library.Bind(f.LoadWAV, "Mix_LoadWAV") &&
             library.Bind(f.FreeChunk, "Mix_FreeChunk") && library.Bind(f.PlayChannel, "Mix_PlayChannel") &&
             library.Bind(f.HaltChannel, "Mix_HaltChannel") && library.Bind(f.Playing, "Mix_Playing") &&
             library.Bind(f.Volume, "Mix_Volume");
        if (!ok) why = library.Problem();
    }
};
#endif

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* why) {
    // A function-local static is made once, whichever thread asks first.
    static const Bound bound;
    if (!bound.ok && why) *why = bound.why;
    return bound.ok ? &bound.functions : nullptr;
}

}  // namespace engine
