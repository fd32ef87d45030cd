#pragma once

#include <string>
#include <string_view>

namespace content {

// Upper-cases UTF-8 text with the case rules of a locale ("ru_RU", "tr", ""
// for the root rules), so that Cyrillic and special cases such as the Turkish
// dotted i come out as the player's language writes them.
std::string ToUpper(std::string_view text, const std::string& localeName);

// The device's locale for case rules: LC_ALL, else LC_CTYPE, else LANG, with
// the encoding and modifier dropped ("ru_RU.UTF-8" gives "ru_RU"); "" for C/POSIX.
std::string DeviceLocaleName();

// The locale whose case rules the game's texts follow: that of the loaded
// content's language, else (before any is loaded, or for a language ICU does
// not know) the device's.
std::string ContentLocaleName();

// ToUpper with the content's locale: a Turkish build shows "İ" for "i" on any device.
std::string ToUpperForContent(std::string_view text);

}  // namespace content
