#include "level/LevelData.h"

#include "content/DataManager.h"

namespace level {

namespace {

content::DataManager& Data() {
    content::DataManager* data = content::DataManager::Instance();
    if (!data) throw NoDataObject();
    return *data;
}

}  // namespace

bool LevelData::Exists() { return content::DataManager::Instance() != nullptr; }

const content::DataManagerSettings& LevelData::Settings() { return Data(); }

content::CurrentTask LevelData::GetData() { return Data().GetData(); }

content::CurrentTask LevelData::GetData(const std::string& dirName) { return Data().GetData(dirName); }

std::u32string LevelData::RandomLetters() {
    std::u32string letters;
    for (char16_t c : Data().randomLetters) letters.push_back(static_cast<char32_t>(c));
    return letters;
}

int32_t LevelData::Coins() { return Data().GetCoinsCount(); }

void LevelData::EarnCoins(int32_t value, bool sound) { Data().EarnCoins(value, sound); }

void LevelData::SpendCoins(HintSlot hint) { Data().SpendCoins(IndexOf(hint)); }

bool& LevelData::isSharing() { return Data().isSharing; }

bool& LevelData::isCategoryCompleted() { return Data().isCategoryCompleted; }

std::string LevelData::GetLocalizedValue(content::ElementType key) { return Data().GetLocalizedValue(key); }

bool LevelData::AdsAllowed() { return Data().IsAdsAllowed(); }

}  // namespace level
