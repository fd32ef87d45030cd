#pragma once

#include <memory>

namespace engine {

class WebRequest;

// The transfers of the run: libcurl's multi interface on a desktop, the page's
// fetch in a browser. Each frame the loop calls Poll, which moves every running
// transfer as far as it can without waiting, hands finished ones back to their
// requests and decodes at most one finished picture, so a burst of downloads is
// spread over frames. libcurl is opened on a thread of its own by the first
// request; requests made meanwhile wait in the list of Poll, never in a frame.
class WebClient {
public:
    // Adds the request's transfer; false (and the request failed) when libcurl refuses it.
    static bool Start(WebRequest& request);
    // Drops the request's transfer if it is still running (the request is going away).
    static void Stop(WebRequest& request);
    // One step of every transfer; never blocks.
    static void Poll();
    // Transfers still running.
    static int ActiveCount();
    // Blocks until every transfer asked for has ended, each within its own time
    // limits (the next Poll hands them back); for clocks that are not real time.
    static void WaitForTransfers();
    // Drops every transfer (between runs).
    static void Reset();
    // Holds a libcurl easy handle to http and https, also where a redirect
    // points, with whichever option the library knows (the protocol names from
    // 7.85 on, the bit mask before); false when it takes neither.
    static bool LimitToWeb(void* easyHandle);

private:
    // Hands the transfers that ended back to their requests.
    static void Collect();
    // Starts the requests that waited for libcurl once it is open (or fails them).
    static void StartWaiting();
    // Adds the transfer to libcurl's list; the library is open.
    static bool StartNow(WebRequest& request);
};

}  // namespace engine
