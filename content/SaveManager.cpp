/*
 * Moves the player's progress between memory, the save file and a cloud string. A load goes from
 * hex digits to bytes, a UTF-8 check and JSON parsing, then through Bound and the mask path check;
 * when reading or decoding fails, the file is set aside and a new save takes its place. Saving
 * encodes saveData the other way and calls afterSave once the write has succeeded. The record
 * methods work on saveData in memory, so their changes reach the disk with the next
 * SaveDataToJson.
 */
#include "content/SaveManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Hex.h"
#include "engine/core/Utf8.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace content {

SaveManager::SaveManager(const std::string& path, int32_t startCoins_) : startCoins(startCoins_) {
    engine::AtomicFile::RemoveStaleTemp(path);
    // The load falls back on startCoins, which the initializer list has already set.
    saveData = LoadDataFromJson(path);
}

std::string SaveManager::Encode(const DataToSave& data) {
    // Both digits of every byte, looked up at once.
    static const auto pairs = [] {
        std::array<char[2], 256> table{};
        const char* digits = "0123456789ABCDEF";
        for (int b = 0; b < 256; ++b) {
            // The high four bits give the first digit: byte 0x7B becomes '7' (7) and 'B' (11).
            table[b][0] = digits[b >> 4];
            table[b][1] = digits[b & 15];
        }
        return table;
    }();
    std::string json = data.ToJson();
    std::string hex(json.size() * 2, '0');
    char* out = hex.data();
    // The byte is unsigned because it indexes the table; a signed char would be negative from 0x80
    // up.
    for (unsigned char byte : json) {
        std::memcpy(out, pairs[byte], 2);
        out += 2;
    }
    return hex;
}

std::optional<DataToSave> SaveManager::Decode(std::string_view fileText, std::string* error) {
    auto fail = [&](std::string reason) -> std::optional<DataToSave> {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    // Two digits make a byte, and this check also keeps the read of i + 1 below inside the text.
    if (fileText.size() % 2 != 0) return fail("odd number of hex digits");
    std::string bytes(fileText.size() / 2, '\0');
    for (size_t i = 0; i < fileText.size(); i += 2) {
        int hi = engine::HexDigitValue(fileText[i]);
        int lo = engine::HexDigitValue(fileText[i + 1]);
        // The message counts characters from 1: in "4G" the low digit fails at i = 0, so it
        // reports character 2.
        if (hi < 0 || lo < 0) return fail("not hex digits at character " + std::to_string(i + (hi < 0 ? 1 : 2)));
        bytes[i / 2] = static_cast<char>(hi * 16 + lo);
    }
    if (!engine::IsValidUtf8(bytes)) return fail("not UTF-8 text");
    return DataToSave::FromJson(bytes, error);
}

DataToSave SaveManager::LoadDataFromJson(const std::string& path) {
    // No file is the normal first start, so nothing is logged or moved.
    if (!Check(path)) return DataToSave(startCoins);
    std::string text;
    std::string error;
    if (!engine::AtomicFile::Read(path, text, &error, engine::FileLimits::save)) {
        SetAside(path, "cannot be read: " + error);
        return DataToSave(startCoins);
    }
    auto data = Decode(text, &error);
    if (!data) {
        SetAside(path, error);
        return DataToSave(startCoins);
    }
    // Decode does not call Bound, so it is done here before the data is handed out.
    for (const auto& line : data->Bound()) engine::Log::Warning(path + ": " + line);
    CheckMaskPaths(*data, path);
    return std::move(*data);
}

void SaveManager::SetAside(const std::string& path, const std::string& reason) {
    std::string error;
    std::string aside = engine::AtomicFile::SetAside(path, &error);
    if (aside.empty()) {
        // unreadableSave ends with an open parenthesis, which the one after reason closes.
        engine::Log::Error(path + std::string(unreadableSave) + reason + "), and it cannot be moved aside (" + error +
                           "); a new save begins");
        return;
    }
    engine::Log::Error(path + std::string(unreadableSave) + reason + "); kept as " +
                       std::filesystem::path(aside).filename().string() + ", a new save begins");
}

void SaveManager::CheckMaskPaths(DataToSave& data, const std::string& path) {
    const std::string& folder = engine::Paths::persistentDataPath();
    for (auto& info : data.levelsInfo) {
        if (!info->maskPath || engine::Paths::IsInside(engine::Paths::InDataFolder(*info->maskPath), folder)) continue;
        engine::Log::Warning(path + ": " + info->directoryName + ": mask path " + *info->maskPath +
                             " is outside the data folder, ignored");
        // The record and its other progress stay; just the path is dropped.
        info->maskPath.reset();
    }
}

bool SaveManager::SaveDataToJson(const std::string& path) {
    std::string error;
    if (engine::AtomicFile::Write(path, Encode(saveData), &error)) {
        // A failed write does not get here, so afterSave is not told of progress that is not on
        // disk.
        if (afterSave) afterSave(saveData);
        return true;
    }
    engine::Log::Error("The save file was not written: " + error);
    return false;
}

bool SaveManager::Check(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

void SaveManager::SetDirectoryState(std::shared_ptr<LevelInfo> current) {
    auto& list = saveData.levelsInfo;
    // The comparison reads current, so it must run before the move below. When current is the
    // stored record itself, this parameter keeps it alive while the list drops it.
    std::erase_if(list, [&](const auto& info) { return info->directoryName == current->directoryName; });
    list.push_back(std::move(current));
}

const std::string& SaveManager::NameOf(const std::shared_ptr<LevelInfo>& info) {
    // Returned by reference, so the empty name for a null record has to outlive the call.
    static const std::string none;
    return info ? info->directoryName : none;
}

std::shared_ptr<LevelInfo> SaveManager::GetDirectoryState(const std::string& dirName) const {
    if (const auto* found = stateIndex.Find(saveData.levelsInfo, dirName)) return saveData.levelsInfo[found->first];
    // Changes to this new record are lost unless the caller passes it to SetDirectoryState.
    return std::make_shared<LevelInfo>(dirName, 1);
}

std::vector<std::string> SaveManager::GetUnlockedDirectories() const {
    std::vector<std::string> names;
    names.reserve(saveData.levelsInfo.size());
    for (const auto& info : saveData.levelsInfo) names.push_back(info->directoryName);
    return names;
}

void SaveManager::ResetLetters() {
    for (auto& info : saveData.levelsInfo) info->lettersOppened = 0;
}

std::optional<DataToSave> SaveManager::StringToStruct(std::string_view str, std::string* error) {
    // The cloud's copy is held to the size of a save file on disk.
    if (str.size() > engine::FileLimits::save) {
        if (error)
            *error = std::to_string(str.size()) + " bytes, larger than the limit of " +
                     std::to_string(engine::FileLimits::save) + " bytes for a save";
        return std::nullopt;
    }
    auto data = DataToSave::FromJson(str, error);
    if (data)
        for (const auto& line : data->Bound()) engine::Log::Warning("cloud save: " + line);
    return data;
}

bool SaveManager::Compare(std::string_view saveString) const {
    std::string error;
    auto cloud = StringToStruct(saveString, &error);
    if (!cloud) {
        engine::Log::Error("The cloud save cannot be read (" + error + "); the local save is kept");
        // True means nothing to restore, so an unreadable cloud string leaves the local progress
        // in place.
        return true;
    }
    return saveData.Equals(*cloud);
}

}  // namespace content
