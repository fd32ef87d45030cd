#include "level/AnswerLayout.h"

#include <vector>

namespace level {

namespace {

std::vector<std::u32string> SplitAtSpaces(const std::u32string& text) {
    std::vector<std::u32string> words(1);
    for (char32_t c : text) {
        if (c == U' ')
            words.emplace_back();
        else
            words.back().push_back(c);
    }
    return words;
}

std::u32string JoinWithBlanks(const std::vector<std::u32string>& words, size_t from, size_t to) {
    std::u32string out;
    for (size_t i = from; i < to; ++i) {
        if (i > from) out.push_back(U'_');
        out += words[i];
    }
    return out;
}

}  // namespace

std::u32string AnswerLayout::FillTo(std::u32string text, size_t length) {
    bool front = true;
    while (text.size() < length) {
        if (front)
            text.insert(text.begin(), U'_');
        else
            text.push_back(U'_');
        front = !front;
    }
    return text;
}

std::u32string AnswerLayout::TwoLines(const std::u32string& answer, int maxLineLength) {
    const size_t limit = maxLineLength < 0 ? 0 : static_cast<size_t>(maxLineLength);
    std::vector<std::u32string> words = SplitAtSpaces(answer);
    if (words.size() < 2 || answer.size() <= limit) return U"";

    // Walk from the last word backwards while the second line still fits.
    std::u32string acc;
    std::u32string tooLong;
    size_t boundary = words.size();
    for (size_t i = words.size(); i-- > 0;) {
        std::u32string candidate = acc.empty() ? words[i] : words[i] + U"_" + acc;
        if (candidate.size() > limit) {
            boundary = i;
            tooLong = std::move(candidate);
            break;
        }
        acc = std::move(candidate);
    }
    if (boundary == words.size()) return acc;  // every word fits on one line after all

    std::u32string first = JoinWithBlanks(words, 0, boundary + 1);
    std::u32string second;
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
    return first + second;
}

}  // namespace level
