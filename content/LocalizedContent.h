#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/DataManagerSettings.h"
#include "content/ElementType.h"
#include "content/LocalizationData.h"
#include "content/SaveManager.h"

namespace content {

// The content of the current language as the data object holds it, and the
// rules that pick and load that language. The packaged file of a language is
// copied to a local mirror in the player's folder, which is replaced whenever the
// packaged text changes; the game reads the mirror, or, in a development checkout
// without one, the English file under Brindlewood/Resources.
//
// The chosen language is kept in the preference "language". Language names
// become file names, so only plain names are used; a stored name that is not
// plain counts as no choice.
class LocalizedContent {
public:
    std::vector<TasksDictionary> levelsData;
    std::vector<char16_t> randomLetters;
    std::vector<SubCategories> subCategories;
    std::map<ElementType, std::string> localizedText;
    bool isLocalizedTextReady = false;

    // settings must outlive this object (both belong to the data object).
    explicit LocalizedContent(const DataManagerSettings& settings);

    // Chooses the language and loads it. showLanguagePopup is called when the
    // player has several languages to choose from and has not chosen yet; the
    // start language's content is loaded meanwhile.
    void InitLanguage(const std::function<void()>& showLanguagePopup);
    // Loads the content of the language fileName ("english"). A name that is
    // not a plain file name loads "english", with a warning.
    void LoadLocalizedText(const std::string& fileName);
    // The language played before the player chooses one: "english" when the
    // build has it (or names no language), else the build's first language.
    std::string StartLanguage() const;
    // The chosen language, else the start language.
    std::string ChosenLanguage() const;
    // Whether InitLanguage will ask for a language: several to choose from and
    // none chosen yet (a first start).
    bool AsksForLanguage() const;
    // The interface text for key, or "no value".
    std::string GetLocalizedValue(ElementType key) const;
    // Clears the revealed letters of every saved category and writes the save.
    static void ResetHintsOnLanguageChange(SaveManager& save, const std::string& path);

    // Where the three copies of a language's file live.
    static std::string PackagedPath(const std::string& fileName);
    static std::string MirrorPath(const std::string& fileName);
    static std::string DevelopmentFallbackPath();

private:
    const DataManagerSettings& settings;

    // Reads the text to use, keeping the mirror equal to the packaged file.
    std::string ReadText(const std::string& fileName);
    // Nothing usable: remember the first configured language for the next start.
    void StoreFirstLanguage();
    // The configured languages that are plain file names; a warning for each other.
    std::vector<std::string> PlainLanguages() const;
};

}  // namespace content
