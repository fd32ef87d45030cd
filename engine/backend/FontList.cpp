/*
 * Lists the font files a build draws with and tells which characters they can draw. The list holds
 * paths alone; the coverage opens each path through the size-limited reader and keeps the bytes
 * for as long as the face made from them. A file that cannot be used goes to a separate list with
 * its reason, and the rest are still loaded. SDL_ttf is started here just when it was not running,
 * and whoever started it stops it.
 */
#include "engine/backend/FontList.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include <unicode/uchar.h>

#include "engine/core/Utf8.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

std::string FontList::DefaultFace(const std::string& buildFolder, bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::error_code ec;
    std::string bundled = Paths::Join(Paths::Join(buildFolder, "fonts"), file);
    if (fs::is_regular_file(bundled, ec)) return bundled;
    // Returned without looking whether it exists: a missing system face shows when it is opened.
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

std::vector<std::string> FontList::Fallbacks(const std::string& buildFolder) {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path folder = Paths::Join(Paths::Join(buildFolder, "fonts"), "fallback");
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, so a build without fallbacks gets an empty list.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string ext = entry.path().extension().string();
        // A link is not followed: the build's files are its own.
        if ((ext == ".ttf" || ext == ".otf") && !entry.is_symlink(ec) && entry.is_regular_file(ec))
            out.push_back(entry.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> FontList::ForBuild(const std::string& buildFolder, bool bold) {
    std::vector<std::string> list{DefaultFace(buildFolder, bold)};
    for (std::string& path : Fallbacks(buildFolder)) list.push_back(std::move(path));
    return list;
}

namespace {

// Opens a face from bytes that outlive it, or gives why not.
TTF_Font* OpenFace(const std::string& path, std::string& bytes, std::string& why) {
    std::string error;
    if (!AtomicFile::Read(path, bytes, &error, FileLimits::font)) {
        // The reader's text starts with the path, which the caller names already.
        why = error.rfind(path + ": ", 0) == 0 ? error.substr(path.size() + 2) : error;
        return nullptr;
    }
    if (bytes.empty()) {
        why = "empty";
        return nullptr;
    }
    // The stream reads the string in place, so the bytes must neither move nor change until the
    // face is closed. The 1 below hands the stream to SDL_ttf, which closes it even when the open
    // fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
    if (!font) why = "not a font";
    return font;
}

}  // namespace

std::string FontCoverage::WhyUnreadable(const std::string& path) {
    bool started = false;
    if (!TTF_WasInit()) started = TTF_Init() == 0;
    std::string bytes, why;
    if (TTF_Font* font = OpenFace(path, bytes, why)) TTF_CloseFont(font);
    if (started) TTF_Quit();
    return why;
}

FontCoverage::FontCoverage(const std::vector<std::string>& paths) {
    if (!TTF_WasInit()) ownsTtf = TTF_Init() == 0;
    // Without this a growing vector would move its strings, and a short string's characters move
    // with it, under a face that still reads them.
    bytes.reserve(paths.size());
    for (const std::string& path : paths) {
        std::string why;
        bytes.emplace_back();
        if (TTF_Font* font = OpenFace(path, bytes.back(), why)) faces.push_back(font);
        else broken.push_back({path, why});
    }
}

FontCoverage::~FontCoverage() {
    // Faces close before SDL_ttf stops and before the bytes they read, which go after this body.
    for (TTF_Font* font : faces) TTF_CloseFont(font);
    if (ownsTtf) TTF_Quit();
}

bool FontCoverage::Drawable(char32_t c) const {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_SPACE_SEPARATOR ||
        u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_VARIATION_SELECTOR))
        return true;
    return std::any_of(faces.begin(), faces.end(),
                       [&](TTF_Font* font) { return TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0; });
}

std::u32string FontCoverage::Missing(const std::string& text) const {
    std::u32string out;
    // With a and c undrawable, "abca" gives "ac".
    for (char32_t c : Utf8ToU32(text))
        if (!Drawable(c) && out.find(c) == std::u32string::npos) out.push_back(c);
    return out;
}

}  // namespace engine
