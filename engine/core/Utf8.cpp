/*
 * Converts between UTF-8 bytes and UTF-32 characters, and checks or cuts UTF-8 text. Utf8ToU32 and
 * IsValidUtf8 both step through the text with Decode, so they agree on what is malformed: the
 * first puts U+FFFD there, the second stops. Utf8Prefix does not decode; it only looks at the byte
 * where the cut falls.
 */
#include "engine/core/Utf8.h"

namespace engine {

namespace {

// Decodes one character at text[i]; returns false for a malformed sequence.
bool Decode(std::string_view text, size_t& i, char32_t& out) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp;
    if (c < 0x80) { out = c; ++i; return true; }
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return false;
    // The last byte needed is text[i + extra]; a sequence cut off by the end of the text is
    // malformed.
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest value that needs this many extra bytes; less is an overlong form, as C0 80
    // would be for 0.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out = cp;
    // Moved only on success, so after a failure the caller still stands on the bad lead byte.
    i += extra + 1;
    return true;
}

}  // namespace

std::u32string Utf8ToU32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        if (!Decode(text, i, cp)) {
            out.push_back(U'\uFFFD');
            // One byte is skipped, not the whole sequence: a cut-off E2 82 gives two U+FFFD.
            ++i;
            continue;
        }
        out.push_back(cp);
    }
    return out;
}

std::string U32ToUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Six bits go in each continuation byte, the rest in the lead: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return out;
}

std::string U32ToUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) out += U32ToUtf8(c);
    return out;
}

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    char32_t cp;
    while (i < text.size())
        if (!Decode(text, i, cp)) return false;
    return true;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[end] is the first byte left out. For D0 96 D0 96 and a limit of 3 it is a continuation
    // byte, so the cut moves back to 2.
    std::size_t end = maxBytes;
    // Back over continuation bytes to the start of the character the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace engine
