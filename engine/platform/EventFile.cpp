#include "engine/platform/EventFile.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {

bool EventFile::Append(const std::string& fileName, const nlohmann::json& record) {
    std::ofstream out(Paths::Join(Paths::persistentDataPath(), fileName), std::ios::app);
    if (out) out << record.dump() << '\n';
    if (!out) {
        Log::Warning("Event file could not be written: " + fileName);
        return false;
    }
    return true;
}

}  // namespace engine
