/*
 * Plays generated sound files through the engine's audio device and checks what sources report.
 * Setup writes a valid tone and a broken file to a temporary folder, then opens the device; each
 * test wraps those files in clips and plays them through a source. Teardown closes the device
 * before deleting the folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../support/TempFolder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A one-second 440 Hz tone as a 16-bit mono WAV file.
void WriteTone(const fs::path& file) {
    const int rate = 22050, samples = rate;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes after them plus 22050 * 2 of
    // samples gives 44136.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // Going through int16_t first matters, because converting a negative double straight to an
    // unsigned type is undefined.
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 440.0 * 6.2831853 / rate))));
}

// The real mixer on SDL's dummy sound driver: sounds are decoded and mixed, and
// nothing reaches a speaker, so it runs on machines without a sound card.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("pq-mixer-" + std::to_string(getpid()));
        fs::create_directories(dir);
        WriteTone(dir / "tone.wav");
        std::ofstream(dir / "broken.wav") << "not a sound";
        // Must come before Open, since SDL reads the variable when its audio starts; the 1
        // overrides a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioDevice::Reset();
        ASSERT_TRUE(AudioDevice::Open());
    }
    void TearDown() override {
        AudioDevice::Close();
        unsetenv("SDL_AUDIODRIVER");
        testing_support::RemoveFolder(dir);
    }
    std::shared_ptr<AudioClip> Clip(const std::string& file) {
        return std::make_shared<AudioClip>(AudioClip{fs::path(file).stem().string(), (dir / file).string()});
    }

    fs::path dir;
};

}  // namespace

TEST_F(MixerTest, LoopingMusicPlaysUntilStoppedAndMuteKeepsItGoing) {
    AudioSource music;
    music.clip = Clip("tone.wav");
    music.loop = true;
    music.Play();
    EXPECT_TRUE(music.isPlaying());
    music.SetMute(true);
    EXPECT_TRUE(music.isPlaying());
    music.SetMute(false);
    music.Stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(MixerTest, OneShotsOverlapWithoutStoppingTheSourcesOwnClip) {
    AudioSource effects;
    effects.clip = Clip("tone.wav");
    effects.Play();
    for (int i = 0; i < 5; ++i) effects.PlayOneShot(Clip("tone.wav"), 0.5f);
    EXPECT_TRUE(effects.isPlaying());
    // One Play plus five one-shots makes six.
    EXPECT_EQ(AudioDevice::Played().size(), 6u);
}

TEST_F(MixerTest, AnUnreadableSoundIsAWarningNotACrash) {
    LogCapture logs;
    AudioSource s;
    s.PlayOneShot(Clip("broken.wav"));
    s.PlayOneShot(Clip("broken.wav"));
    // Each Clip call builds a new object, yet two plays of the same path give one warning.
    EXPECT_EQ(logs.Count(Log::Level::Warning), 1);
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "Unreadable sound"));
}
