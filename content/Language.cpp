#include "content/Language.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include "content/Graphemes.h"
#include "content/UpperCase.h"

namespace content {

namespace {

// The names an author is likely to give a content file, with their codes: the
// same on every platform, including one whose ICU carries no locale data.
const std::map<std::string, std::string>& KnownNames() {
    static const std::map<std::string, std::string> names = {
        {"arabic", "ar"},     {"bengali", "bn"},  {"bulgarian", "bg"},  {"catalan", "ca"},  {"chinese", "zh"},
        {"croatian", "hr"},   {"czech", "cs"},    {"danish", "da"},     {"dutch", "nl"},    {"english", "en"},
        {"estonian", "et"},   {"farsi", "fa"},    {"finnish", "fi"},    {"french", "fr"},   {"georgian", "ka"},
        {"german", "de"},     {"greek", "el"},    {"hebrew", "he"},     {"hindi", "hi"},    {"hungarian", "hu"},
        {"indonesian", "id"}, {"italian", "it"},  {"japanese", "ja"},   {"kazakh", "kk"},   {"korean", "ko"},
        {"latvian", "lv"},    {"lithuanian", "lt"}, {"malay", "ms"},    {"norwegian", "nb"}, {"persian", "fa"},
        {"polish", "pl"},     {"portuguese", "pt"}, {"romanian", "ro"}, {"russian", "ru"},  {"serbian", "sr"},
        {"slovak", "sk"},     {"slovenian", "sl"}, {"spanish", "es"},   {"swedish", "sv"},  {"tamil", "ta"},
        {"thai", "th"},       {"turkish", "tr"},  {"ukrainian", "uk"},  {"urdu", "ur"},     {"uzbek", "uz"},
        {"vietnamese", "vi"},
    };
    return names;
}

// The languages above in their own words, as ICU's data has them (and as a
// platform whose ICU carries no locale data, the browser's, would not).
const std::map<std::string, std::string>& OwnNames() {
    static const std::map<std::string, std::string> names = {
        {"ar", "العربية"}, {"bn", "বাংলা"},     {"bg", "български"}, {"ca", "català"},     {"zh", "中文"},
        {"hr", "hrvatski"}, {"cs", "čeština"},   {"da", "dansk"},     {"nl", "Nederlands"}, {"en", "English"},
        {"et", "eesti"},    {"fa", "فارسی"},     {"fi", "suomi"},     {"fr", "français"},  {"ka", "ქართული"},
        {"de", "Deutsch"},  {"el", "Ελληνικά"},  {"he", "עברית"},     {"hi", "हिन्दी"},     {"hu", "magyar"},
        {"id", "Indonesia"}, {"it", "italiano"}, {"ja", "日本語"},    {"kk", "қазақ тілі"}, {"ko", "한국어"},
        {"lv", "latviešu"}, {"lt", "lietuvių"},  {"ms", "Melayu"},    {"nb", "norsk bokmål"}, {"pl", "polski"},
        {"pt", "português"}, {"ro", "română"},   {"ru", "русский"},   {"sr", "српски"},    {"sk", "slovenčina"},
        {"sl", "slovenščina"}, {"es", "español"}, {"sv", "svenska"},  {"ta", "தமிழ்"},      {"th", "ไทย"},
        {"tr", "Türkçe"},   {"uk", "українська"}, {"ur", "اردو"},     {"uz", "o‘zbek"},    {"vi", "Tiếng Việt"},
    };
    return names;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A code ICU knows: two or three letters, maybe a region or script after "_" or "-".
std::string AsCode(const std::string& name) {
    std::string code = name;
    std::replace(code.begin(), code.end(), '-', '_');
    const std::string language = Lower(code.substr(0, code.find('_')));
    if (language.size() < 2 || language.size() > 3) return {};
    if (!std::all_of(language.begin(), language.end(), [](unsigned char c) { return std::isalpha(c); })) return {};
    for (const char* const* known = uloc_getISOLanguages(); *known; ++known)
        if (language == *known) return language + code.substr(language.size());
    return {};
}

std::string& CurrentName() {
    static std::string name;
    return name;
}

std::string& CurrentCode() {
    static std::string code;
    return code;
}

}  // namespace

std::string Language::Code(const std::string& name) {
    const std::string lower = Lower(name);
    auto known = KnownNames().find(lower);
    if (known != KnownNames().end()) return known->second;
    if (std::string code = AsCode(name); !code.empty()) return code;
    // A name in English that ICU can tell ("swahili" is "Swahili" of "sw").
    const icu::Locale english("en");
    for (const char* const* code = uloc_getISOLanguages(); *code; ++code) {
        icu::UnicodeString display;
        icu::Locale(*code).getDisplayLanguage(english, display);
        std::string text;
        display.toUTF8String(text);
        if (Lower(text) == lower) return *code;
    }
    return {};
}

std::string Language::OwnName(const std::string& name) {
    const std::string code = Code(name);
    // The common languages from the table, the others from ICU's data: reading
    // a locale's display names costs the start of a game a few milliseconds.
    std::string own;
    if (auto known = OwnNames().find(code); known != OwnNames().end()) {
        own = known->second;
    } else if (!code.empty()) {
        const icu::Locale locale(code.c_str());
        icu::UnicodeString display;
        locale.getDisplayLanguage(locale, display);
        display.toUTF8String(own);
        // Without locale data ICU gives back the code itself.
        if (Lower(own) == Lower(code.substr(0, code.find('_')))) own.clear();
    }
    if (own.empty()) own = name;
    std::vector<std::string> letters = SplitGraphemes(own);
    if (letters.empty()) return own;
    std::string out = ToUpper(letters.front(), code);
    for (std::size_t i = 1; i < letters.size(); ++i) out += letters[i];
    return out;
}

bool Language::IsRightToLeft(const std::string& name) {
    const std::string code = Code(name);
    if (code.empty()) return false;
    static const char* const written[] = {"ar", "he", "fa", "ur", "ps", "sd", "yi", "dv", "ug", "ckb", "iw"};
    const std::string language = code.substr(0, code.find('_'));
    for (const char* w : written)
        if (language == w) return true;
    return uloc_isRightToLeft(code.c_str()) != 0;
}

void Language::SetCurrent(const std::string& name) {
    CurrentName() = name;
    CurrentCode() = Code(name);
}

const std::string& Language::Current() { return CurrentName(); }

const std::string& Language::CurrentLocale() { return CurrentCode(); }

}  // namespace content
