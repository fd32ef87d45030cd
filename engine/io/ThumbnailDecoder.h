#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"

namespace engine {

class Texture2D;

// Decodes pictures to thumbnails on a thread of its own, one after another in
// the order asked, so a frame never waits for a large picture: only the
// thumbnail is kept (ImageDecoder::DecodeToFit), never the whole picture. A
// picture nobody waits for any more (its job dropped) is skipped. In a
// browser, where there is no such thread, the picture is decoded at once.
class ThumbnailDecoder {
public:
    // One picture. Done() turns true once it is decoded or has failed; from then
    // on Texture() (on the main thread) is the thumbnail, or null with Error()
    // saying why.
    class Job {
    public:
        bool Done() const { return done.load(std::memory_order_acquire); }
        const std::string& Error() const { return error; }
        // The thumbnail as a texture, made on the first call; null before Done or after a failure.
        std::shared_ptr<Texture2D> Texture();

        // The decoder's side: the input when queued, the result once decoded.
        std::string bytes;
        std::string path;
        std::size_t maxBytes = 0;
        int maxWidth = 0;
        int maxHeight = 0;
        // The bytes stay in the job once decoded (for a caller that still needs them).
        bool keepBytes = false;
        std::vector<Color32> pixels;
        int width = 0;
        int height = 0;
        std::string error;
        std::atomic<bool> done{false};

    private:
        std::shared_ptr<Texture2D> texture;
    };

    // Queues bytes to be decoded to fit within maxWidth x maxHeight; with
    // keepBytes they are in job->bytes again once it is done.
    static std::shared_ptr<Job> Decode(std::string bytes, int maxWidth, int maxHeight, bool keepBytes = false);
    // Queues the file at path (at most maxBytes, read on the decoder's thread too).
    static std::shared_ptr<Job> DecodeFile(std::string path, std::size_t maxBytes, int maxWidth, int maxHeight);
    // Blocks until every queued picture is decoded (benchmarks, tests, the end of a run).
    static void Wait();
    // On: every picture is decoded in the call that queues it, as in a browser
    // (tests that must see the same frames on any machine). Off by default.
    static void DecodeAtOnce(bool on);
};

}  // namespace engine
