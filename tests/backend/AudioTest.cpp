/*
 * Checks the audio sources through the record that AudioDevice keeps of every clip started, so no
 * sound has to be heard. The device is static and shared by all tests, which is why the fixture
 * resets it before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name) {
    // The path leads to no file on purpose: a start is recorded even if the clip cannot be loaded.
    return std::make_shared<AudioClip>(AudioClip{name, "/nonexistent/" + name + ".wav"});
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { AudioDevice::Reset(); }
    void TearDown() override { AudioDevice::Reset(); }
};

}  // namespace

TEST_F(AudioTest, EveryClipStartedIsRecordedWithItsVolume) {
    AudioSource effects;
    effects.SetVolume(0.5f);
    // The clock is set by hand to give the record a known time. It is global, so the test puts it
    // back to 0 at its end.
    Time::unscaledTimeAsDouble = 2.5;
    effects.PlayOneShot(Clip("blup"));
    effects.PlayOneShot(Clip("coins"), 0.6f);
    // A null clip is ignored and leaves no record, hence two entries and not three.
    effects.PlayOneShot(nullptr);
    const auto& played = AudioDevice::Played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "blup");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(played[0].time, 2.5);
    EXPECT_EQ(played[1].name, "coins");
    // The source's volume times that of the shot: 0.5 * 0.6 = 0.3.
    EXPECT_FLOAT_EQ(played[1].volume, 0.3f);
    EXPECT_FALSE(played[1].loop);
    Time::unscaledTimeAsDouble = 0;
}

TEST_F(AudioTest, MusicLoopsAndMutedSourcesAreMarked) {
    AudioSource music;
    music.clip = Clip("music");
    music.loop = true;
    music.SetMute(true);
    music.Play();
    AudioSource silent;
    // A source without a clip starts nothing, so only the music is recorded. Muted music is
    // recorded too, with its mark.
    silent.Play();
    ASSERT_EQ(AudioDevice::Played().size(), 1u);
    EXPECT_TRUE(AudioDevice::Played()[0].loop);
    EXPECT_TRUE(AudioDevice::Played()[0].muted);
    EXPECT_TRUE(music.mute());
    music.SetMute(false);
    EXPECT_FALSE(music.mute());
    AudioDevice::ClearPlayed();
    EXPECT_TRUE(AudioDevice::Played().empty());
}

TEST_F(AudioTest, VolumeStaysBetweenZeroAndOne) {
    AudioSource s;
    s.SetVolume(3);
    EXPECT_EQ(s.volume(), 1);
    s.SetVolume(-1);
    EXPECT_EQ(s.volume(), 0);
}

TEST_F(AudioTest, AMachineWithoutSoundWarnsOnceAndStaysSilent) {
    LogCapture logs;
    bool first = AudioDevice::Open();
    bool second = AudioDevice::Open();
    // Holds with or without a sound device: the second Open repeats the first answer, and a
    // failure is warned about once, not twice.
    EXPECT_EQ(first, second);
    EXPECT_EQ(logs.Count(Log::Level::Warning), first ? 0 : 1);
    // Playing still records, whether or not anything is heard.
    AudioSource s;
    s.PlayOneShot(Clip("blup"));
    EXPECT_EQ(AudioDevice::Played().size(), 1u);
    AudioDevice::Close();
}
