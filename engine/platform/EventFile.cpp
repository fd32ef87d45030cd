#include "engine/platform/EventFile.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/RotatingFile.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {
bool AppendLine(const std::string& fileName, const std::string& line) {
    const std::string path = Paths::Join(Paths::persistentDataPath(), fileName);
    RotatingFile file;
    std::string error;
    if (file.Open(path, EventFile::maxBytes, &error) && file.Append(line + "\n", &error)) {
#ifdef __EMSCRIPTEN__
        // In a browser the page stores the grown file in IndexedDB.
        EM_ASM({ if (Module.pqPersist) Module.pqPersist(UTF8ToString($0)); }, path.c_str());
#endif
        return true;
    }
    Log::Warning("Event file could not be written: " + fileName + " (" + error + ")");
    return false;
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
