#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One piece of a line drawn with one face, in one direction and one script.
struct TextRun {
    std::string text;
    int face = 0;
    bool rightToLeft = false;
    // The ISO 15924 code HarfBuzz shapes the run with ("Latn", "Arab"...).
    std::string script;
    int width = 0;
};

// A line cut into runs, in the order they stand on the screen from the left.
struct ShapedLine {
    std::vector<TextRun> runs;
    int width = 0;
};

// Cuts a line of a label into runs for the font list: each character goes to
// the first face that has it (spaces, digits and marks stay with the letters
// around them), the runs are put in visual order by the bidirectional
// algorithm, and each is measured shaped in its own direction and script.
class TextShaper {
public:
    // The face of the list at index i, at the size being laid out (nullptr when
    // that file cannot be read).
    using FaceAt = std::function<TTF_Font*(int)>;

    TextShaper(FaceAt faces, int faceCount);

    // Whether a paragraph reads from the right: its first strong letter does.
    static bool RightToLeftParagraph(std::string_view text);
    // The line in runs, measured.
    ShapedLine Shape(std::string_view line, bool rightToLeftParagraph) const;
    // Sets the face up to measure or draw the run: HarfBuzz (inside SDL_ttf)
    // shapes it in its direction and script, so its text goes as written.
    static void Prepare(TTF_Font* font, const TextRun& run);
    // The first face index that can draw the character, or -1.
    int FaceFor(char32_t c) const;

private:
    int Measure(TextRun& run) const;
    // The line as one run of the first face, when that is all it needs.
    std::optional<TextRun> OneRun(std::string_view line) const;
    void AddRuns(std::u32string_view logical, bool rightToLeft, std::vector<TextRun>& out) const;

    FaceAt faces;
    int faceCount;
};

}  // namespace engine
