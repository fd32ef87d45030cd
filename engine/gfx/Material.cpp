#include "engine/gfx/Material.h"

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

}  // namespace engine
