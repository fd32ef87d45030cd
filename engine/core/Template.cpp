/*
 * Maps template names to heap-allocated builders in one process-wide map. Lookups through Load and
 * Has drop the path prefix first, so the full path and the plain name reach the same entry.
 */
#include "engine/core/Template.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Node-based, so a loaded template stays put while others are registered.
std::map<std::string, std::unique_ptr<Template>, std::less<>>& Registry() {
    // Built on first use, so registering from a static initializer in another source file works.
    static std::map<std::string, std::unique_ptr<Template>, std::less<>> registry;
    return registry;
}

std::string_view StripPrefix(std::string_view path) {
    if (path.starts_with(Templates::prefix)) path.remove_prefix(Templates::prefix.size());
    return path;
}
}  // namespace

void Templates::Register(std::string name, Template::Builder build) {
    auto& r = Registry();
    auto it = r.find(name);
    if (it != r.end()) {
        // Replaced in place: a pointer Load gave out earlier stays valid and now runs the new
        // builder.
        it->second->build = std::move(build);
        return;
    }
    // Copies the name, because the next line moves it into the key.
    auto t = std::make_unique<Template>(name, std::move(build));
    r.emplace(std::move(name), std::move(t));
}

const Template* Templates::Load(std::string_view path) {
    auto& r = Registry();
    auto it = r.find(StripPrefix(path));
    if (it == r.end()) {
        Log::Warning("Template not found: " + std::string(path));
        return nullptr;
    }
    return it->second.get();
}

bool Templates::Has(std::string_view name) { return Registry().contains(StripPrefix(name)); }

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [name, t] : Registry()) out.push_back(name);
    return out;
}

void Templates::Remove(std::string_view name) {
    auto& r = Registry();
    if (auto it = r.find(std::string(name)); it != r.end()) r.erase(it);
}

void Templates::Clear() { Registry().clear(); }

}  // namespace engine
