#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// An object template ("prefab"): a named builder that fills a fresh root object
// with its children, components and their fields. Templates are registered by
// the app and loaded by resource path "~PREFABS/<name>".
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder build) : name(std::move(name)), build(std::move(build)) {}

    std::string name;
    Builder build;
};

// The registry of templates by name.
class Templates {
public:
    static constexpr std::string_view prefix = "~PREFABS/";

    // Registers (or replaces) the template called name.
    static void Register(std::string name, Template::Builder build);
    // The template at "~PREFABS/<name>" (or plain "<name>"); null and a warning
    // "Template not found: <path>" when there is none.
    static const Template* Load(std::string_view path);
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    // Takes the template out of the registry (a build that leaves it out).
    static void Remove(std::string_view name);
    static void Clear();
};

}  // namespace engine
