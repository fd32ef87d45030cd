#pragma once

#include <cstddef>

#include "level/LetterCase.h"

namespace level {

// Lays an answer out on the letter board. Long answers of several words are
// split over two lines of equal length; "_" marks a blank cell, and the gap
// between two words on the same line becomes one blank cell. Lengths count
// graphemes, the cells a player sees.
class AnswerLayout {
public:
    // The two lines joined (first line, then second), or empty when one line
    // suffices: fewer than two words, or at most maxLineLength graphemes.
    static Graphemes TwoLines(const Graphemes& answer, int maxLineLength);

    // An answer too long for two lines of at most maxLineLength cells, on as
    // few lines of equal length as hold it: words are kept whole while that
    // needs no more than maxLines lines, else the lines are filled cell by cell.
    // Returns the lines joined; lines gets their number.
    static Graphemes Wrapped(const Graphemes& answer, size_t maxLineLength, size_t maxLines, size_t& lines);

    // Pads text with blanks, alternately at the front and at the end (front first),
    // up to length graphemes.
    static Graphemes FillTo(Graphemes text, size_t length);
};

}  // namespace level
