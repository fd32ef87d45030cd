#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/AtomicFile.h"

namespace content {
class DataManager;
struct DataToSave;
}  // namespace content

namespace app {

// The saved-games service of the desktop: a folder that a sync tool keeps equal
// across computers (--cloud-dir). After every save the game leaves its progress
// there as "saves.json" (the plain JSON of the save, written atomically); at
// start a copy there that differs from the local progress goes to the data
// object, which keeps the local save or asks the player. What is in the folder
// is outside bytes: its size is bounded by the same limit as the local save (so
// what one computer uploads the other can read), and a copy that cannot be read
// is moved aside as "saves.json.corrupt-<UTC time>" in the folder, with an
// error, before the next save takes its place.
class CloudFolder {
public:
    // The folder of this run; "" switches the service off.
    static void Configure(std::string folder);
    static bool Enabled();
    // The folder is there (the player counts as signed in).
    static bool Reachable();
    static std::string FilePath();

    // Leaves data in the folder; false (logged) when it cannot.
    static bool Upload(const content::DataToSave& data);
    // The copy in the folder; none when there is none, or it is too big or
    // unreadable (logged and moved aside).
    static std::optional<std::string> Download();
    // Hands a copy that differs from the local progress to the data object;
    // true when there was one.
    static bool Reconcile(content::DataManager& data);
    // The cloud-save button: reconciles now, or puts the local progress there
    // when the folder has nothing newer.
    static void SyncNow(content::DataManager& data);

    // The first menu of the run: the button shows whether the folder is there,
    // and a differing copy in it is offered.
    static void AtMenuStart(content::DataManager& data);

    static constexpr std::uintmax_t maxBytes = engine::FileLimits::save;

private:
    // Moves the unreadable copy out of the next save's way, logging why.
    static void KeepAside(const std::string& reason);
};

}  // namespace app
