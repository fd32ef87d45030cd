#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

class Texture2D;

// How far one request may go before it counts as failed. A body larger than
// maxBytes is cut off; a server that does not connect or finish in time is dropped.
struct WebRequestLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBytes = 4u << 20;
    int maxRedirects = 5;
    // A picture wider or taller than this is refused before it is decoded, so a
    // small file cannot unpack into gigabytes.
    int maxPictureSide = 4096;
};

// One GET request for text, bytes or a picture, run by libcurl's multi interface
// (the page's fetch in a browser) and collected once per frame on the main thread,
// so a frame never waits for the network. Only http and https are requested, also
// after a redirect. A routine
// waits for it with `co_await request->SendWebRequest();`, then reads the result.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    enum class Kind { Text, Texture };
    enum class Result {
        InProgress,
        Success,
        // No answer: refused, unreachable, timed out, cut off, a scheme we do not request.
        ConnectionError,
        // The server answered with an HTTP error status (400 and above).
        ProtocolError,
        // The body arrived but is not what was asked for (a picture that does not decode).
        DataProcessingError,
    };

    // A request for the body as text or bytes.
    static std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestLimits& limits = {});
    // A request for a picture: on success texture() holds the decoded PNG or JPEG.
    static std::shared_ptr<WebRequest> GetTexture(const std::string& url, const WebRequestLimits& limits = {});

    // True when bytes hold a PNG or JPEG header (read by the engine's picture
    // decoder) whose sides are both within maxSide and the build's limit;
    // otherwise false with the reason in why. Nothing is decoded.
    static bool PictureFits(std::span<const uint8_t> bytes, int maxSide, std::string* why = nullptr);
    static bool PictureFits(const std::string& bytes, int maxSide, std::string* why = nullptr);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // What `co_await` takes: resumes the routine on the first frame after the request ended.
    struct Wait {
        std::shared_ptr<WebRequest> request;
        bool await_ready() const noexcept { return request->isDone(); }
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    // Starts the transfer (once; later calls only wait for it).
    Wait SendWebRequest();

    const std::string& url() const { return address; }
    bool isDone() const { return outcome != Result::InProgress; }
    Result result() const { return outcome; }
    // What went wrong, in the transport's words ("Couldn't connect to server",
    // "HTTP/1.1 404 Not Found"); empty on success.
    const std::string& error() const { return errorText; }
    long responseCode() const { return status; }
    // The body as it arrived.
    const std::string& text() const { return body; }
    const std::string& data() const { return body; }
    // Hands the body over (the request keeps none of it).
    std::string TakeData() { return std::move(body); }
    // The decoded picture of a texture request that succeeded, else null.
    std::shared_ptr<Texture2D> texture() const { return picture; }

private:
    friend class WebClient;
    WebRequest(std::string url, Kind kind, const WebRequestLimits& limits);

    // Called by the client when libcurl reports the end of the transfer.
    void Finish(int curlCode);
    // The server answered (status, status line and body set): an error status
    // fails, a picture waits for decoding, the rest succeeds.
    void Answered();
    // Why a body over the limit failed.
    std::string TooLarge() const;
    // Turns the body into a picture (texture requests); the client spreads this over frames.
    void Decode();
    void Fail(Result r, std::string text);

    std::string address;
    Kind kind;
    WebRequestLimits limits;
    Result outcome = Result::InProgress;
    std::string errorText;
    long status = 0;
    std::string statusLine;
    std::string body;
    std::shared_ptr<Texture2D> picture;
    bool started = false;
    bool cutOff = false;
    bool awaitingDecode = false;
    void* handle = nullptr;  // the CURL easy handle while the transfer runs
    int fetch = 0;           // the page's number of the fetch while it runs (browser build)
    char curlError[256] = {};

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
};

}  // namespace engine
