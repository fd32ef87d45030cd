#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

// How an image or sprite is drawn: a shader name and its named parameters.
// The renderer knows three shaders: "default" (the sprite as it is), "pixelate"
// (the sprite as _PixelCountU x _PixelCountV flat blocks) and "alphamask" (the
// sprite shown only where the texture _Alpha is opaque). Copying a material gives
// an independent set of parameters, as a per-object material instance would.
class Material {
public:
    static constexpr const char* defaultShader = "default";
    static constexpr const char* pixelateShader = "pixelate";
    static constexpr const char* alphaMaskShader = "alphamask";

    std::string shader = defaultShader;

    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    void SetFloat(const std::string& property, float value) { floats[property] = value; }
    // The value of the property, or fallback when it was never set.
    float GetFloat(const std::string& property, float fallback = 0) const;
    void SetTexture(const std::string& property, std::shared_ptr<Texture2D> texture) {
        textures[property] = std::move(texture);
    }
    // The texture bound to the property, or null.
    std::shared_ptr<Texture2D> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const {
        return floats.count(property) > 0 || textures.count(property) > 0;
    }
    // The renderer's fast path: the texture without a shared_ptr copy.
    Texture2D* TexturePointer(const std::string& property) const;
    // Changes whenever the shader, a parameter or a bound texture's pixels change.
    std::uint64_t Fingerprint() const;

private:
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures;
};

}  // namespace engine
