/*
 * Moves web requests through three lists: waiting for libcurl, running, and finished pictures
 * still to be decoded. Start puts a request in one of the first two or fails it, Poll advances the
 * lists once a frame, and Collect takes ended transfers out of running and passes the outcome to
 * their requests. The transfer code exists twice, over the page's fetch and over libcurl's multi
 * interface, with the lists shared by both. They hold plain pointers, so a request has to go
 * through Stop before it is destroyed.
 */
#include "engine/net/WebClient.h"

#ifndef __EMSCRIPTEN__
#include "engine/net/CurlLibrary.h"
#endif

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"

namespace engine {

namespace {

struct ClientState {
#ifndef __EMSCRIPTEN__
    CURLM* multi = nullptr;
#endif
    bool hooked = false;
    bool warned = false;
    std::vector<WebRequest*> running;
    // Asked for while libcurl was still being opened.
    std::vector<WebRequest*> waiting;
    // Finished picture requests whose bytes still wait to be decoded.
    std::deque<WebRequest*> toDecode;
};

ClientState& S() {
    static ClientState state;
    return state;
}

// The frame loop steps the transfers once the first request starts.
void Hook() {
    ClientState& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Application::SetNetworkPhase(WebClient::Poll);
    Application::SetNetworkWait(WebClient::WaitForTransfers);
    Application::AddResetHook(WebClient::Reset);
}

void Forget(std::vector<WebRequest*>& list, WebRequest* r) { list.erase(std::remove(list.begin(), list.end(), r), list.end()); }

}  // namespace

// A picture still counts after its download, until Poll takes it out to decode: 1 waiting, 2
// running and 1 to decode give 4.
int WebClient::ActiveCount() { return static_cast<int>(S().waiting.size() + S().running.size() + S().toDecode.size()); }

void WebClient::Reset() {
    ClientState& s = S();
    // The list is emptied before the first Fail, so the loop walks a separate copy that no change
    // to waiting can disturb.
    for (WebRequest* r : std::exchange(s.waiting, {})) r->Fail(WebRequest::Result::ConnectionError, "Request aborted");
    while (!s.running.empty()) {
        WebRequest* r = s.running.back();
        // Stop releases the transfer and takes the request out of running, which is what makes
        // this loop end.
        Stop(*r);
        r->Fail(WebRequest::Result::ConnectionError, "Request aborted");
    }
    while (!s.toDecode.empty()) {
        WebRequest* r = s.toDecode.front();
        s.toDecode.pop_front();
        r->Fail(WebRequest::Result::ConnectionError, "Request aborted");
    }
}

void WebClient::Poll() {
    ClientState& s = S();
    if (!s.waiting.empty()) StartWaiting();
    if (!s.running.empty()) Collect();
    // Decoding a large picture takes a few milliseconds: one per frame keeps frames even.
    if (!s.toDecode.empty()) {
        // Collect may have queued this picture a moment ago: with the queue empty before, one that
        // finishes alone is decoded in the same step, while three finishing together take three
        // Polls.
        WebRequest* r = s.toDecode.front();
        s.toDecode.pop_front();
        r->Decode();
    }
}

#ifdef __EMSCRIPTEN__
// The page's fetch (web/fetch.js) carries the transfers; the loop collects what ended.
extern "C" {
int pq_fetch_start(const char* url, long connectMs, long totalMs, std::size_t maxBytes);
int pq_fetch_state(int id);
int pq_fetch_status(int id);
std::size_t pq_fetch_size(int id);
void pq_fetch_body(int id, char* into, std::size_t capacity);
void pq_fetch_text(int id, char* into, int size);
void pq_fetch_drop(int id);
}

namespace {
enum FetchState { fetchRunning = 0, fetchAnswered = 1, fetchFailed = 2, fetchCutOff = 3 };
}

// Fetch is always there: nothing waits.
void WebClient::StartWaiting() {}

// A page's clock is real time; a page must not block.
void WebClient::WaitForTransfers() {}

bool WebClient::Start(WebRequest& r) {
    Hook();
    r.fetch = pq_fetch_start(r.address.c_str(), r.limits.connectTimeoutMs, r.limits.totalTimeoutMs, r.limits.maxBytes);
    S().running.push_back(&r);
    return true;
}

void WebClient::Stop(WebRequest& r) {
    ClientState& s = S();
    if (r.fetch) {
        pq_fetch_drop(r.fetch);
        r.fetch = 0;
    }
    Forget(s.running, &r);
    s.toDecode.erase(std::remove(s.toDecode.begin(), s.toDecode.end(), &r), s.toDecode.end());
}

void WebClient::Collect() {
    ClientState& s = S();
    // A copy, because Forget below erases from s.running while the loop goes on.
    const std::vector<WebRequest*> running = s.running;
    for (WebRequest* r : running) {
        const int state = pq_fetch_state(r->fetch);
        if (state == fetchRunning) continue;
        char text[256] = {};
        pq_fetch_text(r->fetch, text, sizeof text);
        r->status = pq_fetch_status(r->fetch);
        if (state == fetchAnswered) {
            // The buffer gets its final length first, since pq_fetch_body receives only a pointer
            // and a capacity. With the default limit of 4 MiB, a reported size of 5 MiB gives a 4
            // MiB body.
            r->body.resize(std::min(pq_fetch_size(r->fetch), r->limits.maxBytes));
            pq_fetch_body(r->fetch, r->body.data(), r->body.size());
            r->statusLine = text;
        }
        // Text, status and body are copied out by now. The number is cleared before the request
        // hears of the end, so a Stop from then on finds nothing to drop.
        pq_fetch_drop(r->fetch);
        r->fetch = 0;
        Forget(s.running, r);
        if (state == fetchAnswered) {
            r->Answered();
        } else {
            r->Fail(WebRequest::Result::ConnectionError, state == fetchCutOff ? r->TooLarge() : std::string(text));
        }
        if (r->awaitingDecode) s.toDecode.push_back(r);
    }
}
#else
namespace {

// Made on first use and kept for later requests. Null when the library is missing or multi_init
// fails, which StartNow turns into a failed request; a missing library is logged only once.
CURLM* Multi() {
    ClientState& s = S();
    if (!s.multi) {
        std::string why;
        const CurlLibrary* curl = CurlLibrary::Get(&why);
        if (!curl) {
            if (!s.warned) Log::Warning(why);
            s.warned = true;
            return nullptr;
        }
        s.multi = curl->multi_init();
        Hook();
    }
    return s.multi;
}

}  // namespace

// For a queued request, true means only that it was accepted: if libcurl turns out to be missing,
// StartNow fails it on a later Poll.
bool WebClient::Start(WebRequest& r) {
    if (CurlLibrary::Ready()) return StartNow(r);
    Hook();
    S().waiting.push_back(&r);
    return true;
}

void WebClient::StartWaiting() {
    // The loader takes some 15 ms for libcurl and its libraries: begun from the
    // next frame's network step, not while the frame that asked is being drawn,
    // and the frames go on meanwhile.
    if (!CurlLibrary::Ready()) {
        CurlLibrary::OpenInBackground();
        return;
    }
    for (WebRequest* r : std::exchange(S().waiting, {})) StartNow(*r);
}

bool WebClient::LimitToWeb(void* handle) {
    CURL* easy = static_cast<CURL*>(handle);
    // Both options must be taken, one for the first address and one for redirects; if either is
    // refused, the mask is tried for both.
    if (Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK)
        return true;
    // A libcurl older than 7.85 knows only the bit mask.
    const long web = CURLPROTO_HTTP | CURLPROTO_HTTPS;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return Curl().easy_setopt(easy, CURLOPT_PROTOCOLS, web) == CURLE_OK &&
           Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, web) == CURLE_OK;
#pragma GCC diagnostic pop
}

bool WebClient::StartNow(WebRequest& r) {
    CURLM* multi = Multi();
    // Curl() dereferences what Get returns, so it may be called only after Multi() has given a
    // handle.
    CURL* easy = multi ? Curl().easy_init() : nullptr;
    if (!easy) {
        r.Fail(WebRequest::Result::ConnectionError, "The network library could not start a request");
        return false;
    }
    Curl().easy_setopt(easy, CURLOPT_URL, r.address.c_str());
    // libcurl keeps this pointer and the error buffer's as they are: Collect gets the request back
    // from CURLOPT_PRIVATE, and curlError is written during the transfer. The request must
    // therefore stay alive and in place until its easy handle is cleaned up.
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, &r);
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, r.curlError);
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Only web addresses, also where a redirect points: never file:, ftp: or the
    // like. A libcurl that cannot be held to that gets no request at all.
    if (!LimitToWeb(easy)) {
        Curl().easy_cleanup(easy);
        r.Fail(WebRequest::Result::ConnectionError,
               "Request refused: the network library cannot be limited to http and https");
        return false;
    }
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // easy_setopt is variadic and widens nothing by itself, so the int has to become the long that
    // libcurl reads.
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(r.limits.maxRedirects));
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, r.limits.connectTimeoutMs);
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.limits.totalTimeoutMs);
    // A declared length over the limit fails before any byte; the write callback catches the rest.
    Curl().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.limits.maxBytes));
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, WebRequest::OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &r);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, WebRequest::OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &r);
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, "PictureQuiz");
    if (Curl().multi_add_handle(multi, easy) != CURLM_OK) {
        Curl().easy_cleanup(easy);
        r.Fail(WebRequest::Result::ConnectionError, "The network library could not start a request");
        return false;
    }
    // Set only once the handle is in the multi list, because Stop takes a non-null handle as one
    // it must remove from there.
    r.handle = easy;
    S().running.push_back(&r);
    return true;
}

void WebClient::Stop(WebRequest& r) {
    ClientState& s = S();
    Forget(s.waiting, &r);
    if (r.handle) {
        Curl().multi_remove_handle(s.multi, static_cast<CURL*>(r.handle));
        Curl().easy_cleanup(static_cast<CURL*>(r.handle));
        r.handle = nullptr;
    }
    Forget(s.running, &r);
    s.toDecode.erase(std::remove(s.toDecode.begin(), s.toDecode.end(), &r), s.toDecode.end());
}

void WebClient::WaitForTransfers() {
    ClientState& s = S();
    if (!s.waiting.empty()) {
        // Waits for the library's open, then starts what waited for it.
        CurlLibrary::Get();
        StartWaiting();
    }
    if (s.running.empty() || !s.multi) return;
    for (;;) {
        int still = 0;
        if (Curl().multi_perform(s.multi, &still) != CURLM_OK || still == 0) return;
        // Sleeps until a transfer has something to do, at most 100 ms, then performs again. Ended
        // transfers keep their messages in the multi handle for Collect.
        Curl().multi_poll(s.multi, nullptr, 0, 100, nullptr);
    }
}

void WebClient::Collect() {
    ClientState& s = S();
    int still = 0;
    if (Curl().multi_perform(s.multi, &still) != CURLM_OK) Log::Warning("Network step failed");
    int left = 0;
    while (CURLMsg* msg = Curl().multi_info_read(s.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Copied out now, because msg is no longer valid once the handle is removed.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        WebRequest* r = nullptr;
        Curl().easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&r));
        long status = 0;
        Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        Curl().multi_remove_handle(s.multi, easy);
        Curl().easy_cleanup(easy);
        if (!r) continue;
        // The easy handle is already freed; clearing the pointer before Finish keeps a later Stop
        // from freeing it again.
        r->handle = nullptr;
        r->status = status;
        Forget(s.running, r);
        r->Finish(code);
        if (r->awaitingDecode) s.toDecode.push_back(r);
    }
}
#endif

}  // namespace engine
