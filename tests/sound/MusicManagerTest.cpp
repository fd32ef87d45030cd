/*
 * Tests the sound player: how its clips are filed by name, how effects and mute switches behave,
 * and which choices outlast a restart. Start builds a player as a scene would and runs one frame;
 * the audio device keeps a record of what was played, which the tests compare by name and volume.
 * Preferences go to a folder made for the test, and because the player is also reached through a
 * static, that static has to be cleared between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../support/TempFolder.h"
#include "../engine/EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sound/CommonSound.h"
#include "sound/MusicManager.h"

namespace fs = std::filesystem;
using namespace engine;
using sound::MusicManager;

namespace {

// The path leads to no file, so the tests rest on clip names and on the device's record, not on
// real audio.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return std::make_shared<AudioClip>(AudioClip{name, "/nonexistent/" + name + ".wav"});
}

class MusicManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name together keep the folders apart when several tests run at the
        // same time.
        dir = fs::temp_directory_path() /
              ("pq-music-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        testing_support::RemoveFolder(dir);
        fs::create_directories(dir);
        Paths::SetPersistentDataPath(dir.string());
        // Has to follow the change of folder: values kept from an earlier test are dropped, and
        // the next read finds an empty folder.
        Prefs::Reset();
        AudioDevice::Reset();
    }
    void TearDown() override {
        MusicManager::ResetStatics();
        EngineTest::TearDown();
        testing_support::RemoveFolder(dir);
    }

    // A sound player as the menu scene sets it up, started on the next frame.
    MusicManager* Start(std::vector<std::shared_ptr<AudioClip>> clips) {
        GameObject* o = GameObject::Create("MusicManager");
        auto* m = o->AddComponent<MusicManager>();
        m->sounds = std::move(clips);
        m->musicPlayer.clip = Clip("music");
        m->musicPlayer.loop = true;
        // The bag of sounds is filled from the clip list when this frame runs, so the fields above
        // must be set before it.
        Frames(1);
        return m;
    }

    // The effects played since the last clear, in order, each with its volume.
    static void ExpectPlayed(const std::vector<std::pair<std::string, float>>& expected) {
        const auto& played = AudioDevice::Played();
        // Has to be an ASSERT: the loop below indexes the played list by the expected length and
        // would run past the end of a shorter one.
        ASSERT_EQ(played.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(played[i].name, expected[i].first) << i;
            EXPECT_FLOAT_EQ(played[i].volume, expected[i].second) << i;
        }
    }

    fs::path dir;
};

TEST_F(MusicManagerTest, FirstStartKeepsSceneValuesAndWritesNothing) {
    MusicManager* m = Start({Clip("blup"), Clip("coins")});
    EXPECT_EQ(MusicManager::instance(), m);
    EXPECT_TRUE(m->isMusic);
    EXPECT_TRUE(m->isSounds);
    // Forces out any pending write, so a missing file proves that starting changed no preference
    // and not just that saving was still due.
    Prefs::Flush();
    EXPECT_FALSE(fs::exists(Prefs::FilePath()));
    EXPECT_EQ(m->soundsBag.size(), 2u);
}

TEST_F(MusicManagerTest, EffectsPlayByNameAtTheirVolume) {
    MusicManager* m = Start({Clip("blup"), Clip("rain")});
    // ExpectPlayed compares the complete record, so anything noted during the start has to be
    // cleared first.
    AudioDevice::ClearPlayed();
    m->PlaySound("blup");
    m->PlaySound("rain", 0.6f);
    m->PlaySound("blup");
    ExpectPlayed({{"blup", 1.0f}, {"rain", 0.6f}, {"blup", 1.0f}});
}

// Any screen plays through the static: silent with no player, on the player once there is one.
TEST_F(MusicManagerTest, StaticPlayGoesToTheCurrentPlayerIfAny) {
    AudioDevice::ClearPlayed();
    MusicManager::Play("blup");
    MusicManager::StopAll();
    EXPECT_TRUE(AudioDevice::Played().empty());
    Start({Clip("blup"), Clip("coins")});
    AudioDevice::ClearPlayed();
    MusicManager::Play("coins", 0.6f);
    MusicManager::Play("blup");
    ExpectPlayed({{"coins", 0.6f}, {"blup", 1.0f}});
}

TEST_F(MusicManagerTest, UnknownNameWarnsOnceAndPlaysNothing) {
    LogCapture logs;
    MusicManager* m = Start({Clip("blup")});
    AudioDevice::ClearPlayed();
    m->PlaySound("trill");
    m->PlaySound("trill");
    EXPECT_TRUE(AudioDevice::Played().empty());
    // The same unknown name is asked for twice and gives a single warning, so a sound repeated in
    // play does not fill the log.
    EXPECT_EQ(logs.Count(Log::Level::Warning), 1);
}

TEST_F(MusicManagerTest, MusicOffSurvivesARestart) {
    MusicManager* m = Start({Clip("blup")});
    m->SetMusic(false);
    EXPECT_TRUE(m->musicPlayer.mute());
    // Imitates a restart: the objects go, the interface module is installed again, and the
    // preferences forget what they hold in memory. The music setting can then come back from the
    // file alone.
    Application::Reset();
    UiModule::Install();
    Prefs::Reset();
    MusicManager* again = Start({Clip("blup")});
    EXPECT_FALSE(again->isMusic);
    EXPECT_TRUE(again->musicPlayer.mute());
    EXPECT_TRUE(again->isSounds);
    EXPECT_FALSE(again->soundsPlayer.mute());
}

TEST_F(MusicManagerTest, ButtonTappedTwiceReturnsToItsColour) {
    Start({Clip("blup")});
    GameObject* o = GameObject::Create("music");
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    image->color = Color(1, 1, 1, 1);
    // Switching off takes 0.5 from the alpha and switching on adds it again: 1 becomes 0.5, then
    // 1.
    Common::MusicClick(button);
    EXPECT_EQ(image->color, Color(1, 1, 1, 0.5f));
    EXPECT_FALSE(MusicManager::instance()->isMusic);
    Common::MusicClick(button);
    EXPECT_EQ(image->color, Color(1, 1, 1, 1));
    EXPECT_EQ(Prefs::GetInt("Music", -1), 1);
    // The step is not clamped: a faint button goes below zero alpha and comes back.
    image->color = Color(1, 1, 1, 0.25f);
    // Here 0.25 - 0.5 gives -0.25, and adding 0.5 leads back to 0.25. Clamping at zero would
    // return 0.5 instead and the button would change with every pair of taps.
    Common::SoundsClick(button);
    EXPECT_EQ(image->color, Color(1, 1, 1, -0.25f));
    Common::SoundsClick(button);
    EXPECT_EQ(image->color, Color(1, 1, 1, 0.25f));
    EXPECT_EQ(Prefs::GetInt("Sounds", -1), 1);
}

TEST_F(MusicManagerTest, ClipNamesStopAtTheFirstDot) {
    EXPECT_EQ(MusicManager::SoundName("blup.v2"), "blup");
    EXPECT_EQ(MusicManager::SoundName("blup"), "blup");
    // The bag uses the shortened name as its key, so "blup.v2" is found as "blup".
    MusicManager* m = Start({Clip("blup.v2"), Clip("coins")});
    EXPECT_EQ(m->soundsBag.count("blup"), 1u);
}

TEST_F(MusicManagerTest, BadClipListStopsTheFillingWithAnError) {
    struct Case {
        std::vector<std::shared_ptr<AudioClip>> clips;
        size_t kept;
    };
    // Filling stops at the first bad entry and keeps what came before it. "blup.old" shortens to
    // "blup", which is taken, so one sound stays and "coins" is not reached; an empty list reports
    // the same error with nothing kept.
    std::vector<Case> cases = {
        {{}, 0},
        {{Clip("blup"), Clip("blup.old"), Clip("coins")}, 1},  // duplicate name
        {{Clip("blup"), nullptr, Clip("coins")}, 1},           // empty entry
    };
    for (auto& c : cases) {
        LogCapture logs;
        MusicManager* m = Start(c.clips);
        EXPECT_TRUE(logs.Contains(Log::Level::Error, "There are no sounds available"));
        EXPECT_EQ(m->soundsBag.size(), c.kept);
        Object::Destroy(m->gameObject());
        // Lets the destruction take effect before the next case starts a player of its own.
        Frames(1);
    }
}

TEST_F(MusicManagerTest, SurvivesSceneLoads) {
    MusicManager* m = Start({Clip("blup")});
    // The reference can be asked whether its object still exists, which a plain pointer to a
    // destroyed player could not tell.
    Ref<MusicManager> ref(m);
    SceneManager::RegisterScene("empty", [] {});
    SceneManager::LoadScene("empty");
    Frames(2);
    EXPECT_TRUE(ref.get());
}

}  // namespace
