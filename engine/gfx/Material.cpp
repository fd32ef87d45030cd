/*
 * Looks up material parameters without inserting missing ones, and folds the shader, parameters
 * and bound textures' state into one hash for noticing changes.
 */
#include "engine/gfx/Material.h"

#include "engine/core/Hash.h"
#include "engine/gfx/Texture2D.h"

namespace engine {

float Material::GetFloat(const std::string& property, float fallback) const {
    auto it = floats.find(property);
    return it == floats.end() ? fallback : it->second;
}

std::shared_ptr<Texture2D> Material::GetTexture(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second;
}

Texture2D* Material::TexturePointer(const std::string& property) const {
    auto it = textures.find(property);
    return it == textures.end() ? nullptr : it->second.get();
}

std::uint64_t Material::Fingerprint() const {
    Hash h;
    h.Add(shader);
    // Maps iterate in name order, so the order of the Set calls does not affect the result.
    for (const auto& [name, value] : floats) {
        h.Add(name);
        h.Add(value);
    }
    for (const auto& [name, texture] : textures) {
        h.Add(name);
        // A null texture still feeds its name and three zeros, unlike a property never set.
        h.Add(texture ? texture->id() : 0);
        h.Add(texture ? texture->version() : 0);
        h.Add(texture ? texture->generation() : 0);
    }
    return h.value;
}

}  // namespace engine
