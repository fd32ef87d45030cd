/*
 * Cuts UTF-8 text into the characters a reader sees and judges whether one can be shown on a tile,
 * using ICU. Text is converted to UTF-16, lower-cased if asked, composed and cut at cluster
 * breaks, and the pieces go back to UTF-8. A failure in composing or in creating the break
 * iterator falls back to a simpler result and is not reported.
 */
#include "content/Graphemes.h"

#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace content {

namespace {

icu::Locale LocaleNamed(const std::string& name) {
    return name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
}

icu::UnicodeString FromUtf8(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

icu::UnicodeString Composed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString composed = nfc->normalize(text, status);
    return U_SUCCESS(status) ? composed : text;
}

std::vector<std::string> Clusters(const icu::UnicodeString& text) {
    std::vector<std::string> out;
    UErrorCode status = U_ZERO_ERROR;
    // Extended grapheme clusters do not depend on the locale.
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !breaks) {
        // Without break rules each code point stands alone.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            std::string one;
            // moveIndex32 steps over a whole surrogate pair, so an emoji outside the 16-bit range
            // is not cut in two.
            text.tempSubStringBetween(i, text.moveIndex32(i, 1)).toUTF8String(one);
            out.push_back(std::move(one));
        }
        return out;
    }
    breaks->setText(text);
    // start and end are UTF-16 offsets of neighbouring breaks. Empty text gives DONE at the first
    // next, so nothing is added.
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        std::string cluster;
        text.tempSubStringBetween(start, end).toUTF8String(cluster);
        out.push_back(std::move(cluster));
    }
    return out;
}

}  // namespace

std::vector<std::string> SplitGraphemes(std::string_view utf8) { return Clusters(Composed(FromUtf8(utf8))); }

std::vector<std::string> LowerGraphemes(std::string_view utf8, const std::string& localeName) {
    icu::UnicodeString text = FromUtf8(utf8);
    text.toLower(LocaleNamed(localeName));
    return Clusters(Composed(text));
}

bool HasTileForm(std::string_view grapheme) {
    // The underscore is punctuation and would pass the tests below, so it is refused here.
    if (grapheme.empty() || grapheme == " " || grapheme == "_") return false;
    icu::UnicodeString text = FromUtf8(grapheme);
    // The first code point decides; what follows it in the cluster is not looked at.
    UChar32 first = text.char32At(0);
    // Bytes that are not UTF-8 arrive as U+FFFD, which shows nothing a player could read.
    if (first == 0xFFFD) return false;
    switch (u_charType(first)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_UNASSIGNED:
        case U_SURROGATE:
        case U_PRIVATE_USE_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        // A cluster that starts with a mark has nothing to sit on.
        case U_NON_SPACING_MARK:
        case U_ENCLOSING_MARK:
        case U_COMBINING_SPACING_MARK: return false;
        default: break;
    }
    // Other white space is invisible on a tile.
    return !u_isUWhiteSpace(first);
}

// Counts without composing: e plus a combining accent is 2 here but one piece from SplitGraphemes.
size_t CodePoints(std::string_view utf8) { return static_cast<size_t>(FromUtf8(utf8).countChar32()); }

}  // namespace content
