#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>

#include "engine/gfx/ImageDecoder.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/AtomicFile.h"

namespace fs = std::filesystem;

namespace {

// Every picture of the sample build, as the bytes a level or the browser reads.
const std::vector<std::string>& SamplePngs() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(std::string(PQ_ASSETS_DIR) + "/Resources"))
            if (entry.path().extension() == ".png") {
                std::string bytes;
                engine::AtomicFile::Read(entry.path().string(), bytes);
                out.push_back(std::move(bytes));
            }
        return out;
    }();
    return files;
}

// The same pictures as JPEG files, the form downloaded promotion pictures take.
const std::vector<std::string>& SampleJpegs() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        for (const auto& png : SamplePngs()) {
            engine::Texture2D picture;
            picture.LoadImage(png);
            auto jpeg = picture.EncodeToJPG(90);
            out.emplace_back(jpeg.begin(), jpeg.end());
        }
        return out;
    }();
    return files;
}

// What the game did before: stb's decoder, then a copy to put the bottom row first.
void StbDecode(const std::string& bytes) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &n, 4);
    if (!data) std::abort();
    std::vector<engine::Color32> rows(static_cast<size_t>(w) * h);
    const auto* src = reinterpret_cast<const engine::Color32*>(data);
    for (int y = 0; y < h; ++y)
        std::copy_n(src + static_cast<size_t>(h - 1 - y) * w, w, rows.begin() + static_cast<size_t>(y) * w);
    benchmark::DoNotOptimize(rows.data());
    stbi_image_free(data);
}

// Both decoders in turns in one loop, so they see the same machine; the
// benchmark's own time is ours.
void DecodeAll(benchmark::State& state, const std::vector<std::string>& files) {
    using Clock = std::chrono::steady_clock;
    double oursSeconds = 0, stbSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (const auto& bytes : files) {
            engine::Texture2D texture;
            if (!texture.LoadImage(bytes)) std::abort();
            benchmark::DoNotOptimize(texture.Data());
        }
        auto t1 = Clock::now();
        for (const auto& bytes : files) StbDecode(bytes);
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        stbSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = oursSeconds / n * 1e3;
    state.counters["stb_ms"] = stbSeconds / n * 1e3;
    state.counters["ratio"] = stbSeconds > 0 ? oursSeconds / stbSeconds : 0;
    state.counters["pictures"] = static_cast<double>(files.size());
}

// The header check, the engine's PNG reader and the rows written in place, against stb and a flip;
// "ratio" is ours over stb's and must stay at or below 1.
void BM_DecodeSamplePngs(benchmark::State& state) { DecodeAll(state, SamplePngs()); }
void BM_DecodeSampleJpegs(benchmark::State& state) { DecodeAll(state, SampleJpegs()); }

// The pictures the main menu waits for at start-up, each decoded alone, by the
// engine (its own PNG reader) and by libpng alone in turns; "ratio" is the
// engine's time over libpng's.
const char* const menuPictures[] = {"Characters/menuman.png", "UI/coin.png", "UI/default_picture.png", "english.png",
                                    "russian.png"};

void BM_DecodeMenuPicture(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const char* name = menuPictures[state.range(0)];
    std::string text;
    if (!engine::AtomicFile::Read(std::string(PQ_ASSETS_DIR) + "/Resources/" + name, text)) std::abort();
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    state.SetLabel(name);
    double oursSeconds = 0, libpngSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            engine::Texture2D texture;
            if (!texture.LoadImage(bytes)) std::abort();
            benchmark::DoNotOptimize(texture.Data());
        }
        auto t1 = Clock::now();
        {
            std::vector<engine::Color32> pixels;
            int w = 0, h = 0;
            if (!engine::ImageDecoder::DecodePngWith(engine::PngReader::Libpng, bytes, pixels, w, h)) std::abort();
            benchmark::DoNotOptimize(pixels.data());
        }
        auto t2 = Clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        libpngSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = oursSeconds / n * 1e6;
    state.counters["libpng_us"] = libpngSeconds / n * 1e6;
    state.counters["ratio"] = libpngSeconds > 0 ? oursSeconds / libpngSeconds : 0;
}

}  // namespace

BENCHMARK(BM_DecodeSamplePngs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSampleJpegs)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMenuPicture)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMicrosecond);
