#include "level/LetterCase.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "content/UpperCase.h"

namespace level {

namespace {

icu::Locale DeviceLocale() {
    std::string name = content::DeviceLocaleName();
    return name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str());
}

icu::UnicodeString FromUtf8(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

// Composed form: a letter typed as base plus accent compares equal to the precomposed one.
icu::UnicodeString Composed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString composed = nfc->normalize(text, status);
    return U_SUCCESS(status) ? composed : text;
}

Graphemes Clusters(const icu::UnicodeString& text) {
    Graphemes out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(DeviceLocale(), status));
    if (U_FAILURE(status) || !breaks) {
        // Without break rules each code point stands alone; still one tile each.
        for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
            std::string one;
            text.tempSubStringBetween(i, text.moveIndex32(i, 1)).toUTF8String(one);
            out.push_back(std::move(one));
        }
        return out;
    }
    breaks->setText(text);
    for (int32_t start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        std::string cluster;
        text.tempSubStringBetween(start, end).toUTF8String(cluster);
        out.push_back(std::move(cluster));
    }
    return out;
}

}  // namespace

Graphemes LetterCase::Lower(std::string_view utf8) {
    icu::UnicodeString text = FromUtf8(utf8);
    // The whole text at once, so context rules apply (Greek final sigma).
    text.toLower(DeviceLocale());
    return Clusters(Composed(text));
}

Graphemes LetterCase::Split(std::string_view utf8) { return Clusters(Composed(FromUtf8(utf8))); }

std::string LetterCase::UpperLabel(const Grapheme& letter) {
    icu::UnicodeString text = FromUtf8(content::ToUpperForDevice(letter));
    std::string out;
    Composed(text).toUTF8String(out);
    return out;
}

bool LetterCase::IsGap(const Grapheme& letter) { return letter == " " || letter == "_"; }

bool LetterCase::HasTileForm(const Grapheme& letter) {
    if (letter.empty() || IsGap(letter)) return false;
    icu::UnicodeString text = FromUtf8(letter);
    UChar32 first = text.char32At(0);
    // Invalid UTF-8 arrives as U+FFFD; it shows nothing a player could read.
    if (first == 0xFFFD) return false;
    int8_t type = u_charType(first);
    if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_UNASSIGNED || type == U_SURROGATE ||
        type == U_PRIVATE_USE_CHAR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR)
        return false;
    // A cluster that starts with a mark has nothing to sit on.
    if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK) return false;
    // Other white space is invisible on a tile.
    return !u_isUWhiteSpace(first);
}

bool LetterCase::LookAlike(const Grapheme& a, const Grapheme& b) {
    return a == b || (!a.empty() && UpperLabel(a) == UpperLabel(b));
}

Graphemes LetterCase::WithoutGaps(const Graphemes& letters) {
    Graphemes out;
    std::copy_if(letters.begin(), letters.end(), std::back_inserter(out), [](const Grapheme& g) { return !IsGap(g); });
    return out;
}

std::string LetterCase::Join(const Graphemes& letters) {
    std::string out;
    for (const auto& g : letters) out += g;
    return out;
}

}  // namespace level
