/*
 * Adds each record as one line at the end of the named file, opening the file for every call so
 * that none stays open between events.
 */
#include "engine/platform/EventFile.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {
bool AppendLine(const std::string& fileName, const std::string& line) {
    std::ofstream out(Paths::Join(Paths::persistentDataPath(), fileName), std::ios::app);
    if (out) out << line << '\n';
    if (!out) {
        Log::Warning("Event file could not be written: " + fileName);
        return false;
    }
    return true;
}
}  // namespace

bool EventFile::Append(const std::string& fileName, const nlohmann::json& record) {
    // Dumped without an indent, and with line breaks inside strings escaped, a record stays on one
    // line.
    return AppendLine(fileName, record.dump());
}

bool EventFile::AppendOrdered(const std::string& fileName, const nlohmann::ordered_json& record) {
    return AppendLine(fileName, record.dump());
}

}  // namespace engine
