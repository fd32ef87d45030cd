#include "level/LetterCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "content/UpperCase.h"
#include "engine/core/Utf8.h"

namespace level {

std::u32string LetterCase::Lower(std::string_view utf8) {
    std::string name = content::DeviceLocaleName();
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    text.toLower(name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str()));
    std::string out;
    text.toUTF8String(out);
    return engine::Utf8ToU32(out);
}

std::string LetterCase::UpperLabel(char32_t letter) { return content::ToUpperForDevice(engine::U32ToUtf8(letter)); }

}  // namespace level
