/*
 * Upper-cases UTF-8 text through ICU under a chosen locale's rules. ToUpperForContent takes the
 * loaded content's locale, or the one read from the environment when that is empty, and hands it
 * to ToUpper.
 */
#include "content/UpperCase.h"

#include <cstdlib>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "content/Language.h"

namespace content {

std::string ToUpper(std::string_view text, const std::string& localeName) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    unicode.toUpper(localeName.empty() ? icu::Locale::getRoot() : icu::Locale(localeName.c_str()));
    std::string out;
    unicode.toUTF8String(out);
    return out;
}

std::string DeviceLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string name = value;
        name = name.substr(0, name.find_first_of(".@"));
        // Ends the search instead of trying the next variable: LC_ALL=C with LANG=tr_TR gives the
        // root rules, not Turkish ones.
        if (name == "C" || name == "POSIX") return {};
        return name;
    }
    return {};
}

std::string ContentLocaleName() {
    const std::string& content = Language::CurrentLocale();
    return content.empty() ? DeviceLocaleName() : content;
}

std::string ToUpperForContent(std::string_view text) { return ToUpper(text, ContentLocaleName()); }

}  // namespace content
