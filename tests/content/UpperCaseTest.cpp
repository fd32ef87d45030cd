/*
 * Checks upper-casing by language and the language table behind it. ToUpper takes the locale as an
 * argument, while ToUpperForContent uses the content language set with Language::SetCurrent and
 * falls back to the device's locale when that is empty. The current language and the environment
 * are shared by the process, so the order of the calls matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content/Language.h"
#include "content/UpperCase.h"

using namespace content;

namespace {

TEST(UpperCase, FollowsTheLocaleRules) {
    struct Case { const char* text; const char* locale; const char* upper; };
    const Case cases[] = {
        {"играть", "ru_RU", "ИГРАТЬ"},
        {"ёжик и щука", "ru", "ЁЖИК И ЩУКА"},
        {"Play again", "en_US", "PLAY AGAIN"},
        {"straße", "de_DE", "STRASSE"},
        {"istanbul", "tr_TR", "İSTANBUL"},
        {"istanbul", "en_US", "ISTANBUL"},
        {"mixed Ёлка 42!", "", "MIXED ЁЛКА 42!"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToUpper(c.text, c.locale), c.upper) << c.text << " " << c.locale;
}

// LC_ALL wins over LANG, and an empty value counts as not set. The name is cut at '.' or '@', so
// "de_DE@euro" gives "de_DE"; "C" gives an empty name.
TEST(UpperCase, DeviceLocaleFromTheEnvironment) {
    struct Case { const char* lcAll; const char* lang; const char* name; };
    const Case cases[] = {
        {"", "ru_RU.UTF-8", "ru_RU"},
        {"tr_TR.UTF-8", "en_US.UTF-8", "tr_TR"},
        {"", "de_DE@euro", "de_DE"},
        {"C", "ru_RU.UTF-8", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.lcAll, 1);
        ::unsetenv("LC_CTYPE");
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(DeviceLocaleName(), c.name) << c.lcAll << " / " << c.lang;
    }
    // Before any content is loaded the device's rules apply; then the content's.
    ::setenv("LC_ALL", "tr_TR.UTF-8", 1);
    Language::SetCurrent("");
    EXPECT_EQ(ToUpperForContent("iyi"), "İYİ");
    Language::SetCurrent("english");
    EXPECT_EQ(ToUpperForContent("iyi"), "IYI");
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    Language::SetCurrent("turkish");
    EXPECT_EQ(ToUpperForContent("iyi ılık"), "İYİ ILIK");
    // Greek capitals drop the accent, so έ becomes a plain Ε.
    Language::SetCurrent("greek");
    EXPECT_EQ(ToUpperForContent("βέλγιο"), "ΒΕΛΓΙΟ");
    Language::SetCurrent("");
}

}  // namespace

namespace {

// A language is known by its name in the build or by its code, and shown in its own words.
TEST(LanguageNames, CodesOwnNamesAndDirections) {
    // "German" shows that lookup ignores case, and "pt_BR" that a code works as a name. An unknown
    // name has no code, reads left to right and is shown with a capital first letter.
    struct Case {
        const char* name;
        const char* code;
        const char* own;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"english", "en", "English", false},
        {"German", "de", "Deutsch", false},
        {"russian", "ru", "Русский", false},
        {"japanese", "ja", "日本語", false},
        {"arabic", "ar", "العربية", true},
        {"hebrew", "he", "עברית", true},
        {"persian", "fa", "فارسی", true},
        {"turkish", "tr", "Türkçe", false},
        {"pt_BR", "pt_BR", "Português", false},
        {"swahili", "sw", "Kiswahili", false},
        {"martian", "", "Martian", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Language::Code(c.name), c.code);
        EXPECT_EQ(Language::OwnName(c.name), c.own);
        EXPECT_EQ(Language::IsRightToLeft(c.name), c.rightToLeft);
    }
}

}  // namespace
