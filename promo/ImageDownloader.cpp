/*
 * Downloads a sample picture into a file at start and, when the p key goes down, reads that file
 * back, decodes it and shows it. The two halves share only the path: a key press uses whatever
 * file is there at that moment, even one from an earlier run.
 */
#include "promo/ImageDownloader.h"

#include <filesystem>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileWriter.h"
#include "engine/io/Paths.h"
#include "engine/net/WebRequest.h"
#include "promo/Dev_ServerManager.h"

namespace promo {

namespace fs = std::filesystem;

void ImageDownloader::Start() {
    // The sample lands beside the cached pictures under a name of its own, so it
    // never takes the place of the cache folder or of a cached picture.
    savePath = engine::Paths::Join(engine::Paths::Join(engine::Paths::persistentDataPath(), "data/Images"), "Sample.png");
    // Without an address nothing is downloaded, but the key still shows a file already on disk.
    if (!sampleUrl.empty()) downloadImage(sampleUrl, savePath);
}

void ImageDownloader::Update() {
    if (!engine::Input::GetKeyDown("p")) return;
    std::optional<std::string> bytes = loadImage(savePath);
    // loadImage has already logged the reason.
    if (!bytes) return;
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    std::string why;
    if (!texture->LoadImage(*bytes, &why)) {
        engine::Log::Warning("Failed To Load Data from: " + BackslashPath(savePath));
        engine::Log::Warning("Error: " + why);
        return;
    }
    // The members change only after decoding succeeded, so a broken file leaves the picture on
    // screen as it was.
    p = texture;
    s = WholeSprite(p);
    if (img) img->sprite = s;
}

void ImageDownloader::downloadImage(const std::string& url, const std::string& pathToSaveImage) {
    StartCoroutine(Download(url, pathToSaveImage));
}

// Both strings are taken by value, because the routine outlives the call that started it and the
// caller's references may be gone by then.
engine::Routine ImageDownloader::Download(std::string url, std::string path) {
    engine::WebRequestLimits limits;
    limits.maxBytes = pictureMaxBytes;
    auto request = engine::WebRequest::GetTexture(url, limits);
    co_await request->SendWebRequest();
    if (request->result() != engine::WebRequest::Result::Success) {
        engine::Log::Error(request->error());
        co_return;
    }
    engine::Log::Message("Success");
    // Stays empty when the folder could not be created, which is how the last warning picks its
    // text.
    std::string error;
    const std::string folder = fs::path(path).parent_path().string();
    if (engine::Paths::EnsureFolder(folder)) {
        // Written off the frame, like the promotion cache.
        auto write = engine::FileWriter::Write(path, request->data());
        // The wait holds a plain pointer: write itself lives on in this routine until then.
        co_await engine::WaitUntil([job = write.get()] { return job->Done(); });
        if (write->Ok()) {
            engine::Log::Message("Saved Data to: " + BackslashPath(path));
            co_return;
        }
        error = write->Error();
    }
    engine::Log::Warning("Failed To Save Data to: " + BackslashPath(path));
    engine::Log::Warning("Error: " + (error.empty() ? "cannot create the folder " + folder : error));
}

// Returns nothing when the folder or file is missing or the read fails, and logs which it was. The
// checks use the error_code forms, so a file system error counts as missing instead of throwing.
std::optional<std::string> ImageDownloader::loadImage(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(fs::path(path).parent_path(), ec)) {
        engine::Log::Warning("Directory does not exist");
        return std::nullopt;
    }
    if (!fs::exists(path, ec)) {
        engine::Log::Message("File does not exist");
        return std::nullopt;
    }
    std::string bytes;
    std::string error;
    // The same byte limit as for the download, so a larger file put at this path is refused.
    if (!engine::AtomicFile::Read(path, bytes, &error, pictureMaxBytes)) {
        engine::Log::Warning("Failed To Load Data from: " + BackslashPath(path));
        engine::Log::Warning("Error: " + error);
        return std::nullopt;
    }
    engine::Log::Message("Loaded Data from: " + BackslashPath(path));
    return bytes;
}

}  // namespace promo
