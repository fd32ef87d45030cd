/*
 * Plays one level with generated answers of one to forty characters on several screen sizes and
 * measures where the slots and tiles end up. Each length comes in four shapes, since where the
 * spaces fall decides how an answer breaks into lines. The level is booted once for each screen,
 * then its answer is replaced and the level played again for each string. The laid-out cells come
 * from static state of the level manager, so they describe the answer played last.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "LevelFixture.h"

using engine::GameObject;
using engine::Rect;
using level::LevelManager;

namespace {

// The test framework finds PrintTo through the argument's type, so a failing case is named like
// "1080x1920 without cleaning buttons" instead of as raw bytes.
struct FitCase {
    int width, height;
    bool removeCleaningButtons;
    friend void PrintTo(const FitCase& c, std::ostream* os) {
        *os << c.width << "x" << c.height << (c.removeCleaningButtons ? " without cleaning buttons" : "");
    }
};

// Answers of n characters in four shapes: one word, words of four letters,
// words of eight (which do not fit three lines whole), two halves.
std::vector<std::string> AnswersOfLength(int n) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    std::string word, fours, eights, halves;
    for (int i = 0; i < n; ++i) {
        const char letter = letters[static_cast<size_t>(i) % letters.size()];
        word += letter;
        // A space takes the place of a letter, so the length stays n, and the last character is
        // kept a letter so that no answer ends in a space. For n = 10 this gives "abcd fghij",
        // whose last word has five letters.
        fours += (i % 5 == 4 && i + 1 < n) ? ' ' : letter;
        eights += (i % 9 == 8 && i + 1 < n) ? ' ' : letter;
        // For n = 10 the space falls at index 5, giving "abcde ghij"; answers of one or two
        // characters get no space.
        halves += (i == n / 2 && i > 0 && i + 1 < n) ? ' ' : letter;
    }
    return {word, fours, eights, halves};
}

// Whether the laid-out cells cut a word of the answer that would fit a line
// (only a word longer than a line may break).
bool SplitsAWord(const std::string& answer) {
    const size_t lines = static_cast<size_t>(std::max(1, LevelManager::answerLines));
    const level::Graphemes& cells = LevelManager::rightAnswerList;
    const size_t perLine = cells.size() / lines;
    std::vector<std::string> rows(lines);
    // The cells lie line after line in one list: with 20 cells on 2 lines, cell 13 belongs to the
    // second row. The min keeps cells left over by the division in the last row.
    for (size_t i = 0; i < cells.size(); ++i) rows[std::min(i / perLine, lines - 1)] += cells[i] == "_" ? " " : cells[i];
    std::string word;
    std::istringstream words(answer);
    while (words >> word) {
        if (word.size() > LevelManager::maxCellsPerLine) continue;
        bool whole = false;
        // A word cut by a line end is in no single row, so searching each row separately finds the
        // cut.
        for (const std::string& row : rows) whole = whole || row.find(word) != std::string::npos;
        if (!whole) return true;
    }
    return false;
}

bool Inside(const Rect& inner, const Rect& outer) {
    const float slack = 0.5f;  // layout rounding
    return inner.xMin() >= outer.xMin() - slack && inner.yMin() >= outer.yMin() - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}

// Rectangles that touch, or share up to half a pixel, do not count as overlapping: spans 0 to 10
// and 9.5 to 20 pass as clear.
bool Overlap(const Rect& a, const Rect& b) {
    const float slack = 0.5f;
    return a.xMin() < b.xMax() - slack && b.xMin() < a.xMax() - slack && a.yMin() < b.yMax() - slack &&
           b.yMin() < a.yMax() - slack;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ") " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class AnswerFitTest : public LevelTest, public ::testing::WithParamInterface<FitCase> {};

// Every tile and every slot of every answer up to forty characters lies on the
// screen, clear of the cleaning buttons, the picture and each other, and big
// enough to read.
TEST_P(AnswerFitTest, EveryTileAndSlotIsOnTheScreen) {
    const FitCase& c = GetParam();
    Boot([&](content::DataManager& d) { d.removeCleaningButtons = c.removeCleaningButtons; }, c.width, c.height);
    const Rect screen(0, 0, static_cast<float>(c.width), static_cast<float>(c.height));
    // Points into the loaded level data, so an answer written through it is the one the next Play
    // lays out.
    content::TaskExample* task = nullptr;
    for (auto& category : data->levelsData)
        if (category.name == "words") task = &category.Levels[0];
    ASSERT_NE(task, nullptr);

    for (int n = 1; n <= 40; ++n) {
        for (const std::string& answer : AnswersOfLength(n)) {
            SCOPED_TRACE("\"" + answer + "\"");
            task->rightAnswer = answer;
            Play("words");
            // The pool has appeared and settled.
            driver->Seconds(0.03f * static_cast<float>(std::max(n, 10)) + 0.6f);
            // Positions are read only after a wait that grows with the pool: 0.9 seconds up to ten
            // characters, 1.8 seconds at forty.
            std::vector<Rect> slots, tiles;
            for (GameObject* slot : driver->Find("Canvas/Answer")->children())
                slots.push_back(engine::RectTransformUtility::ScreenRect(slot));
            for (const auto& letter : Screen().letterList)
                tiles.push_back(engine::RectTransformUtility::ScreenRect(letter->gameObject()));
            // The counts are asserted first, because the loops below would pass without checking
            // anything if a list were empty.
            ASSERT_EQ(slots.size(), static_cast<size_t>(std::max<size_t>(LevelManager::rightAnswerList.size(), 1)));
            // Short answers still get a pool of ten tiles, so "abc" is checked with ten and not
            // three.
            ASSERT_EQ(tiles.size(), std::max<size_t>(LevelManager::rightAnswerNoSpaces.size(), 10));
            EXPECT_FALSE(SplitsAWord(answer)) << LevelManager::answerLines << " lines";

            std::vector<Rect> keepClear = {engine::RectTransformUtility::ScreenRect(driver->Find("Canvas/Task"))};
            if (!c.removeCleaningButtons)
                for (const char* button : {"Canvas/Clean/Delete", "Canvas/Clean/Clear"})
                    keepClear.push_back(engine::RectTransformUtility::ScreenRect(driver->Find(button)));
            for (const Rect& r : slots) {
                ASSERT_TRUE(Inside(r, screen)) << "slot " << Describe(r);
                ASSERT_GE(r.width, 24.0f) << "slot " << Describe(r);
                ASSERT_LE(r.height, 2.0f * r.width) << "slot " << Describe(r);
                for (const Rect& other : keepClear) ASSERT_FALSE(Overlap(r, other)) << "slot " << Describe(r);
                for (const Rect& tile : tiles) ASSERT_FALSE(Overlap(r, tile)) << "slot " << Describe(r);
            }
            for (size_t i = 0; i < tiles.size(); ++i) {
                ASSERT_TRUE(Inside(tiles[i], screen)) << "tile " << Describe(tiles[i]);
                ASSERT_GE(tiles[i].width, 40.0f) << "tile " << Describe(tiles[i]);
                // Starting at i + 1 compares each pair once and never a tile with itself.
                for (size_t j = i + 1; j < tiles.size(); ++j) ASSERT_FALSE(Overlap(tiles[i], tiles[j]));
            }
        }
    }
}

// The last two cases repeat the sizes 1080x1920 and 1536x2048 without the cleaning buttons, so
// both layouts are tried on a narrow and a wide screen.
INSTANTIATE_TEST_SUITE_P(Screens, AnswerFitTest,
                         ::testing::Values(FitCase{1080, 1920, false}, FitCase{1080, 2340, false},
                                           FitCase{720, 1280, false}, FitCase{1536, 2048, false},
                                           FitCase{1080, 1920, true}, FitCase{1536, 2048, true}));

}  // namespace
