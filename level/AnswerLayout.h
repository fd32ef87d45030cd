#pragma once

#include <string>

namespace level {

// Lays an answer out on the letter board. Long answers of several words are
// split over two lines of equal length; "_" marks a blank cell, and the space
// between two words on the same line becomes one blank cell.
class AnswerLayout {
public:
    // The two lines joined (first line, then second), or "" when one line
    // suffices: fewer than two words, or at most maxLineLength characters.
    static std::u32string TwoLines(const std::u32string& answer, int maxLineLength);

    // Pads text with blanks, alternately at the front and at the end (front first),
    // up to length characters.
    static std::u32string FillTo(std::u32string text, size_t length);
};

}  // namespace level
