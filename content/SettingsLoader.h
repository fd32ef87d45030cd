#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/DataManagerSettings.h"

namespace content {

// What reading a settings file found. Errors stop the start; warnings do not.
struct SettingsReport {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Whole numbers outside their range, held at the nearer bound: the game goes
    // on with a warning, the build check counts each as a problem.
    std::vector<std::string> outOfRange;
    // The file does not exist (the defaults stay).
    bool missing = false;

    bool Ok() const { return errors.empty(); }
};

// Reads a build's settings from assets/settings.json into DataManagerSettings.
//
// The file is one JSON object. Its keys are the field names of the data object,
// exactly as in DataManagerSettings.h, except that the advertising settings sit in
// a nested object under the key "AdsIapSettings" whose keys are the field names
// of AdsIapSettings.h:
//
//   {
//     "Languages": ["english", "russian"],
//     "fullLettersCount": 14,
//     "colors": ["#3A7BD5", "#FF8800CC"],
//     "animationSpeed": 4.0,
//     "backgroundIfOnlyText": "Backgrounds/paper",
//     "enableLevelLocking": true,
//     "AdsIapSettings": { "adMobBanner": false, "coinsAdReward": 150,
//                         "delayBetweenAds": "00:05:00" }
//   }
//
// Value types: whole numbers for 32-bit ints (a JSON integer in range, not 3.0);
// any JSON number for floats; true/false for bools; strings for texts and links;
// arrays of strings for Languages; colours as "#RRGGBB" or "#RRGGBBAA" strings
// (hex digits, either case; alpha ff when left out); sprites and textures
// (backgroundIfWithoutImage, backgroundIfOnlyText, pen) as resource paths under
// Resources without extension, "" for none. A key that is left out keeps its
// default; a key that names no field is a warning; a value of the wrong type is
// an error naming the file, the key and what was expected.
class SettingsLoader {
public:
    // Reads the file at path; fileName is how messages name it. A file with
    // errors changes nothing, unless keepValidValues asks for the values that
    // were readable (the build checker goes on with those).
    static SettingsReport LoadFile(const std::string& path, const std::string& fileName,
                                   DataManagerSettings& settings, bool keepValidValues = false);
    // Reads settings from text; settings keeps every value the text does not set.
    static SettingsReport LoadText(std::string_view text, const std::string& fileName,
                                   DataManagerSettings& settings, bool keepValidValues = false);
    // Start-up form: reads the file, logs each problem on its own line and
    // returns false when the game must not start.
    static bool LoadAndLog(const std::string& path, DataManagerSettings& settings);

    // "#RRGGBB" or "#RRGGBBAA"; false when text is neither.
    static bool ParseColor(std::string_view text, engine::Color& color);
};

}  // namespace content
