#pragma once

#include <string>

namespace engine {

// A font file the text renderer can open at any size. The renderer keeps the
// opened faces; this is only what to open.
struct Font {
    std::string name;
    std::string path;
};

}  // namespace engine
