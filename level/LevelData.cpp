/*
 * Passes the level's reads and writes on to the data object, looking it up afresh on each call and
 * checking it for null before use. Requests such as sharing or a completed category are left as
 * flags on that object for another screen to pick up.
 */
#include "level/LevelData.h"

#include "content/Language.h"

#include "content/DataManager.h"
#include "level/LevelManager.h"

namespace level {

namespace {

content::DataManager* Data() { return content::DataManager::Instance(); }

}  // namespace

bool LevelData::Exists() { return Data() != nullptr; }

// The data object itself is handed out as its settings, so this is null exactly when Exists is
// false.
const content::DataManagerSettings* LevelData::Settings() { return Data(); }

// The loaded language decides first. The setting counts with at most one language listed: with
// two, rightToLeftWords is ignored and a left-to-right language stays so.
bool LevelData::RightToLeft() {
    if (content::Language::IsRightToLeft(content::Language::Current())) return true;
    const content::DataManagerSettings* settings = Settings();
    return settings && settings->rightToLeftWords && settings->Languages.size() <= 1;
}

std::optional<content::CurrentTask> LevelData::GetData() {
    if (!Data()) return std::nullopt;
    return Data()->GetData();
}

std::optional<content::CurrentTask> LevelData::GetData(const std::string& dirName) {
    if (!Data()) return std::nullopt;
    return Data()->GetData(dirName);
}

std::u32string LevelData::RandomLetters() {
    std::u32string letters;
    if (!Data()) return letters;
    for (char16_t c : Data()->randomLetters) letters.push_back(static_cast<char32_t>(c));
    return letters;
}

std::optional<int32_t> LevelData::Coins() {
    if (!Data()) return std::nullopt;
    return Data()->GetCoinsCount();
}

void LevelData::EarnCoins(int32_t value, bool sound) {
    if (Data()) Data()->EarnCoins(value, sound);
}

// The price is read from LevelManager's table at the moment of the call, so it must have been set
// there before the help is paid for.
void LevelData::SpendCoins(HintSlot hint) {
    // A number outside the price table is no hint and costs nothing.
    if (Data() && IsHintSlot(hint)) Data()->SpendCoins(LevelManager::Cost(hint));
}

void LevelData::RequestShare() {
    if (Data()) Data()->isSharing = true;
}

// Reading the request also clears it, so one tap on share is answered once.
bool LevelData::TakeShareRequest() {
    if (!Data() || !Data()->isSharing) return false;
    Data()->isSharing = false;
    return true;
}

void LevelData::MarkCategoryCompleted(const std::string& category) {
    if (!Data()) return;
    Data()->isCategoryCompleted = true;
    Data()->completedCategory = category;
}

std::optional<std::string> LevelData::GetLocalizedValue(content::ElementType key) {
    if (!Data()) return std::nullopt;
    return Data()->GetLocalizedValue(key);
}

bool LevelData::AdsAllowed() { return Data() && Data()->IsAdsAllowed(); }

}  // namespace level
