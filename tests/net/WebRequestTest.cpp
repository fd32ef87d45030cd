/*
 * Checks web requests against a local test server, with the engine's loop stepped by hand so that
 * transfers advance frame by frame. The fixture resets the application around each test, and Fetch
 * sends a request and steps until it ends, after which result, text, error and texture are
 * examined. Further tests cover picture size checks, requests dropped or reset while running, and
 * coroutines waiting on a request. The last part swaps one function of the loaded libcurl table to
 * imitate older libraries, and has to put it back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Texture2D.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebClient.h"
#include "engine/net/WebRequest.h"
#include "../support/TestHttpServer.h"

namespace {

using engine::WebRequest;
using Result = engine::WebRequest::Result;

class WebRequestTest : public ::testing::Test {
protected:
    // Resetting on both sides keeps requests and objects of one test out of the next; a reset also
    // aborts requests that are still waiting.
    void SetUp() override { engine::Application::Reset(); }
    void TearDown() override { engine::Application::Reset(); }

    // Runs frames until the request ends (at most 20 s of wall time).
    static void Finish(WebRequest& r) {
        // Running out of time is not reported here: the request simply comes back with isDone()
        // false, so a caller that cares has to check it. The steady clock keeps the limit
        // independent of changes to the system time.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r.isDone() && std::chrono::steady_clock::now() < end) engine::Application::Step();
    }

    // The shared pointer held here keeps the request alive while frames run, since dropping the
    // last one would stop the transfer.
    static std::shared_ptr<WebRequest> Fetch(std::shared_ptr<WebRequest> r) {
        r->SendWebRequest();
        Finish(*r);
        return r;
    }

    TestHttpServer server;
};

TEST_F(WebRequestTest, TextArrivesWhole) {
    server.Serve("/list.txt", "a\nb\nc\n");
    auto r = Fetch(WebRequest::Get(server.Url("/list.txt")));
    EXPECT_EQ(r->result(), Result::Success);
    EXPECT_EQ(r->text(), "a\nb\nc\n");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->error(), "");
}

// The path takes three forms: the word "refused", a complete address with a colon in it, or a path
// on the test server.
struct Fault {
    const char* path;
    Result result;
    const char* error;  // part of the error text
};

class WebRequestFaultTest : public WebRequestTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(WebRequestFaultTest, FailsWithTheTransportsWordsAndKeepsNoBody) {
    const Fault& f = GetParam();
    engine::WebRequestLimits limits;
    // The short total time ends the stalled case after 1.5 seconds, well within the 20 seconds of
    // Finish. The byte limit 1u << 20 is 1048576, the number expected in the two "larger than the
    // limit" messages.
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 1500;
    limits.maxBytes = 1u << 20;
    std::string url = std::string(f.path) == "refused" ? TestHttpServer::RefusedUrl()
                      : std::string(f.path).find(':') != std::string::npos ? std::string(f.path)
                                                                           : server.Url(f.path);
    auto r = Fetch(WebRequest::Get(url, limits));
    // Finish may have given up on time, and the checks below mean something only for a request
    // that has ended.
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), f.result) << r->error();
    EXPECT_NE(r->error().find(f.error), std::string::npos) << r->error();
    // Even a failure that arrives with part of a body, such as a cut or oversized transfer, must
    // leave no text behind.
    EXPECT_TRUE(r->text().empty());
    EXPECT_EQ(engine::WebClient::ActiveCount(), 0);
}

// A complete answer with an error status counts as a protocol error, while a transfer that breaks,
// is refused or breaks a limit is a connection error. "onnect" matches the word with either a
// capital or a small first letter.
INSTANTIATE_TEST_SUITE_P(
    Faults, WebRequestFaultTest,
    ::testing::Values(Fault{"refused", Result::ConnectionError, "onnect"},
                      Fault{"/status/404", Result::ProtocolError, "HTTP/1.1 404 Not Found"},
                      Fault{"/status/500", Result::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
                      Fault{"/stall", Result::ConnectionError, "timed out"},
                      Fault{"/huge", Result::ConnectionError, "larger than the limit of 1048576 bytes"},
                      Fault{"/huge-chunked", Result::ConnectionError, "larger than the limit of 1048576 bytes"},
                      Fault{"/truncated", Result::ConnectionError, "transfer closed"},
                      Fault{"/to-file", Result::ConnectionError, "file"},
                      Fault{"/to-ftp", Result::ConnectionError, "ftp"},
                      Fault{"file:///etc/passwd", Result::ConnectionError, "only http and https"},
                      Fault{"ftp://127.0.0.1/x", Result::ConnectionError, "only http and https"},
                      Fault{"javascript:alert(1)", Result::ConnectionError, "only http and https"}));

TEST_F(WebRequestTest, PicturesDecodeAndKeepTheirBytes) {
    const std::string png = TestHttpServer::Png(6, 4, engine::Color(1, 0, 0, 1));
    server.Serve("/a.png", png);
    server.Serve("/b.jpg", TestHttpServer::Jpeg(8, 8, engine::Color(0, 0, 1, 1)));
    auto a = Fetch(WebRequest::GetTexture(server.Url("/a.png")));
    ASSERT_EQ(a->result(), Result::Success) << a->error();
    ASSERT_NE(a->texture(), nullptr);
    EXPECT_EQ(a->texture()->width(), 6);
    EXPECT_EQ(a->texture()->height(), 4);
    // Decoding must not replace the downloaded bytes: data() still gives the encoded PNG exactly
    // as it was served.
    EXPECT_EQ(a->data(), png);
    auto b = Fetch(WebRequest::GetTexture(server.Url("/b.jpg")));
    ASSERT_EQ(b->result(), Result::Success) << b->error();
    EXPECT_EQ(b->texture()->width(), 8);
}

TEST_F(WebRequestTest, APictureThatIsNotAPictureFailsToDecode) {
    server.Serve("/fake.png", "<html>not a picture</html>");
    auto r = Fetch(WebRequest::GetTexture(server.Url("/fake.png")));
    // The transfer itself succeeded, so the failure is reported as a processing error and not as a
    // connection or protocol one.
    EXPECT_EQ(r->result(), Result::DataProcessingError);
    EXPECT_EQ(r->texture(), nullptr);
    EXPECT_NE(r->error().find("could not be decoded"), std::string::npos);
}

TEST_F(WebRequestTest, APictureThatWouldUnpackTooLargeIsRefusedBeforeDecoding) {
    // A tiny PNG whose header claims 100000 pixels across.
    std::string png = TestHttpServer::Png(2, 2, engine::Color(1, 1, 1, 1));
    // A PNG's width is a big-endian number at offset 16, after the 8-byte signature and the 4-byte
    // length and type of the first chunk. 0x000186A0 is 100000. The explicit length 4 is needed
    // because the literal starts with a zero byte, at which a plain string would end.
    png.replace(16, 4, std::string("\x00\x01\x86\xA0", 4));
    server.Serve("/bomb.png", png);
    auto r = Fetch(WebRequest::GetTexture(server.Url("/bomb.png")));
    EXPECT_EQ(r->result(), Result::DataProcessingError);
    EXPECT_EQ(r->error(), "The picture is 100000 x 2, larger than 4096 x 4096");
    EXPECT_EQ(r->texture(), nullptr);
}

// Downloads and cached pictures go through the engine decoder's header check:
// the format from the first bytes, the size from the header, nothing decoded.
struct FitCase {
    const char* name;
    std::string bytes;
    int maxSide;
    const char* why;  // "" when the picture fits
};

// Rewrites the size in a baseline JPEG's frame header. After the two marker bytes come two of
// length and one of precision, so the height starts at offset 5 and the width at 7, high byte
// first: 5000 is 0x1388, stored as 0x13 and 0x88. Without the marker the picture is returned
// unchanged.
std::string WithJpegSize(std::string jpeg, int width, int height) {
    const std::size_t sof = jpeg.find("\xFF\xC0");
    if (sof == std::string::npos) return jpeg;
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

TEST(PictureFitsTest, OneHeaderCheckForEveryPicture) {
    const engine::Color white(1, 1, 1, 1);
    const std::string png = TestHttpServer::Png(200, 100, white);
    // Both the caller's limit and the fixed 4096 apply: a limit of 150 refuses 200 x 100, and a
    // limit of 10000 still refuses 5000 x 5000. Cutting the PNG to 20 bytes keeps its width but
    // loses its height.
    const std::vector<FitCase> cases = {
        {"png", png, 4096, ""},
        {"jpeg", TestHttpServer::Jpeg(8, 8, white), 4096, ""},
        {"over the caller's limit", png, 150, "The picture is 200 x 100, larger than 150 x 150"},
        {"jpeg claiming 5000", WithJpegSize(TestHttpServer::Jpeg(8, 8, white), 5000, 5000), 10000,
         "The picture is 5000 x 5000, larger than 4096 x 4096"},
        {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", 4096,
         "The picture could not be decoded (a GIF file; only PNG and JPEG pictures are read)"},
        {"png cut in its header", png.substr(0, 20), 4096,
         "The picture could not be decoded (truncated: the file ends inside the PNG header)"},
        {"empty", "", 4096, "The picture could not be decoded (empty file)"},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        // An empty expected reason means the picture must fit; in that case the reason must also
        // stay empty.
        EXPECT_EQ(WebRequest::PictureFits(c.bytes, c.maxSide, &why), *c.why == '\0');
        EXPECT_EQ(why, c.why);
    }
}

TEST_F(WebRequestTest, ManyRequestsRunAtOnceAndPicturesDecodeOnePerFrame) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 6; ++i) {
        // Each picture has its own width, 4 to 9, so the final loop can tell that every request
        // received its own picture.
        server.Serve("/p" + std::to_string(i) + ".png", TestHttpServer::Png(4 + i, 4, engine::Color(0, 1, 0, 1)));
        requests.push_back(WebRequest::GetTexture(server.Url("/p" + std::to_string(i) + ".png")));
        requests.back()->SendWebRequest();
    }
    // Counted before the first frame, so sending alone already makes a request active.
    EXPECT_EQ(engine::WebClient::ActiveCount(), 6);
    int previouslyDone = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::WebClient::ActiveCount() > 0 && std::chrono::steady_clock::now() < end) {
        engine::Application::Step();
        int done = 0;
        for (auto& r : requests) done += r->isDone();
        // Finished requests are counted after each frame, and the count may grow by at most one.
        // Two pictures completing in the same frame would fail here even if all the downloads had
        // arrived together.
        EXPECT_LE(done - previouslyDone, 1);
        previouslyDone = done;
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_EQ(requests[i]->result(), Result::Success) << requests[i]->error();
        EXPECT_EQ(requests[i]->texture()->width(), 4 + i);
    }
}

TEST_F(WebRequestTest, DroppingARunningRequestStopsItsTransfer) {
    {
        auto r = WebRequest::Get(server.Url("/stall"));
        r->SendWebRequest();
        // One frame is run first, so the request is dropped after the loop has already worked on
        // it.
        engine::Application::Step();
        EXPECT_EQ(engine::WebClient::ActiveCount(), 1);
    }
    EXPECT_EQ(engine::WebClient::ActiveCount(), 0);
    // Another frame after the drop exercises the loop with the request object gone.
    engine::Application::Step();
}

// Run alone, as ctest runs every test, the first requests find libcurl not yet
// open: they wait in the loop's network step while the loader opens it on a
// thread of its own, and the frame that asked goes on at once.
TEST_F(WebRequestTest, RequestsMadeBeforeTheNetworkLibraryIsOpenWaitForItInTheLoop) {
    // The library stays open for the rest of the process, so the waiting state can be seen only if
    // no earlier test has opened it.
    if (engine::CurlLibrary::Ready()) GTEST_SKIP() << "libcurl was opened by an earlier test of this process";
    server.Serve("/a.txt", "a");
    auto kept = WebRequest::Get(server.Url("/a.txt"));
    auto dropped = WebRequest::Get(server.Url("/stall"));
    kept->SendWebRequest();
    dropped->SendWebRequest();
    EXPECT_FALSE(engine::CurlLibrary::Ready());
    EXPECT_EQ(engine::WebClient::ActiveCount(), 2);
    // Releasing a request that is still waiting must take it out of the count at once, without a
    // frame in between, and leave the other one in place.
    dropped.reset();
    EXPECT_EQ(engine::WebClient::ActiveCount(), 1);
    Finish(*kept);
    EXPECT_EQ(kept->result(), Result::Success) << kept->error();
    EXPECT_EQ(kept->text(), "a");
    EXPECT_EQ(engine::WebClient::ActiveCount(), 0);
}

TEST_F(WebRequestTest, ARequestStillWaitingForTheNetworkLibraryIsAbortedByAReset) {
    if (engine::CurlLibrary::Ready()) GTEST_SKIP() << "libcurl was opened by an earlier test of this process";
    auto r = WebRequest::Get(server.Url("/a.txt"));
    r->SendWebRequest();
    // No frame has run since the request was sent, so it is the reset itself that must end it and
    // give it an error.
    engine::Application::Reset();
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(engine::WebClient::ActiveCount(), 0);
}

// A routine that downloads the list and notes what it got.
class Fetcher : public engine::Component {
public:
    std::string url;
    std::string got;
    bool finished = false;

    // The request is a local of the coroutine, so it lives as long as the suspended routine does;
    // destroying the routine releases the request and thereby stops the transfer.
    engine::Routine Run() {
        auto r = WebRequest::Get(url);
        co_await r->SendWebRequest();
        got = r->result() == Result::Success ? r->text() : "error: " + r->error();
        finished = true;
    }

protected:
    // The address is read when the routine starts. The tests set it after AddComponent and before
    // the first Step, so they rely on Start not running inside AddComponent.
    void Start() override { StartCoroutine(Run()); }
};

TEST_F(WebRequestTest, ARoutineResumesWhenItsRequestEnds) {
    server.Serve("/hello.txt", "hello");
    auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/hello.txt");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fetcher->finished && std::chrono::steady_clock::now() < end) engine::Application::Step();
    EXPECT_EQ(fetcher->got, "hello");
}

TEST_F(WebRequestTest, AnObjectDestroyedMidRequestTakesItsRoutineAndRequestAlong) {
    auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    fetcher->url = server.Url("/stall");
    engine::Application::Step();
    EXPECT_EQ(engine::WebClient::ActiveCount(), 1);
    engine::Object::Destroy(fetcher->gameObject());
    // The test never aborts the request itself: stepping after Destroy has to remove the object,
    // its routine and the request the routine held.
    for (int i = 0; i < 3; ++i) engine::Application::Step();
    EXPECT_EQ(engine::WebClient::ActiveCount(), 0);
}

}  // namespace

namespace {

// libcurl as a build older than 7.85 (or, with refuseMask, one that takes no
// protocol limit at all) would answer: the real library behind every other option.
decltype(&::curl_easy_setopt) realSetopt = nullptr;
// Shared by the whole process, so TearDown sets it back to false for the next test.
bool refuseMask = false;

// Has the same variadic signature as the real function, so it can take its place in the table.
// Variadic arguments cannot be passed on as they are, so the third one is read with its proper
// type first.
CURLcode OlderSetopt(CURL* easy, CURLoption option, ...) {
    va_list args;
    va_start(args, option);
    CURLcode code;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The bit-mask options are deprecated in newer libcurl headers, hence the silenced warning
    // around their names.
    const bool mask = option == CURLOPT_PROTOCOLS || option == CURLOPT_REDIR_PROTOCOLS;
#pragma GCC diagnostic pop
    if (option == CURLOPT_PROTOCOLS_STR || option == CURLOPT_REDIR_PROTOCOLS_STR || (mask && refuseMask)) {
        code = CURLE_UNKNOWN_OPTION;
    } else if (option < CURLOPTTYPE_OBJECTPOINT) {
        // libcurl encodes the argument's type in the option's number: below 10000 a long, as for
        // CURLOPT_TIMEOUT_MS, then object and function pointers, and from 30000 a curl_off_t.
        // Reading the wrong type would be undefined behaviour.
        code = realSetopt(easy, option, va_arg(args, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        code = realSetopt(easy, option, va_arg(args, void*));
    } else {
        code = realSetopt(easy, option, va_arg(args, curl_off_t));
    }
    va_end(args);
    return code;
}

class OlderCurlTest : public WebRequestTest {
protected:
    void SetUp() override {
        WebRequestTest::SetUp();
        // The library is opened as a request would open it, then its setopt is swapped.
        curl = const_cast<engine::CurlLibrary*>(engine::CurlLibrary::Get());
        ASSERT_NE(curl, nullptr);
        // The real function is saved before the swap, since OlderSetopt forwards to it and
        // TearDown restores it. The table is shared by the process, so a swap left in place would
        // reach later tests.
        realSetopt = curl->easy_setopt;
        curl->easy_setopt = OlderSetopt;
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp failed, in which case there is no table
        // to restore.
        if (curl) curl->easy_setopt = realSetopt;
        refuseMask = false;
        WebRequestTest::TearDown();
    }
    engine::CurlLibrary* curl = nullptr;
};

}  // namespace

// Without the protocol names the bit mask holds requests to the web: a redirect to a file is still refused.
TEST_F(OlderCurlTest, TheBitMaskKeepsRedirectsOnTheWeb) {
    server.Serve("/list.txt", "a\nb");
    auto ok = Fetch(WebRequest::Get(server.Url("/list.txt")));
    EXPECT_EQ(ok->result(), Result::Success) << ok->error();
    // libcurl's own default would follow this one.
    auto redirected = Fetch(WebRequest::Get(server.Url("/to-ftp")));
    EXPECT_EQ(redirected->result(), Result::ConnectionError);
    EXPECT_NE(redirected->error().find("ftp"), std::string::npos) << redirected->error();
    // A connection error to the FTP address would mention connecting; its absence shows that the
    // redirect was refused before any attempt.
    EXPECT_EQ(redirected->error().find("onnect"), std::string::npos) << redirected->error();
    EXPECT_TRUE(redirected->text().empty());
}

// A library that takes no protocol limit gets no request: nothing reaches the server.
TEST_F(OlderCurlTest, ALibraryThatCannotBeLimitedGetsNoRequest) {
    // Must be set before the request is sent, so that both the named protocols and the bit mask
    // are turned down.
    refuseMask = true;
    server.Serve("/list.txt", "a\nb");
    auto r = Fetch(WebRequest::Get(server.Url("/list.txt")));
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_NE(r->error().find("cannot be limited to http and https"), std::string::npos) << r->error();
    // The file is there to be fetched, so zero hits show that the request failed before it
    // contacted the server.
    EXPECT_EQ(server.Hits("/list.txt"), 0);
}
