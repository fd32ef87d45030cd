#include "engine/io/Resources.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <map>
#include <thread>
#include <type_traits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerGroup.h"
#include "engine/gfx/Font.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Pictures are the big resources: the cache only watches them (a picture lives
// while something shows it) and keeps the few loaded last, so a scene that is
// built again, or the next task's picture loaded ahead, costs no second decode.
// Sounds and fonts are small names of files and stay.
template <class T>
constexpr bool watched = std::is_same_v<T, Texture2D> || std::is_same_v<T, Sprite>;

template <class T>
using Slot = std::conditional_t<watched<T>, std::weak_ptr<T>, std::shared_ptr<T>>;

template <class T>
std::map<std::string, Slot<T>>& Cache() {
    static std::map<std::string, Slot<T>> cache;
    return cache;
}

constexpr std::size_t recentCount = 2;

std::deque<std::shared_ptr<const void>>& Recent() {
    static std::deque<std::shared_ptr<const void>> recent;
    return recent;
}

void KeepRecent(std::shared_ptr<const void> resource) {
    auto& recent = Recent();
    std::erase(recent, resource);
    recent.push_front(std::move(resource));
    if (recent.size() > recentCount) recent.pop_back();
}

// The cache key: the root and the normalised path, so a changed root never
// returns a file from the old one.
std::string KeyFor(const std::string& normalized) { return Paths::resourcesPath() + "|" + normalized; }

// variant tells apart several resources made from one file (a thumbnail's size);
// recent says whether the resource counts among the few kept after their last use.
template <class T, class Load>
std::shared_ptr<T> Cached(std::string_view path, Load load, const std::string& variant = {}, bool recent = true) {
    std::string normalized = Resources::Normalize(path);
    if (normalized.empty()) return nullptr;
    std::string key = KeyFor(normalized) + variant;
    auto& cache = Cache<T>();
    auto it = cache.find(key);
    if (it != cache.end()) {
        std::shared_ptr<T> held;
        if constexpr (watched<T>) {
            held = it->second.lock();
            if (held && recent) KeepRecent(held);
        } else {
            held = it->second;
        }
        if (held) return held;
        cache.erase(it);
    }
    std::shared_ptr<T> loaded = load(normalized);
    // Misses are not remembered: a file written later (a downloaded picture) is found then.
    if (!loaded) return loaded;
    if constexpr (watched<T>) {
        if (recent) KeepRecent(loaded);
        // Entries of pictures that went are dropped now and then, so the map stays small.
        if (cache.size() > 64) std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    }
    cache.emplace(key, loaded);
    return loaded;
}

}  // namespace

std::string Resources::Normalize(std::string_view path) {
    std::string out;
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
            part.clear();
            return true;
        }
        if (part == "..") return false;
        if (!out.empty()) out += '/';
        out += part;
        part.clear();
        return true;
    };
    for (char c : path) {
        if (c == '/' || c == '\\') {
            if (!flush()) return {};
        } else {
            part += c;
        }
    }
    if (!flush()) return {};
    return out;
}

std::string Resources::FindFile(std::string_view path, std::initializer_list<const char*> extensions) {
    std::string normalized = Normalize(path);
    if (normalized.empty()) return {};
    std::string base = Paths::Join(Paths::resourcesPath(), normalized);
    std::error_code ec;
    for (const char* ext : extensions) {
        std::string candidate = base + ext;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

namespace {
// The picture file at a normalised path read and decoded by decode(texture, bytes, why);
// null when there is none, null with the warning to give in failure when it cannot be
// read (kept for the caller, so pictures decoded on other threads log on this one).
template <class Decode>
std::shared_ptr<Texture2D> ReadPicture(const std::string& normalized, Decode decode, std::string& failure) {
    std::string file = Resources::FindFile(normalized, {".png", ".jpg", ".jpeg"});
    if (file.empty()) return nullptr;
    std::string bytes;
    std::string why;
    auto texture = std::make_shared<Texture2D>();
    if (!AtomicFile::Read(file, bytes, &why, FileLimits::picture) || !decode(*texture, bytes, why)) {
        failure = "Unreadable picture: " + file + ": " + why;
        return nullptr;
    }
    texture->name = fs::path(normalized).filename().string();
    return texture;
}

// ReadPicture with its warning given at once.
template <class Decode>
std::shared_ptr<Texture2D> ReadPicture(const std::string& normalized, Decode decode) {
    std::string failure;
    auto texture = ReadPicture(normalized, decode, failure);
    if (!failure.empty()) Log::Warning(failure);
    return texture;
}

bool DecodeWhole(Texture2D& texture, const std::string& bytes, std::string& why) {
    return texture.LoadImage(bytes, &why);
}
}  // namespace

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
    return Cached<Texture2D>(path, [](const std::string& normalized) { return ReadPicture(normalized, DecodeWhole); });
}

struct Resources::Batch::Work {
    std::vector<std::string> normalized;
    std::vector<std::shared_ptr<Texture2D>> out;
    std::vector<std::string> failures;
    // Indices of the pictures not in the cache when the batch began.
    std::vector<std::size_t> wanted;
    std::atomic<std::size_t> next{0};
    WorkerGroup workers;

    void Decode(std::size_t i) { out[i] = ReadPicture(normalized[i], DecodeWhole, failures[i]); }
    void DecodeWhileAny() {
        for (std::size_t k = next++; k < wanted.size(); k = next++) Decode(wanted[k]);
    }
    void Join() { workers.Join(); }
};

Resources::Batch::Batch(std::unique_ptr<Work> work) : work(std::move(work)) {}
Resources::Batch::Batch(Batch&&) noexcept = default;
Resources::Batch& Resources::Batch::operator=(Batch&&) noexcept = default;

Resources::Batch::~Batch() {
    if (work) work->Join();
}

bool Resources::Batch::Ready() const { return !work || work->workers.Finished(); }

bool Resources::Batch::DecodeNext() {
    if (!work) return false;
    const std::size_t k = work->next++;
    if (k >= work->wanted.size()) return false;
    work->Decode(work->wanted[k]);
    return true;
}

Resources::Batch Resources::DecodeAhead(const std::vector<std::string>& paths) {
    auto work = std::make_unique<Batch::Work>();
    Batch::Work& w = *work;
    w.normalized.resize(paths.size());
    w.out.resize(paths.size());
    w.failures.resize(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        w.normalized[i] = Normalize(paths[i]);
        // Pictures loaded already are only looked up.
        w.out[i] = Cached<Texture2D>(w.normalized[i], [](const std::string&) { return nullptr; });
        if (!w.out[i] && !w.normalized[i].empty()) w.wanted.push_back(i);
    }
#ifndef __EMSCRIPTEN__
    // As many workers as cores (a long list does not start a thread per picture),
    // each taking the next picture no one has begun.
    const std::size_t count = std::min<std::size_t>(w.wanted.size(), std::max(1u, std::thread::hardware_concurrency()));
    w.workers.Start(static_cast<int>(count), [&w](int) { w.DecodeWhileAny(); });
#endif
    return Batch(std::move(work));
}

std::vector<std::shared_ptr<Texture2D>> Resources::Batch::Take() {
    if (!work) return {};
    Work& w = *work;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: the ones not decoded yet, one after another, now.
    w.DecodeWhileAny();
#endif
    w.Join();
    // The cache is filled and failures are told on this thread. A path given twice
    // was decoded twice; the first copy is the one cached and returned for both.
    std::vector<std::shared_ptr<Texture2D>> out = std::move(w.out);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!w.failures[i].empty()) Log::Warning(w.failures[i]);
        if (auto decoded = std::move(out[i]))
            out[i] = Cached<Texture2D>(w.normalized[i], [&](const std::string&) { return decoded; });
    }
    work.reset();
    return out;
}

std::vector<std::shared_ptr<Texture2D>> Resources::LoadTextures(const std::vector<std::string>& paths) {
    return DecodeAhead(paths).Take();
}

std::shared_ptr<Sprite> Resources::LoadThumbnail(std::string_view path, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    const std::string size = "@" + std::to_string(width) + "x" + std::to_string(height);
    return Cached<Sprite>(
        path,
        [width, height](const std::string& normalized) -> std::shared_ptr<Sprite> {
            auto texture = ReadPicture(normalized, [&](Texture2D& t, const std::string& bytes, std::string& why) {
                auto data = std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
                return t.LoadThumbnail(data, width, height, &why);
            });
            return texture ? Sprite::Create(texture) : nullptr;
        },
        size, false);
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    return Cached<Sprite>(path, [](const std::string& normalized) -> std::shared_ptr<Sprite> {
        auto texture = LoadTexture(normalized);
        return texture ? Sprite::Create(texture) : nullptr;
    });
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
    return Cached<AudioClip>(path, [](const std::string& normalized) -> std::shared_ptr<AudioClip> {
        std::string file = FindFile(normalized, {".wav", ".ogg", ".mp3"});
        if (file.empty()) return nullptr;
        return std::make_shared<AudioClip>(AudioClip{fs::path(normalized).filename().string(), file});
    });
}

std::shared_ptr<Font> Resources::LoadFont(std::string_view path) {
    return Cached<Font>(path, [](const std::string& normalized) -> std::shared_ptr<Font> {
        std::string file = FindFile(normalized, {".ttf", ".otf"});
        if (file.empty()) return nullptr;
        return std::make_shared<Font>(Font{fs::path(normalized).filename().string(), file});
    });
}

void Resources::Clear() {
    Recent().clear();
    Cache<Texture2D>().clear();
    Cache<Sprite>().clear();
    Cache<AudioClip>().clear();
    Cache<Font>().clear();
}

}  // namespace engine
