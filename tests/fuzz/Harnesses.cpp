#include "tests/fuzz/Harnesses.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>

#include <libdeflate.h>

#include "app/ScriptRunner.h"
#include "content/ContentFile.h"
#include "content/SaveManager.h"
#include "content/SettingsLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/gfx/ImageDecoder.h"
#include "engine/gfx/Texture2D.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/LocalNotifications.h"
#include "promo/PromotionList.h"

namespace fuzz {

namespace {

// A view, not a copy: it has no terminating zero and lives only as long as the fuzzer's buffer.
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A broken promise of a reader is a crash the fuzzer keeps, like any other.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

// Messages about bad input are the expected outcome; printing them would only slow the run.
void Quiet() {
    // The static's initialiser does the work, so repeated calls from Harnesses cost nothing more.
    static bool done = [] {
        engine::Log::SetStderr(false);
        return true;
    }();
    (void)done;
}

void SaveFile(const uint8_t* data, size_t size) {
    auto save = content::SaveManager::Decode(Text(data, size));
    if (!save) return;
    Require(content::SaveManager::Decode(content::SaveManager::Encode(*save)).has_value(),
            "a save that was read does not read back once written");
    // Bounded, it holds each category once, at the furthest task any of its records had.
    std::map<std::string, int32_t> furthest;
    for (const auto& info : save->levelsInfo) {
        int32_t& most = furthest.try_emplace(info->directoryName, info->currentLevel).first->second;
        most = std::max(most, info->currentLevel);
    }
    save->Bound();
    Require(save->levelsInfo.size() == furthest.size(), "a category is held twice after bounding");
    for (const auto& info : save->levelsInfo)
        Require(info->currentLevel == std::max(1, furthest[info->directoryName]), "a category lost its furthest record");
}

void CloudString(const uint8_t* data, size_t size) {
    auto save = content::SaveManager::StringToStruct(Text(data, size));
    if (!save) return;
    auto again = content::SaveManager::StringToStruct(save->ToJson());
    Require(again.has_value(), "a cloud save that was read does not read back once written");
    Require(again->levelsInfo.size() == save->levelsInfo.size(), "a cloud save lost records on the way back");
}

// The store reads its file from the data folder, so the bytes go there first.
void PrefsFile(const uint8_t* data, size_t size) {
    // Made once per process and named by its pid, so fuzzers running side by side do not overwrite
    // each other's file. Shared memory is preferred where it exists, as every input writes a file.
    static const std::string folder = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string dir = base + "/pq-fuzz-prefs-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        return dir;
    }();
    engine::Paths::SetPersistentDataPath(folder);
    engine::Prefs::Reset();
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the first key is asked for.
    std::ofstream(engine::Prefs::FilePath(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Each key is asked for as every type, whatever the file holds for it. The answers are
    // dropped: only a crash or a hang counts here.
    for (const char* key : {"Music", "language", "volume", "endTime", "gdpr"}) {
        engine::Prefs::HasKey(key);
        engine::Prefs::GetInt(key, 1);
        engine::Prefs::GetFloat(key, 0.5f);
        engine::Prefs::GetString(key, "x");
    }
    engine::Prefs::Reset();
}

void SettingsFile(const uint8_t* data, size_t size) {
    content::DataManagerSettings settings;
    content::SettingsLoader::LoadText(Text(data, size), "settings.json", settings, true);
}

void ContentText(const uint8_t* data, size_t size) {
    content::ContentReport report;
    auto read = content::ContentFile::Parse(Text(data, size), "english.json", report);
    if (!read) return;
    std::vector<std::string> warnings;
    // Run for its own sake on whatever items were read; neither the map nor the warnings are
    // checked.
    content::ContentFile::TextMap(read->gameItems, "english.json", warnings);
    content::ContentReport again;
    auto back = content::ContentFile::Parse(content::ContentFile::Write(*read), "english.json", again);
    Require(back.has_value(), "a content file that was read does not read back once written");
    Require(back->tasksData.size() == read->tasksData.size(), "categories lost on the way back");
}

// Whatever PNG the engine's own reader reads, libpng reads to the same pixels.
void SameAsLibpng(std::span<const uint8_t> bytes) {
    std::vector<engine::Color32> own, reference;
    int ownWidth = 0, ownHeight = 0, width = 0, height = 0;
    // The check goes one way: a picture the own reader refuses is no failure, since libpng may
    // read kinds the own reader leaves alone.
    if (!engine::ImageDecoder::DecodePngWith(engine::PngReader::Own, bytes, own, ownWidth, ownHeight)) return;
    Require(engine::ImageDecoder::DecodePngWith(engine::PngReader::Libpng, bytes, reference, width, height),
            "libpng refused a PNG the own reader read");
    Require(own == reference && ownWidth == width && ownHeight == height,
            "the own reader and libpng read different pixels");
}

// Most significant byte first, as PNG and the zlib checksum need: 258 becomes 0, 0, 1, 2.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, not the name or the checksum. The type must have at least four
// characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, 0);  // neither reader checks it
}

// The fuzzed bytes as the rows of a made-up PNG, stored uncompressed behind a
// right checksum, so that the unfiltering and the colour conversions meet any
// rows at all (a mutated compressed stream seldom inflates). The first bytes
// choose the size, the colour type and the transparency; the rest, repeated,
// are the rows with their filter bytes, the palette and the key.
std::vector<uint8_t> RowsAsPng(const uint8_t* data, size_t size) {
    // The two tables run in step: an entry of the second is the samples per pixel of the colour
    // type at the same index.
    static const uint8_t colours[] = {0, 2, 3, 4, 6};
    static const size_t channels[] = {1, 3, 1, 2, 4};
    const uint32_t width = 1 + data[0] % 37, height = 1 + data[1] % 23;
    // The remainder picks the colour type and the quotient's parity the transparency: 7 gives kind
    // 2, a palette, and 7 / 5 = 1, so transparency is on.
    const size_t kind = data[2] % 5;
    const bool transparency = data[2] / 5 % 2;
    const uint8_t* body = data + 3;
    // The caller must pass more than three bytes; with none left over, the remainder in the lambda
    // below would divide by zero.
    const size_t bodySize = size - 3;
    // Reads the body as a ring: with two body bytes, a count of 3 from start 1 gives bytes 1, 0,
    // 1.
    auto from = [&](size_t count, size_t start) {
        std::vector<uint8_t> out(count);
        for (size_t i = 0; i < count; ++i) out[i] = body[(start + i) % bodySize];
        return out;
    };
    // One filter byte leads each row: 4 x 2 pixels of RGB take 2 * (1 + 4 * 3) = 26 bytes.
    std::vector<uint8_t> raw = from(height * (1 + width * channels[kind]), 0);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, colours[kind], 0, 0, 0});
    PutChunk(png, "IHDR", header);
    // The palette has 1 to 256 colours while the row bytes are free, so indices past its end occur
    // too.
    if (colours[kind] == 3) PutChunk(png, "PLTE", from(3 * (1 + body[0] % 256), 1));
    if (transparency && colours[kind] == 3) PutChunk(png, "tRNS", from(1, 2));
    // A key takes two bytes a sample, so 2 for gray and 6 for RGB. The types with an alpha channel
    // get no tRNS.
    if (transparency && (colours[kind] == 0 || colours[kind] == 2)) PutChunk(png, "tRNS", from(2 * channels[kind], 3));
    std::vector<uint8_t> stream = {0x78, 0x01};
    for (size_t at = 0; at < raw.size();) {
        // A stored block holds its length in 16 bits, hence the cap. The largest picture, 37 x 23
        // in RGBA, has 23 * 149 = 3427 bytes, so one block is enough at these sizes.
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        // The last-block flag, then the length and its complement, low byte first: 26 bytes in a
        // single block give 1, 26, 0, 229, 255.
        stream.insert(stream.end(), {static_cast<uint8_t>(at + n == raw.size()), static_cast<uint8_t>(n),
                                     static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(~n),
                                     static_cast<uint8_t>(~n >> 8)});
        stream.insert(stream.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    }
    // Taken over the rows, not the stored stream. A wrong sum would make the own reader refuse the
    // picture, and nothing would be compared.
    PutBig32(stream, libdeflate_adler32(1, raw.data(), raw.size()));
    PutChunk(png, "IDAT", stream);
    PutChunk(png, "IEND", {});
    return png;
}

void Picture(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    SameAsLibpng(bytes);
    // Three bytes choose the picture's kind and at least one must remain for the rows.
    if (size > 3) SameAsLibpng(RowsAsPng(data, size));
    engine::Texture2D texture;
    if (!texture.LoadImage(std::span<const uint8_t>(data, size))) return;
    Require(texture.width() > 0 && texture.height() > 0, "a picture was read with no pixels");
    Require(texture.Data() != nullptr, "a picture was read without its pixels");
    // The same bytes as a card's thumbnail, in a box taken from the picture's last
    // bytes (a picture that reads is far longer than two bytes).
    const int boxWidth = 1 + data[size - 1] % 200, boxHeight = 1 + data[size - 2] % 200;
    engine::Texture2D thumbnail;
    Require(thumbnail.LoadThumbnail(std::span<const uint8_t>(data, size), boxWidth, boxHeight),
            "a picture that reads whole was refused as a thumbnail");
    Require(thumbnail.width() > 0 && thumbnail.height() > 0, "a thumbnail with no pixels");
    Require(thumbnail.width() <= boxWidth && thumbnail.height() <= boxHeight,
            "a thumbnail larger than its box");
    Require(thumbnail.width() <= texture.width() && thumbnail.height() <= texture.height(), "a thumbnail enlarged");
}

// The list is split as it came: the lines joined again give the text back, and
// every record has its picture line.
void PromotionListText(const uint8_t* data, size_t size) {
    constexpr int32_t maxRecords = 300;
    const std::string_view text = Text(data, size);
    auto list = promo::PromotionList::Parse(text, maxRecords);
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!list) {
        Require((lines + 2) / 3 > maxRecords, "a list within the record limit was refused");
        return;
    }
    Require(list->RecordCount() <= maxRecords, "a list over the record limit was read");
    Require(list->lines.size() == lines, "lines lost or made up");
    Require(list->imageUrls.size() == (lines + 2) / 3 && list->appUrls.size() == (lines + 1) / 3 &&
                list->names.size() == lines / 3,
            "a line landed in the wrong field");
    std::string joined;
    for (size_t i = 0; i < list->lines.size(); ++i) {
        if (i) joined += '\n';
        joined += list->lines[i];
    }
    Require(joined == text, "the lines do not give the list back");
    // Only plain web links of at most 2 KiB stay, one line said for each link dropped.
    std::vector<std::string> before = list->appUrls;
    const std::vector<std::string> dropped = list->DropBadStoreLinks();
    size_t emptied = 0;
    for (size_t k = 0; k < before.size(); ++k) {
        const std::string& link = list->appUrls[k];
        emptied += link != before[k];
        Require(link.empty() || link == before[k], "a store link was changed, not dropped");
        Require(link.empty() || (link.size() <= promo::PromotionList::maxStoreLinkBytes &&
                                 engine::LinkOpener::IsSafeLink(link)),
                "an unsafe or overlong store link stayed");
    }
    Require(dropped.size() == emptied, "a dropped store link was not said");
}

// The pending reminder an earlier run left: whatever the file holds, a reminder
// read from it has texts of at most 1024 bytes that end on a whole character.
void ReminderFile(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        std::string dir = base + "/pq-fuzz-reminder-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        return dir + "/reminder.json";
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::DesktopNotifications service(file);
    service.Update(0);
    if (const engine::LocalNotification* n = service.Pending()) {
        for (const std::string* text : {&n->title, &n->text, &n->channelId, &n->smallIcon}) {
            Require(text->size() <= 1024, "a reminder text over 1024 bytes");
            Require(engine::IsValidUtf8(*text), "a reminder text cut inside a character");
        }
    }
}

void ScriptFile(const uint8_t* data, size_t size) {
    app::ScriptRunner runner;
    std::string error;
    runner.Parse(std::string(Text(data, size)), "script.txt", error);
}

}  // namespace

const std::vector<Harness>& Harnesses() {
    static const std::vector<Harness> all = {
        {"save", SaveFile},         {"cloud", CloudString},   {"prefs", PrefsFile},  {"settings", SettingsFile},
        {"content", ContentText},   {"picture", Picture},     {"script", ScriptFile},
        {"promolist", PromotionListText}, {"reminder", ReminderFile},
    };
    Quiet();
    return all;
}

// The name must match exactly; null means there is no such harness, which the caller has to
// handle.
const Harness* FindHarness(std::string_view name) {
    for (const Harness& harness : Harnesses())
        if (name == harness.name) return &harness;
    return nullptr;
}

}  // namespace fuzz
