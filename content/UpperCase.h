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

// ToUpper with the device's locale.
std::string ToUpperForDevice(std::string_view text);

}  // namespace content
