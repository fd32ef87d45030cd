#include "engine/platform/EventFile.h"

#include "engine/core/Log.h"
#include "engine/core/RotatingFile.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {
bool AppendLine(const std::string& fileName, const std::string& line) {
    RotatingFile file;
    std::string error;
    if (file.Open(Paths::Join(Paths::persistentDataPath(), fileName), EventFile::maxBytes, &error) &&
        file.Append(line + "\n", &error))
        return true;
    Log::Warning("Event file could not be written: " + fileName + " (" + error + ")");
    return false;
}
}  // namespace

bool EventFile::Append(const std::string& fileName, const nlohmann::json& record) {
    return AppendLine(fileName, record.dump());
}

bool EventFile::AppendOrdered(const std::string& fileName, const nlohmann::ordered_json& record) {
    return AppendLine(fileName, record.dump());
}

}  // namespace engine
