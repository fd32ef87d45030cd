#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/Texture2D.h"

// A real HTTP server on 127.0.0.1 at a port the system picks, for tests of the
// network code. It serves files set by the test and a fixed set of faults:
//   /refused        (see RefusedUrl: a port nobody listens on)
//   /status/404, /status/500
//   /stall          accepts, then sends nothing until the server stops
//   /huge           100 MB with its length declared
//   /huge-chunked   100 MB without a declared length
//   /truncated      declares 1000 bytes, sends 500 and hangs up
//   /to-file        redirects to file:///etc/passwd
//   /to-ftp         redirects to an ftp:// address on this machine
//   /slow/<name>    a served file in 1 KiB pieces, delayMs apart
class TestHttpServer {
public:
    // threads: how many connections are served at once (0: httplib's default, a
    // few); more also lets that many wait to be accepted, where httplib keeps five.
    explicit TestHttpServer(int threads = 0) {
        if (threads > 0) {
            server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
            server.set_socket_options([this](int sock) {
                httplib::default_socket_options(sock);
                listening = sock;
            });
        }
        server.Get("/status/404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("missing", "text/plain");
        });
        server.Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.set_content("late", "text/plain");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(hugeSize, "application/octet-stream",
                                     [](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return WriteZeros(offset, length, sink);
                                     });
        });
        server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= hugeSize) {
                    sink.done();
                    return true;
                }
                return WriteZeros(offset, 64 * 1024, sink);
            });
        });
        server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0) return false;
                std::string half(500, 'x');
                sink.write(half.data(), half.size());
                return true;
            });
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:9/x");
        });
        server.Get("/slow/(.+)", [this](const httplib::Request& req, httplib::Response& res) {
            std::string body = Body("/" + req.matches[1].str());
            res.set_content_provider(body.size(), "application/octet-stream",
                                     [this, body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
                                         if (stopping) return false;
                                         size_t n = std::min<size_t>(std::min<size_t>(length, 1024), body.size() - offset);
                                         sink.write(body.data() + offset, n);
                                         return true;
                                     });
        });
        server.Get("/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(filesMutex);
            const int hit = hits[req.path]++;
            if (auto seq = sequences.find(req.path); seq != sequences.end()) {
                const auto& bodies = seq->second;
                res.set_content(bodies[std::min<size_t>(hit, bodies.size() - 1)], "application/octet-stream");
                return;
            }
            auto it = files.find(req.path);
            if (it == files.end()) {
                res.status = 404;
                return;
            }
            res.set_content(it->second, "application/octet-stream");
        });
        // One request per connection, so stopping never waits for an idle keep-alive.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        // Listening again only changes how many connections may wait.
        if (threads > 0 && listening >= 0) ::listen(listening, threads);
        thread = std::thread([this] { server.listen_after_bind(); });
        // Stopping a server whose loop has not begun would leave the loop running for ever.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~TestHttpServer() {
        stopping = true;
        server.stop();
        if (thread.joinable()) thread.join();
    }

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    // An address where nothing listens: a port the system handed out and took back.
    static std::string RefusedUrl() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/refused";
    }

    void Serve(const std::string& path, std::string body) {
        std::lock_guard<std::mutex> lock(filesMutex);
        files[path] = std::move(body);
    }
    // Answers the n-th request for path with bodies[n] (the last one from then on).
    void ServeSequence(const std::string& path, std::vector<std::string> bodies) {
        std::lock_guard<std::mutex> lock(filesMutex);
        sequences[path] = std::move(bodies);
    }
    // How often path was asked for.
    int Hits(const std::string& path) {
        std::lock_guard<std::mutex> lock(filesMutex);
        return hits[path];
    }
    std::string Body(const std::string& path) {
        std::lock_guard<std::mutex> lock(filesMutex);
        auto it = files.find(path);
        return it == files.end() ? std::string() : it->second;
    }

    // A PNG of the given size and colour, made by the engine's encoder.
    static std::string Png(int width, int height, engine::Color color) {
        engine::Texture2D t(width, height);
        t.Fill(color);
        std::vector<uint8_t> bytes = t.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }
    static std::string Jpeg(int width, int height, engine::Color color) {
        engine::Texture2D t(width, height);
        t.Fill(color);
        std::vector<uint8_t> bytes = t.EncodeToJPG();
        return std::string(bytes.begin(), bytes.end());
    }

    std::atomic<int> delayMs{20};
    int listening = -1;
    static constexpr size_t hugeSize = 100u << 20;

private:
    static bool WriteZeros(size_t offset, size_t length, httplib::DataSink& sink) {
        static const std::string zeros(64 * 1024, '\0');
        size_t n = std::min({length, zeros.size(), hugeSize - offset});
        return sink.write(zeros.data(), n);
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::mutex filesMutex;
    std::map<std::string, std::string> files;
    std::map<std::string, std::vector<std::string>> sequences;
    std::map<std::string, int> hits;
};
