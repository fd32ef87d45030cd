#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace promo {

// A small stand-alone tester: downloads one picture into the data folder and
// shows it while P is held. It is independent of the server client.
class ImageDownloader : public engine::Component {
public:
    std::string savePath;
    std::shared_ptr<engine::Texture2D> p;
    std::shared_ptr<engine::Sprite> s;
    engine::Ref<engine::Image> img;
    std::vector<std::string> listOfImages;
    // Set by the scene: the sample picture's address ("" downloads nothing).
    std::string sampleUrl;
    std::size_t pictureMaxBytes = 4u << 20;

    // Downloads url and writes the bytes to pathToSaveImage.
    void downloadImage(const std::string& url, const std::string& pathToSaveImage);
    // A file's bytes, or none (logged) when the folder or file is missing or unreadable.
    std::optional<std::string> loadImage(const std::string& path);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Download(std::string url, std::string path);
};

}  // namespace promo
