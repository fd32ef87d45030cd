/*
 * Exchanges the save with a folder on disk. Upload writes the local progress there, Download reads
 * the copy back within the size limit, and Reconcile compares the two and hands a differing copy
 * to the data object. AtMenuStart does this once per configured run and SyncNow whenever it is
 * called, with an upload when nothing differs. The folder's path and the once-a-run mark are
 * shared static state that Configure sets.
 */
#include "app/CloudFolder.h"

#include <filesystem>

#include "content/DataManager.h"
#include "content/DataToSave.h"
#include "content/SaveManager.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"
#include "ui/GpSavesButton.h"
#include "ui/Toast.h"

namespace app {

namespace {

std::string& Folder() {
    static std::string folder;
    return folder;
}

// The copy in the folder is looked at once a run, at the first menu.
bool& Checked() {
    static bool checked = false;
    return checked;
}

}  // namespace

void CloudFolder::Configure(std::string folder) {
    Folder() = std::move(folder);
    Checked() = false;
}

void CloudFolder::AtMenuStart(content::DataManager& data) {
    if (!Enabled()) return;
    // The button is refreshed at each menu start, before the once-a-run test, because the folder
    // can come and go during a run.
    if (auto* button = engine::Component::FindObjectOfType<ui::GpSavesButton>()) button->ChangeState(Reachable());
    if (Checked()) return;
    // Marked before the work, so a copy that turns out unreadable is not tried again at the next
    // menu.
    Checked() = true;
    Reconcile(data);
}

bool CloudFolder::Enabled() { return !Folder().empty(); }

bool CloudFolder::Reachable() {
    std::error_code ec;
    return Enabled() && std::filesystem::is_directory(Folder(), ec);
}

std::string CloudFolder::FilePath() { return Enabled() ? engine::Paths::Join(Folder(), "saves.json") : std::string(); }

bool CloudFolder::Upload(const content::DataToSave& data) {
    if (!Reachable()) {
        if (Enabled()) engine::Log::Warning("The cloud folder " + Folder() + " is not reachable; the save stays local");
        return false;
    }
    const std::string text = data.ToJson();
    // Download refuses a copy over the same limit, so a larger save is not written at all.
    if (text.size() > maxBytes) {
        engine::Log::Error("The cloud save was not written: " + FilePath() + ": " + std::to_string(text.size()) +
                           " bytes, larger than the limit of " + std::to_string(maxBytes) + " bytes for a save");
        return false;
    }
    std::string error;
    if (engine::AtomicFile::Write(FilePath(), text, &error)) return true;
    engine::Log::Error("The cloud save was not written: " + error);
    return false;
}

std::optional<std::string> CloudFolder::Download() {
    if (!Reachable()) return std::nullopt;
    const std::string file = FilePath();
    std::error_code ec;
    // No file yet is the normal state of a new folder: nothing is logged or moved.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        KeepAside(file + ": larger than " + std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    std::string text, error;
    // The read itself keeps to the limit too, should the file grow after the look at its size.
    if (!engine::AtomicFile::Read(file, text, &error, maxBytes)) {
        KeepAside(error);
        return std::nullopt;
    }
    return text;
}

void CloudFolder::KeepAside(const std::string& reason) {
    std::string error;
    const std::string aside = engine::AtomicFile::SetAside(FilePath(), &error);
    if (aside.empty()) {
        engine::Log::Error("Cloud save not readable: " + reason + "; it cannot be moved aside (" + error + ")");
        return;
    }
    engine::Log::Error("Cloud save not readable: " + reason + "; kept as " +
                       std::filesystem::path(aside).filename().string());
}

// False covers several cases: no store, no copy, an unreadable copy and an equal one. True means
// the data object has the copy and decides what becomes of it.
bool CloudFolder::Reconcile(content::DataManager& data) {
    content::SaveManager* store = data.saveInstance();
    const std::optional<std::string> cloud = Download();
    if (!store || !cloud) return false;
    std::string error;
    const std::optional<content::DataToSave> parsed = content::SaveManager::StringToStruct(*cloud, &error);
    if (!parsed) {
        KeepAside(FilePath() + ": " + error);
        return false;
    }
    // Both sides are written out anew before comparing, so spacing in the file does not count as a
    // difference.
    if (parsed->ToJson() == store->saveData.ToJson()) return false;
    data.CheckIsPopupNeeded(*cloud);
    return true;
}

void CloudFolder::SyncNow(content::DataManager& data) {
    // Whatever comes of the tap, the player is told.
    if (!Reachable()) {
        engine::Log::Message("The cloud folder " + Folder() + " is not reachable");
        ui::Toast::Show(content::cloud_unreachable);
        return;
    }
    // Returns without uploading, since the local save would otherwise overwrite the differing copy
    // just handed over. An unreadable copy gives false here, and the upload below then writes a
    // new one.
    if (Reconcile(data)) return;
    content::SaveManager* store = data.saveInstance();
    if (!store) return;
    if (!Upload(store->saveData)) {
        ui::Toast::Show(content::cloud_not_saved);
        return;
    }
    engine::Log::Message("The cloud save is up to date");
    ui::Toast::Show(content::progress_up_to_date);
}

}  // namespace app
