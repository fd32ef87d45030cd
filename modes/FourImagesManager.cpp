/*
 * Loads the pictures of one task by name and puts them into the image slots in order, treating
 * each slot on its own so that one failure doesn't stop the rest.
 */
#include "modes/FourImagesManager.h"

#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/io/Resources.h"

namespace modes {

// Picture 1 has no suffix: for "animals" and level 7, picture 1 is "animals\7" and picture 3 is
// "animals\7_3".
std::string FourImagesManager::PictureName(const std::string& directoryName, int currentLevel, int picNum) {
    std::string name = directoryName + "\\" + std::to_string(currentLevel);
    if (picNum > 1) name += "_" + std::to_string(picNum);
    return name;
}

std::shared_ptr<engine::Texture2D> FourImagesManager::CreateSprite(const std::string& directoryName, int currentLevel,
                                                                   int picNum) {
    const std::string name = PictureName(directoryName, currentLevel, picNum);
    std::shared_ptr<engine::Texture2D> texture = engine::Resources::LoadTexture(name);
    if (!texture) engine::Log::Warning("No picture " + name + " for the four pictures of the task");
    return texture;
}

void FourImagesManager::OnStart(const std::string& directoryName, int currentLevel) {
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        // Slots count from 0 and pictures from 1, so slot 0 asks for picture 1.
        std::shared_ptr<engine::Texture2D> texture = CreateSprite(directoryName, currentLevel, static_cast<int>(i) + 1);
        // The slot keeps the sprite it had; CreateSprite has already logged the missing name.
        if (!texture) continue;
        images[i]->sprite = engine::Sprite::Create(
            texture, engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
            {0.5f, 0.5f});
    }
}

}  // namespace modes
