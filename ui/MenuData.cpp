/*
 * Forwards each menu request to the single DataManager, fetched anew through Data() on every call,
 * so no pointer is kept here between calls. Each function checks that pointer before using it; the
 * pointer readers pass null on, while readers of values wrap theirs in an optional.
 */
#include "ui/MenuData.h"

#include "content/DataManager.h"

namespace ui {

namespace {

content::DataManager* Data() { return content::DataManager::Instance(); }

}  // namespace

bool MenuData::Exists() { return Data() != nullptr; }

// DataManager converts implicitly to this base type, and a null pointer stays null through the
// conversion.
content::DataManagerSettings* MenuData::Settings() { return Data(); }

content::LocalizedContent* MenuData::Content() { return Data(); }

// No value means there is no data object, which keeps that case apart from a balance of 0.
std::optional<int32_t> MenuData::Coins() {
    if (!Data()) return std::nullopt;
    return Data()->GetCoinsCount();
}

void MenuData::EarnCoins(int32_t value, bool sound) {
    if (Data()) Data()->EarnCoins(value, sound);
}

std::optional<content::CurrentTask> MenuData::GetData(const std::string& dirName) {
    if (!Data()) return std::nullopt;
    return Data()->GetData(dirName);
}

const content::TasksDictionary* MenuData::FindCategory(const std::string& name) {
    return Data() ? Data()->FindCategory(name) : nullptr;
}

const std::vector<content::TaskExample>* MenuData::GetTasksInfo(const std::string& dirName) {
    return Data() ? Data()->GetTasksInfo(dirName) : nullptr;
}

void MenuData::SetCurrentDir(const std::string& name) {
    if (Data()) Data()->currentDir = name;
}

// An empty list stands for a missing data object too, so callers can't tell that from no open
// categories.
std::vector<std::string> MenuData::GetUnlockedDirs() { return Data() ? Data()->GetUnlockedDirs() : std::vector<std::string>{}; }

void MenuData::UnlockNextLevels(const std::vector<std::string>& opened,
                                const std::vector<content::TasksDictionary>& sorted) {
    if (Data()) Data()->UnlockNextLevels(opened, sorted);
}

// Lowering the flag before returning makes this a one-time read: a second call gives nothing until
// the flag is raised again.
std::optional<std::string> MenuData::TakeCompletedCategory() {
    if (!Data() || !Data()->isCategoryCompleted) return std::nullopt;
    Data()->isCategoryCompleted = false;
    return Data()->completedCategory;
}

const content::PlayerStats* MenuData::Stats() { return Data() ? Data()->Stats() : nullptr; }

void MenuData::CountStreak(int32_t streak) {
    if (Data()) Data()->CountStreak(streak);
}

void MenuData::Save() {
    if (!Data()) return;
    if (content::SaveManager* store = Data()->saveInstance()) store->Save(Data()->path);
}

// The hints are reset first, while the old language's texts are still the loaded ones.
void MenuData::ChangeLanguage(const std::string& language) {
    if (!Data()) return;
    Data()->ResetHintsOnLanguageChange();
    Data()->LoadLocalizedText(language);
}

void MenuData::ResetLanguageAndSave() {
    if (!Data()) return;
    Data()->InitLanguage();
    Data()->InitializeSaveData();
}

void MenuData::ReloadDirectory() {
    if (Data()) Data()->ReloadDirectory();
}

}  // namespace ui
