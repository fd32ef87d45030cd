#pragma once

#include <string>

namespace engine {

// A sound the game can play: its name (the file name without extension, which is
// how the game refers to sounds) and the wav/ogg file. The audio device decodes it
// with SDL_mixer on first play and keeps the samples; headless, it is only named.
struct AudioClip {
    std::string name;
    std::string path;
};

}  // namespace engine
