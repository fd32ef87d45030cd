#include "level/AnswerLayout.h"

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
