#pragma once

#include <string>

#include "engine/ui/DrawOrder.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A UI label: UTF-8 text in the game's font, wrapped to the rectangle's width.
// With bestFit the renderer shrinks (or grows up to resizeTextMaxSize) the font so
// the whole text fits the rectangle.
class Text : public Graphic {
public:
    std::string text;
    // In canvas units.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;
    bool bold = false;
    // Font name as the resources know it; empty is the game's default font.
    std::string font;

    Text() {
        raycastTarget = false;
        SetDrawTag(static_cast<int>(DrawTag::Text));
    }
};

}  // namespace engine
