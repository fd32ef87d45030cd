#pragma once

#include <cstddef>
#include <optional>
#include <vector>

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

    // How many cells a line may gain (smaller cells) to keep the words of a long answer whole.
    static constexpr size_t extraCellsPerLine = 4;

    // An answer too long for two lines of at most maxLineLength cells, on as
    // few lines of equal length as hold it. Words are kept whole (a word longer
    // than a line breaks at a grapheme): on up to maxLines lines, else on one
    // more line, with up to extraCellsPerLine more (smaller) cells each when
    // needed; only when even that fails are the lines filled cell by cell.
    // Returns the lines joined; lines gets their number.
    static Graphemes Wrapped(const Graphemes& answer, size_t maxLineLength, size_t maxLines, size_t& lines);
    // Whether Wrapped has to split a word that would fit a line.
    static bool SplitsAWord(const Graphemes& answer, size_t maxLineLength, size_t maxLines);

    // Pads text with blanks, alternately at the front and at the end (front first),
    // up to length graphemes.
    static Graphemes FillTo(Graphemes text, size_t length);

private:
    // The answer's lines with every word whole, or none when no allowed shape holds them.
    static std::optional<std::vector<Graphemes>> WholeWordRows(const Graphemes& answer, size_t maxLineLength,
                                                              size_t maxLines);
};

}  // namespace level
