#include "engine/platform/EventFile.h"

#include <fstream>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/io/Paths.h"

namespace engine {

namespace {
bool AppendLine(const std::string& fileName, const std::string& line) {
    const std::string path = Paths::Join(Paths::persistentDataPath(), fileName);
    {
        std::ofstream out(path, std::ios::app);
        if (out) out << line << '\n';
        if (!out) {
            Log::Warning("Event file could not be written: " + fileName);
            return false;
        }
    }
#ifdef __EMSCRIPTEN__
    // In a browser the page stores the grown file in IndexedDB.
    EM_ASM({ if (Module.pqPersist) Module.pqPersist(UTF8ToString($0)); }, path.c_str());
#endif
    return true;
}
}  // namespace

bool EventFile::Append(const std::string& fileName, const nlohmann::json& record) {
    return AppendLine(fileName, record.dump());
}

bool EventFile::AppendOrdered(const std::string& fileName, const nlohmann::ordered_json& record) {
    return AppendLine(fileName, record.dump());
}

}  // namespace engine
