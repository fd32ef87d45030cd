/*
 * Carries one request from its address check to a final outcome. SendWebRequest hands it to the
 * client, the callbacks gather status line and body during the transfer, and Finish or Answered
 * judges the end. Text succeeds there, while a picture stays in progress until the client calls
 * Decode. Leaving InProgress is what wakes a waiting routine, so the outcome is set after the
 * picture is in place.
 */
#include "engine/net/WebRequest.h"

#ifndef __EMSCRIPTEN__
#include "engine/net/CurlLibrary.h"
#endif
#include <algorithm>
#include <optional>

#include "engine/gfx/ImageDecoder.h"

#include "engine/gfx/Texture2D.h"
#include "engine/net/WebClient.h"

namespace engine {

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// "HTTP/2 404 \r\n" becomes "HTTP/2 404"; the space goes too, as HTTP/2 has no reason phrase after
// the code.
std::string TrimLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestLimits& limits) {
    // The constructor is private, which rules out make_shared; shared ownership is required
    // because SendWebRequest calls shared_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest(url, Kind::Text, limits));
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(const std::string& url, const WebRequestLimits& limits) {
    return std::shared_ptr<WebRequest>(new WebRequest(url, Kind::Texture, limits));
}

WebRequest::WebRequest(std::string url, Kind k, const WebRequestLimits& l)
    : address(std::move(url)), kind(k), limits(l) {}

// The client's lists and libcurl hold raw pointers to this object, so they must let go before it
// is gone.
WebRequest::~WebRequest() { WebClient::Stop(*this); }

void WebRequest::Wait::await_suspend(Routine::Handle h) {
    // The condition captures its own shared pointer, which keeps the request alive until the wait
    // ends.
    detail::SetWait(h, detail::WaitKind::Condition, 0, [r = request] { return r->isDone(); });
}

WebRequest::Wait WebRequest::SendWebRequest() {
    // The routine holds the request through its wait, so a caller may drop its own copy.
    std::shared_ptr<WebRequest> self = shared_from_this();
    if (started) return Wait{self};
    started = true;
    if (!StartsWithNoCase(address, "http://") && !StartsWithNoCase(address, "https://")) {
        // The outcome is set at once, so the returned Wait is already ready and the routine does
        // not suspend.
        Fail(Result::ConnectionError, "Address refused: only http and https are requested");
        return Wait{self};
    }
    // The result can be ignored: when Start returns false it has already failed the request.
    WebClient::Start(*this);
    return Wait{self};
}

// Drops partial data and gives its memory back, so text() is empty after a failure. The status is
// kept, and responseCode() still tells a 404.
void WebRequest::Fail(Result r, std::string text) {
    outcome = r;
    errorText = std::move(text);
    body.clear();
    body.shrink_to_fit();
    picture.reset();
}

std::string WebRequest::TooLarge() const {
    return "Response larger than the limit of " + std::to_string(limits.maxBytes) + " bytes";
}

#ifndef __EMSCRIPTEN__
void WebRequest::Finish(int curlCode) {
    const auto code = static_cast<CURLcode>(curlCode);
    // Checked first, because a transfer stopped by OnBody ends with a write error whose own
    // message would hide the size limit.
    if (cutOff || code == CURLE_FILESIZE_EXCEEDED) {
        Fail(Result::ConnectionError, TooLarge());
        return;
    }
    if (code != CURLE_OK) {
        // The buffer holds the more specific message when libcurl wrote one; the generic text for
        // the code stands in otherwise.
        Fail(Result::ConnectionError, curlError[0] ? std::string(curlError) : std::string(Curl().easy_strerror(code)));
        return;
    }
    Answered();
}
#endif

void WebRequest::Answered() {
    if (status >= 400) {
        // Without a status line, a 404 reads "HTTP error 404".
        Fail(Result::ProtocolError, statusLine.empty() ? "HTTP error " + std::to_string(status) : statusLine);
        return;
    }
    if (kind == Kind::Texture) {
        // The outcome stays InProgress, so the routine keeps waiting until Decode has run.
        awaitingDecode = true;
        return;
    }
    outcome = Result::Success;
}

bool WebRequest::PictureFits(std::span<const uint8_t> bytes, int maxSide, std::string* why) {
    std::string reason;
    std::optional<ImageHeader> header = ImageDecoder::ReadAnySize(bytes, &reason);
    if (!header) {
        if (why) *why = "The picture could not be decoded (" + reason + ")";
        return false;
    }
    // The stricter of the two limits applies to each side alone: at 4096, 4096 x 4096 passes and
    // 4097 x 10 does not.
    const int side = std::min(maxSide, ImageDecoder::maxSide);
    if (header->width > side || header->height > side) {
        if (why)
            *why = "The picture is " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                   ", larger than " + std::to_string(side) + " x " + std::to_string(side);
        return false;
    }
    return true;
}

bool WebRequest::PictureFits(const std::string& bytes, int maxSide, std::string* why) {
    return PictureFits(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), maxSide,
                       why);
}

void WebRequest::Decode() {
    awaitingDecode = false;
    std::string why;
    // Reads just the header, so an oversized picture is refused before memory for its pixels is
    // needed.
    if (!PictureFits(body, limits.maxPictureSide, &why)) {
        Fail(Result::DataProcessingError, why);
        return;
    }
    auto texture = std::make_shared<Texture2D>();
    if (!texture->LoadImage(body, &why)) {
        Fail(Result::DataProcessingError, "The picture could not be decoded (" + why + ")");
        return;
    }
    texture->name = address;
    picture = std::move(texture);
    outcome = Result::Success;
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const std::size_t n = size * count;
    // A body of exactly maxBytes is accepted: with 4194304 allowed and 4194000 held, 304 more
    // bytes fit and 305 abort.
    if (r->body.size() + n > r->limits.maxBytes) {
        // Returning less than was offered makes libcurl abort the transfer.
        r->cutOff = true;
        return 0;
    }
    r->body.append(data, n);
    return n;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const std::size_t n = size * count;
    // libcurl's header data has no terminating zero, so the length must be given.
    std::string line(data, n);
    // Each response of a redirect chain starts with its status line; the last one counts.
    if (line.rfind("HTTP/", 0) == 0) r->statusLine = TrimLineEnd(std::move(line));
    // Returning another count would make libcurl abort the transfer.
    return n;
}

}  // namespace engine
