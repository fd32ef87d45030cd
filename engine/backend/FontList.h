#pragma once

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// The faces a build draws its text with, in the order they are tried for each
// character: the default face (the build's DejaVu Sans under "fonts", else the
// system's), then the fallback faces of "fonts/fallback" by file name, which
// cover the scripts and symbols the default face lacks.
class FontList {
public:
    // The default face of the build folder (regular or bold).
    static std::string DefaultFace(const std::string& buildFolder, bool bold);
    // The fallback faces of the build folder, in the order they are tried.
    static std::vector<std::string> Fallbacks(const std::string& buildFolder);
    // The default face, then the fallbacks.
    static std::vector<std::string> ForBuild(const std::string& buildFolder, bool bold);
};

// Which characters a list of faces can draw, for checking a build: every face is
// read once (with the game's size limit) and asked for each character.
class FontCoverage {
public:
    // A face of the list that cannot be used, and why: "empty", "not a font",
    // or the reader's reason ("larger than the limit of ... bytes").
    struct Unreadable {
        std::string path;
        std::string reason;
    };

    explicit FontCoverage(const std::vector<std::string>& paths);
    ~FontCoverage();
    FontCoverage(const FontCoverage&) = delete;
    FontCoverage& operator=(const FontCoverage&) = delete;

    // Whether some face draws the character; spaces, controls and format
    // characters (joiners, variation selectors' kin) need no glyph.
    bool Drawable(char32_t c) const;
    // The characters of a UTF-8 text no face draws, each once, in text order.
    std::u32string Missing(const std::string& text) const;
    const std::vector<Unreadable>& unreadable() const { return broken; }
    bool anyReadable() const { return !faces.empty(); }

    // The reason a font file's bytes cannot be used as a face, or "" when they can.
    static std::string WhyUnreadable(const std::string& path);

private:
    std::vector<std::string> bytes;
    std::vector<TTF_Font*> faces;
    std::vector<Unreadable> broken;
    bool ownsTtf = false;
};

}  // namespace engine
