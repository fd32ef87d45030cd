#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <string>
#include <vector>

#include "engine/backend/FontList.h"
#include "engine/backend/TextShaper.h"

using engine::ShapedLine;
using engine::TextShaper;

namespace {

// The default face, then the nine-language fixture's fallbacks.
class TextShaperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        for (const std::string& path : engine::FontList::ForBuild(PQ_FIXTURES_DIR "/languages", false)) {
            TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
            ASSERT_NE(font, nullptr) << path;
            faces.push_back(font);
        }
    }
    void TearDown() override {
        for (TTF_Font* font : faces) TTF_CloseFont(font);
        TTF_Quit();
    }
    ShapedLine Shape(const std::string& text) {
        TextShaper shaper([this](int i) { return faces[static_cast<size_t>(i)]; }, static_cast<int>(faces.size()));
        return shaper.Shape(text, TextShaper::RightToLeftParagraph(text));
    }
    // The runs as "text|face|script|r" (r for right to left), left to right on the screen.
    std::vector<std::string> Runs(const std::string& text) {
        std::vector<std::string> out;
        for (const auto& run : Shape(text).runs)
            out.push_back(run.text + "|" + std::to_string(run.face) + "|" + run.script + (run.rightToLeft ? "|r" : ""));
        return out;
    }
    std::vector<TTF_Font*> faces;
};

TEST_F(TextShaperTest, RunsFollowFacesScriptsAndReadingOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const std::vector<Case> cases = {
        // One face, one script: one run.
        {"Coins: 400", {"Coins: 400|0|Latn"}},
        {"Привет, мир", {"Привет, мир|0|Cyrl"}},
        // Kanji are not in the default face: the CJK fallback (the fixture's third face) draws them.
        {"Tokyo 東京", {"Tokyo |0|Latn", "東京|3|Hani"}},
        // A right-to-left word in a left-to-right line stands at the right.
        {"abc שלום", {"abc |0|Latn", "שלום|0|Hebr|r"}},
        // A right-to-left paragraph starts at the right: its Latin word stands left of it.
        {"שלום abc", {"abc|0|Latn", "שלום |0|Hebr|r"}},
        // Devanagari comes from its own fallback face.
        {"नमस्ते", {"नमस्ते|2|Deva"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Runs(c.text), c.runs);
        const ShapedLine line = Shape(c.text);
        int sum = 0;
        for (const auto& run : line.runs) {
            EXPECT_GT(run.width, 0) << run.text;
            sum += run.width;
        }
        EXPECT_EQ(line.width, sum);
    }
}

}  // namespace
