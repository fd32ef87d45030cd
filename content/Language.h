#pragma once

#include <string>

namespace content {

// What the game knows of a language from its name in the build ("german",
// "japanese", or a code such as "pt_BR"): its ICU locale, which sets the case
// rules and the direction, and its own name for the language popup. The
// language being played is remembered here, so upper-cased texts and tile
// labels follow the content's language, never the device's.
class Language {
public:
    // The locale code of a language name ("german" gives "de"); "" when unknown.
    static std::string Code(const std::string& name);
    // The language in its own words, capitalised ("Deutsch", "Русский", "日本語");
    // the name with a capital when ICU knows no more.
    static std::string OwnName(const std::string& name);
    // Whether the language is written from right to left (Arabic, Hebrew, Persian, Urdu...).
    static bool IsRightToLeft(const std::string& name);

    // The language whose content is loaded, by its name in the build.
    static void SetCurrent(const std::string& name);
    static const std::string& Current();
    // The locale of the loaded language, for case rules ("" before any is loaded).
    static const std::string& CurrentLocale();
};

}  // namespace content
