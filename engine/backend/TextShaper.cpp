/*
 * Cuts a line of text into runs that each use one face, one script and one direction, and measures
 * them with SDL_ttf. Shape first tries OneRun, which accepts a plain left-to-right line whole.
 * Otherwise ICU's bidirectional algorithm yields direction runs in visual order, and AddRuns
 * splits each of them further by face and script. Direction and script are settings held by the
 * font itself, so Prepare has to come before a run is measured with a face that other runs also
 * use.
 */
#include "engine/backend/TextShaper.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <unicode/uchar.h>
#include <unicode/ubidi.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>

#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Spaces, digits, punctuation and combining marks belong to no script of their
// own: they take the script (and, when it has them, the face) of their neighbours.
bool SharedAcrossScripts(UScriptCode script) {
    return script == USCRIPT_COMMON || script == USCRIPT_INHERITED || script == USCRIPT_UNKNOWN;
}

// A failed lookup counts as common, so the character joins its neighbours' run instead of starting
// one.
UScriptCode ScriptOf(char32_t c) {
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    return U_FAILURE(status) ? USCRIPT_COMMON : script;
}

// Joiners and variation selectors change how their neighbours are shaped, so callers keep them in
// the current run even when its face has no glyph for them.
bool NeedsNoGlyph(char32_t c) {
    const int8_t type = u_charType(static_cast<UChar32>(c));
    return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR ||
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_VARIATION_SELECTOR);
}

// In UTF-8 every byte of a non-ASCII character is 0x80 or above, so testing bytes is enough; the
// cast matters where char is signed.
bool AllAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

TextShaper::TextShaper(FaceAt f, int count) : faces(std::move(f)), faceCount(count) {}

// The first strongly directional character decides: digits followed by Hebrew give true, while
// text with no such character gives false. ASCII holds no right-to-left letters, so it skips the
// conversion.
bool TextShaper::RightToLeftParagraph(std::string_view text) {
    if (AllAscii(text)) return false;
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    return ubidi_getBaseDirection(u.getBuffer(), u.length()) == UBIDI_RTL;
}

// Earlier faces win; -1 means that no face in the list has the character.
int TextShaper::FaceFor(char32_t c) const {
    for (int i = 0; i < faceCount; ++i)
        if (TTF_Font* font = faces(i); font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) return i;
    return -1;
}

void TextShaper::Prepare(TTF_Font* font, const TextRun& run) {
    TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, run.script.size() == 4 ? run.script.c_str() : "Zyyy");
}

// The width stays 0 when the face is null, the text is empty or SDL_ttf reports an error.
int TextShaper::Measure(TextRun& run) const {
    run.width = 0;
    TTF_Font* font = faces(run.face);
    if (!font || run.text.empty()) return 0;
    Prepare(font, run);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) run.width = w;
    return run.width;
}

// Takes characters in logical order and appends measured pieces in visual order. With one face
// covering everything, "a я" becomes "a " and "я": the space stays with the Latin piece, then the
// Cyrillic letter starts a new one.
void TextShaper::AddRuns(std::u32string_view logical, bool rightToLeft, std::vector<TextRun>& out) const {
    std::vector<TextRun> pieces;
    UScriptCode pieceScript = USCRIPT_COMMON;
    for (char32_t c : logical) {
        const UScriptCode script = ScriptOf(c);
        const bool shared = SharedAcrossScripts(script);
        int face = -1;
        // The current face is tried before the list, so a space after a word in a fallback face
        // does not jump back to the first face and split the run.
        if (!pieces.empty() && (shared || NeedsNoGlyph(c))) {
            TTF_Font* current = faces(pieces.back().face);
            if (NeedsNoGlyph(c) || (current && TTF_GlyphIsProvided32(current, static_cast<Uint32>(c))))
                face = pieces.back().face;
        }
        if (face < 0) face = FaceFor(c);
        // Nothing draws it: the first face shows its missing-glyph box.
        if (face < 0) face = 0;
        const bool sameScript = shared || SharedAcrossScripts(pieceScript) || script == pieceScript;
        if (pieces.empty() || pieces.back().face != face || !sameScript) {
            pieces.push_back(TextRun{});
            pieces.back().face = face;
            pieces.back().rightToLeft = rightToLeft;
            pieceScript = USCRIPT_COMMON;
        }
        // A piece opened by shared characters takes the first real script that follows: in "1a"
        // the digit's piece becomes Latin.
        if (!shared && SharedAcrossScripts(pieceScript)) {
            pieceScript = script;
            pieces.back().script = uscript_getShortName(script);
        }
        pieces.back().text += U32ToUtf8(c);
    }
    // Within a right-to-left run the pieces stand from the right.
    if (rightToLeft) std::reverse(pieces.begin(), pieces.end());
    for (TextRun& piece : pieces) {
        if (piece.script.empty()) piece.script = "Zyyy";
        Measure(piece);
        out.push_back(std::move(piece));
    }
}

std::optional<TextRun> TextShaper::OneRun(std::string_view line) const {
    // Most labels: left to right, of one script, every character in the first face.
    TTF_Font* first = faces(0);
    if (!first) return std::nullopt;
    TextRun run;
    UScriptCode runScript = USCRIPT_COMMON;
    // Also records the line's script: the first real one met is kept in runScript, and a different
    // one later rejects the line.
    auto fits = [&](char32_t c) {
        if (NeedsNoGlyph(c)) return true;
        const UCharDirection direction = u_charDirection(static_cast<UChar32>(c));
        if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC || direction == U_ARABIC_NUMBER ||
            direction == U_RIGHT_TO_LEFT_EMBEDDING || direction == U_RIGHT_TO_LEFT_OVERRIDE ||
            direction == U_RIGHT_TO_LEFT_ISOLATE)
            return false;
        if (!TTF_GlyphIsProvided32(first, static_cast<Uint32>(c))) return false;
        const UScriptCode script = ScriptOf(c);
        if (SharedAcrossScripts(script)) return true;
        if (SharedAcrossScripts(runScript)) runScript = script;
        return script == runScript;
    };
    if (AllAscii(line)) {
        for (char c : line)
            if (!fits(static_cast<unsigned char>(c))) return std::nullopt;
    } else {
        for (char32_t c : Utf8ToU32(line))
            if (!fits(c)) return std::nullopt;
    }
    run.text = std::string(line);
    run.script = SharedAcrossScripts(runScript) ? "Zyyy" : uscript_getShortName(runScript);
    return run;
}

ShapedLine TextShaper::Shape(std::string_view line, bool rightToLeftParagraph) const {
    ShapedLine shaped;
    if (line.empty()) return shaped;
    // A right-to-left paragraph reorders even Latin text, as "abc!" shows its mark on the left, so
    // it can't take the short path.
    if (!rightToLeftParagraph)
        if (std::optional<TextRun> run = OneRun(line)) {
            shaped.width = Measure(*run);
            shaped.runs.push_back(std::move(*run));
            return shaped;
        }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(line.data(), static_cast<int32_t>(line.size())));
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_openSized(u.length(), 0, &status), ubidi_close);
    // ICU keeps a pointer to the text instead of copying it, so u must outlive bidi. Level 1 sets
    // a right-to-left base, 0 a left-to-right one.
    if (bidi && U_SUCCESS(status))
        ubidi_setPara(bidi.get(), u.getBuffer(), u.length(), rightToLeftParagraph ? 1 : 0, nullptr, &status);
    int32_t count = bidi && U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : -1;
    // If ICU fails, the line is still split by face and script, as left-to-right text.
    if (count < 0 || U_FAILURE(status)) {
        AddRuns(Utf8ToU32(line), false, shaped.runs);
    } else {
        for (int32_t i = 0; i < count; ++i) {
            int32_t start = 0, length = 0;
            // Runs come from left to right, but start and length index the logical UTF-16 text, so
            // the piece is cut from u and not from the UTF-8 line.
            const UBiDiDirection dir = ubidi_getVisualRun(bidi.get(), i, &start, &length);
            std::string piece;
            u.tempSubString(start, length).toUTF8String(piece);
            AddRuns(Utf8ToU32(piece), dir == UBIDI_RTL, shaped.runs);
        }
    }
    for (const TextRun& run : shaped.runs) shaped.width += run.width;
    return shaped;
}

}  // namespace engine
