#pragma once

#include <memory>
#include <string>

#include "engine/core/Vector.h"

namespace engine {
class Text;
class TextRenderer;
}  // namespace engine

namespace app {

// The label of a choose-an-answer button, and how large it shows a text: the
// answer box's own box, face and best-fit sizes, measured with the renderer's
// fitting on the screen shapes the game supports, in a build's own faces.
class ChoiceFit {
public:
    // A button of the answer box, and its label's box inside it (canvas units).
    static constexpr engine::Vector2 buttonSize{340, 112};
    static constexpr engine::Vector2 labelInset{-28, -16};
    static constexpr int minSize = 16;
    static constexpr int maxSize = 40;
    // The smallest size a choice reads well at. Measured in the sample build's
    // faces, upper-cased as the button shows it: a 32-character Latin or
    // Cyrillic answer of two words (two lines) gets 26 or 27, one of 40
    // characters 22 to 24, the 63 characters of one word 16 on four lines.
    static constexpr int readableSize = 24;
    // The screens the game lays the button out on (a short side of 1080, 3:4
    // to 9:21): the canvas scales with the short side on tall screens and with
    // the long one on squat screens, so the two ends are where it is smallest.
    static constexpr engine::Vector2 screens[] = {{1080, 1440}, {1080, 2520}};

    // Sets a button's label up: bold, fitted between minSize and maxSize.
    static void Style(engine::Text& label);

    explicit ChoiceFit(const std::string& buildFolder);
    ~ChoiceFit();
    ChoiceFit(const ChoiceFit&) = delete;
    ChoiceFit& operator=(const ChoiceFit&) = delete;

    // The font size, in canvas units, the button's label gives the text (as
    // the button shows it) on the screen where that size is smallest.
    int SmallestSize(const std::string& shown);

private:
    std::unique_ptr<engine::TextRenderer> measuring;
};

}  // namespace app
