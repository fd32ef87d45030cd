#include "level/LetterCase.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "content/UpperCase.h"
#include "engine/core/Utf8.h"

namespace level {

std::u32string LetterCase::Lower(std::string_view utf8) {
    std::string name = content::DeviceLocaleName();
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.toLower(name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str()));
    // Composed form: a letter typed as base plus accent is one answer cell.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString composed = nfc->normalize(text, status);
        if (U_SUCCESS(status)) text = composed;
    }
    std::string out;
    text.toUTF8String(out);
    return engine::Utf8ToU32(out);
}

std::string LetterCase::UpperLabel(char32_t letter) { return content::ToUpperForDevice(engine::U32ToUtf8(letter)); }

}  // namespace level
