#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "EngineFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Backend.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A real-time machine on a clock of its own: a frame takes a sixtieth of a
// second and waiting moves the clock by the time asked, so the loop's sleeping
// is seen without sleeping. Nothing ever changes on its screen.
class ClockBackend : public Backend {
public:
    double clock = 0;
    std::vector<double> waits;

    void PollEvents(std::vector<InputEvent>&) override { clock += 1.0 / 60; }
    bool Render() override { return false; }
    void Present() override {}
    bool Capture(Texture2D&) override { return false; }
    double RealTime() override { return clock; }
    bool IsRealTime() const override { return true; }
    void WaitForInput(double seconds) override {
        waits.push_back(seconds);
        clock += seconds;
    }
};

class Sleeper : public Component {
public:
    float seconds = 1;
    double wokeAt = -1;

    Routine Nap() {
        co_await WaitForSeconds(seconds);
        wokeAt = Time::unscaledTimeAsDouble;
        Application::Quit();
    }

protected:
    void Start() override { StartCoroutine(Nap()); }
};

class Poller : public Component {
public:
    Routine Poll() { co_await WaitUntil([] { return false; }); }

protected:
    void Start() override { StartCoroutine(Poll()); }
};

}  // namespace

using IdleLoopTest = EngineTest;

// The next timer is the earliest game-time wait (stretched by the time scale),
// none when nothing waits, and now when a routine checks every frame.
TEST_F(IdleLoopTest, NextTimerComesFromTheEarliestWait) {
    EXPECT_EQ(World::Get().SecondsToNextTimer(), std::numeric_limits<double>::infinity());
    auto* far = GameObject::Create("Far")->AddComponent<Sleeper>();
    far->seconds = 3;
    auto* near = GameObject::Create("Near")->AddComponent<Sleeper>();
    near->seconds = 2;
    Frames(1);
    EXPECT_NEAR(World::Get().SecondsToNextTimer(), 2, 1e-4);
    Time::timeScale = 0.5f;
    EXPECT_NEAR(World::Get().SecondsToNextTimer(), 4, 1e-3);
    Time::timeScale = 0;
    EXPECT_EQ(World::Get().SecondsToNextTimer(), std::numeric_limits<double>::infinity());
    Time::timeScale = 1;
    GameObject::Create("Poller")->AddComponent<Poller>();
    Frames(1);
    EXPECT_EQ(World::Get().SecondsToNextTimer(), 0);
}

// With nothing to draw the window loop sleeps instead of spinning, never longer
// than a quarter second at a time, and a routine waiting on game seconds still
// wakes when its time is up.
TEST_F(IdleLoopTest, RealTimeLoopSleepsUntilTheRoutineIsDue) {
    ClockBackend clock;
    Application::SetBackend(&clock);
    auto* sleeper = GameObject::Create("Sleeper")->AddComponent<Sleeper>();
    sleeper->seconds = 1.5f;
    Application::Run();
    // Late by no more than the frames around the last sleep.
    EXPECT_NEAR(sleeper->wokeAt, 1.5, 0.05);
    ASSERT_FALSE(clock.waits.empty());
    for (double w : clock.waits) EXPECT_LE(w, 0.25 + 1e-9);
    // Sleeping, not stepping: a handful of frames for a second and a half.
    EXPECT_LT(Time::frameCount, 20);
    EXPECT_EQ(Application::PresentedFrames(), 0);
    Application::SetBackend(nullptr);
}

// Moving particles keep the loop awake even though this machine never draws.
TEST_F(IdleLoopTest, LiveParticlesAskForTheNextFrame) {
    auto* system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
    system->Play();
    Frames(1);
    ClockBackend clock;
    Application::SetBackend(&clock);
    auto* sleeper = GameObject::Create("Sleeper")->AddComponent<Sleeper>();
    sleeper->seconds = 0.1f;
    Application::Run();
    EXPECT_TRUE(clock.waits.empty());
    Application::SetBackend(nullptr);
}

namespace {

// A machine whose every frame is drawn once drawing is let through.
class CountingBackend : public ClockBackend {
public:
    bool draws = false;
    bool Render() override { return draws; }
    bool IsRealTime() const override { return false; }
};

int firstFrameCalls = 0;
void CountFirstFrame() { ++firstFrameCalls; }

}  // namespace

// The work left for after the first frame runs once, at the end of the frame
// that presents it, not while frames draw nothing; once a frame is presented it
// runs at once; a reset forgets what still waits.
TEST_F(IdleLoopTest, AfterTheFirstFrameRunsOnceThatFrameIsPresented) {
    firstFrameCalls = 0;
    CountingBackend screen;
    Application::SetBackend(&screen);
    Application::AfterFirstFrame(CountFirstFrame);
    Frames(3);
    EXPECT_EQ(firstFrameCalls, 0);
    screen.draws = true;
    Frames(1);
    EXPECT_EQ(firstFrameCalls, 1);
    Frames(2);
    EXPECT_EQ(firstFrameCalls, 1);
    Application::AfterFirstFrame(CountFirstFrame);
    EXPECT_EQ(firstFrameCalls, 2);

    Application::Reset();
    Application::SetBackend(&screen);
    Application::AfterFirstFrame(CountFirstFrame);
    Application::Reset();
    Application::SetBackend(&screen);
    Frames(2);
    EXPECT_EQ(firstFrameCalls, 2);
    Application::SetBackend(nullptr);
}
