#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/DataToSave.h"
#include "content/LevelInfo.h"
#include "engine/core/NameIndex.h"

namespace content {

// The in-memory save store. It reads "saves.json" once when it is created, lets
// the data object read and change the progress, and rewrites the whole file only
// when asked to. The file holds the compact JSON of DataToSave as upper-case hex
// digits, two per UTF-8 byte; either case is read.
//
// The file is replaced atomically, so a crash leaves the old or the new save. A
// file that cannot be read is moved aside to "saves.json.corrupt-<UTC time>"
// rather than overwritten later, and a new save from the start coins begins. A
// mask path read from the file is kept only when it lies inside the player's
// data folder, since the scratch mode reads and writes that file.
class SaveManager {
public:
    DataToSave saveData;

    // Opens the store at path; startCoins funds a new save when there is no file.
    SaveManager(const std::string& path, int32_t startCoins);

    // Called with the progress after every save that reached the disk (the
    // desktop's cloud folder keeps its copy from it).
    static inline std::function<void(const DataToSave&)> afterSave;
    // The words of the error logged when the save file cannot be read and a
    // new save begins: a fault of the data folder, not of the build.
    static constexpr std::string_view unreadableSave = ": unreadable save (";

    // Reads the file at path, or a new save when there is none or it is unreadable.
    DataToSave LoadDataFromJson(const std::string& path);
    // Writes saveData to path; false (and an error in the log) when it failed.
    bool SaveDataToJson(const std::string& path);
    bool Save(const std::string& path) { return SaveDataToJson(path); }
    static bool Check(const std::string& path);

    // Stores current as the one record of its category, at the end of the list.
    void SetDirectoryState(std::shared_ptr<LevelInfo> current);
    // The stored record of dirName (live), or a new record at task 1 that is not stored.
    std::shared_ptr<LevelInfo> GetDirectoryState(const std::string& dirName) const;
    void SetCoinsData(int32_t coins) { saveData.coinsCount = coins; }
    int32_t GetCoins() const { return saveData.coinsCount; }
    void SetAds(bool value) { saveData.ads = value; }
    bool GetAds() const { return saveData.ads; }
    std::vector<std::string> GetUnlockedDirectories() const;
    // Forgets the revealed letters of every category (the language changed).
    void ResetLetters();

    // Parses a cloud-save string (plain JSON); nothing when it does not parse.
    static std::optional<DataToSave> StringToStruct(std::string_view str, std::string* error = nullptr);
    // Whether the local save covers the cloud save. A cloud string that does not
    // parse is logged and covered: there is nothing in it to restore.
    bool Compare(std::string_view saveString) const;

    // The file's text for a save: hex of its compact JSON, upper case.
    static std::string Encode(const DataToSave& data);
    // Back from the file's text; the reason goes to error on failure.
    static std::optional<DataToSave> Decode(std::string_view fileText, std::string* error = nullptr);

private:
    int32_t startCoins;
    // The browser asks for every card's state.
    static const std::string& NameOf(const std::shared_ptr<LevelInfo>& info);
    mutable engine::NameIndex<std::shared_ptr<LevelInfo>> stateIndex{NameOf};

    // Moves an unreadable file aside and says why.
    static void SetAside(const std::string& path, const std::string& reason);
    // Drops a mask path that points outside the player's data folder.
    static void CheckMaskPaths(DataToSave& data, const std::string& path);
};

}  // namespace content
