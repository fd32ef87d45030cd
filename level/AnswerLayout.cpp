#include "level/AnswerLayout.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace level {

namespace {

const Grapheme blank = "_";

// Words are separated by every gap an author can write (" " or "_").
std::vector<Graphemes> SplitAtGaps(const Graphemes& text) {
    std::vector<Graphemes> words(1);
    for (const Grapheme& g : text) {
        if (LetterCase::IsGap(g))
            words.emplace_back();
        else
            words.back().push_back(g);
    }
    return words;
}

Graphemes Joined(const Graphemes& front, const Graphemes& back) {
    Graphemes out = front;
    out.push_back(blank);
    out.insert(out.end(), back.begin(), back.end());
    return out;
}

Graphemes JoinWithBlanks(const std::vector<Graphemes>& words, size_t from, size_t to) {
    Graphemes out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out.push_back(blank);
        out.insert(out.end(), words[i].begin(), words[i].end());
    }
    return out;
}

}  // namespace

Graphemes AnswerLayout::FillTo(Graphemes text, size_t length) {
    bool front = true;
    while (text.size() < length) {
        if (front)
            text.insert(text.begin(), blank);
        else
            text.push_back(blank);
        front = !front;
    }
    return text;
}

std::optional<std::vector<Graphemes>> AnswerLayout::WholeWordRows(const Graphemes& answer, size_t maxLineLength,
                                                                   size_t maxLines) {
    const size_t limit = std::max<size_t>(1, maxLineLength);
    // Rather than split a word: one more line, then smaller cells, more of them on a line.
    for (size_t width = limit; width <= limit + extraCellsPerLine; ++width) {
        std::vector<Graphemes> rows;
        // Whole words, a word longer than a line in pieces of a line.
        for (const Graphemes& word : SplitAtGaps(answer)) {
            for (size_t at = 0; at < word.size(); at += width) {
                const auto from = word.begin() + static_cast<long>(at);
                Graphemes piece(from, from + static_cast<long>(std::min(width, word.size() - at)));
                if (at == 0 && !rows.empty() && rows.back().size() + 1 + piece.size() <= width)
                    rows.back() = Joined(rows.back(), piece);
                else
                    rows.push_back(std::move(piece));
            }
        }
        if (rows.size() <= maxLines + 1) return rows;
    }
    return std::nullopt;
}

bool AnswerLayout::SplitsAWord(const Graphemes& answer, size_t maxLineLength, size_t maxLines) {
    return !WholeWordRows(answer, maxLineLength, maxLines);
}

Graphemes AnswerLayout::Wrapped(const Graphemes& answer, size_t maxLineLength, size_t maxLines, size_t& lines) {
    const size_t limit = std::max<size_t>(1, maxLineLength);
    std::vector<Graphemes> rows;
    if (auto whole = WholeWordRows(answer, limit, maxLines)) {
        rows = std::move(*whole);
    } else {
        // Too many lines even so: fill each line to the end, the gaps between words kept.
        Graphemes line;
        for (const Grapheme& g : answer) {
            const Grapheme cell = LetterCase::IsGap(g) ? blank : g;
            if (line.size() == limit) rows.push_back(std::exchange(line, {}));
            if (line.empty() && cell == blank) continue;  // no line starts with a blank
            line.push_back(cell);
        }
        if (!line.empty()) rows.push_back(std::move(line));
    }
    size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.size());
    Graphemes out;
    for (auto& row : rows) {
        Graphemes padded = FillTo(std::move(row), width);
        out.insert(out.end(), padded.begin(), padded.end());
    }
    lines = rows.size();
    return out;
}

Graphemes AnswerLayout::TwoLines(const Graphemes& answer, int maxLineLength) {
    const size_t limit = maxLineLength < 0 ? 0 : static_cast<size_t>(maxLineLength);
    std::vector<Graphemes> words = SplitAtGaps(answer);
    if (words.size() < 2 || answer.size() <= limit) return {};

    // Walk from the last word backwards while the second line still fits.
    Graphemes acc;
    Graphemes tooLong;
    size_t boundary = words.size();
    for (size_t i = words.size(); i-- > 0;) {
        Graphemes candidate = acc.empty() ? words[i] : Joined(words[i], acc);
        if (candidate.size() > limit) {
            boundary = i;
            tooLong = std::move(candidate);
            break;
        }
        acc = std::move(candidate);
    }
    if (boundary == words.size()) return acc;  // every word fits on one line after all

    Graphemes first = JoinWithBlanks(words, 0, boundary + 1);
    Graphemes second;
    if (first.size() >= tooLong.size() && first.size() > limit) {
        // The boundary word moves down to the second line.
        first = JoinWithBlanks(words, 0, boundary);
        second = std::move(tooLong);
    } else {
        second = std::move(acc);
    }
    // Both lines get the same number of cells, whichever is shorter is padded.
    if (first.size() < second.size())
        first = FillTo(std::move(first), second.size());
    else
        second = FillTo(std::move(second), first.size());
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace level
