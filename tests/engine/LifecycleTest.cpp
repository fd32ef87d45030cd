/*
 * Steps a bare engine frame by frame and checks when components wake, start, update and go away.
 * Many tests attach Recorder components and compare the shared journal with the exact calls
 * expected; others use small probe components or watch Ref handles turn null. A component added to
 * an active object wakes at once, but its Start waits for a frame, and a destroyed object goes at
 * the end of one. The journal is static, so the fixture empties it before each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
using Journal = std::vector<std::string>;

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so it has to call it, or the engine would not be
        // reset and the UI not installed.
        EngineTest::SetUp();
        Recorder::journal.clear();
    }
};

// Destroys its own object the first time it updates.
class SelfDestroyer : public Component {
public:
    int updates = 0;

protected:
    void Update() override {
        ++updates;
        // This only marks the object; the component is still alive when Update returns.
        Destroy(gameObject());
    }
};

// Reads in Awake a field the template sets after adding the component.
class ReadsFieldInAwake : public Component {
public:
    int field = 0;
    // Stays -1 until Awake runs; 0 would mean that Awake came before the template set the field.
    int seenInAwake = -1;

protected:
    void Awake() override { seenInAwake = field; }
};

// A recorder whose label is there before Awake (AddComponent wakes at once).
class LateRecorder : public Recorder {
public:
    LateRecorder() { label = "late"; }
};

// Creates an object with a recorder during its first Update.
class Spawner : public Component {
protected:
    void Update() override {
        // Without this guard every frame would add another recorder and its calls to the journal.
        if (spawned) return;
        spawned = true;
        GameObject* o = GameObject::Create("late");
        o->AddComponent<LateRecorder>();
    }
    bool spawned = false;
};
}  // namespace

TEST_F(LifecycleTest, CallsTheLifecycleInOrder) {
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(Recorder::journal, (Journal{"r:Awake", "r:OnEnable"}));
    Frames(1);
    Object::Destroy(o);
    Frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate",
                                          "r:OnDisable", "r:OnDestroy"}))
        << "an object marked for destruction takes no further part in the frame";
}

TEST_F(LifecycleTest, ATemplateWakesAfterItsBuilderSetTheFields) {
    // The 7 is stored after AddComponent has returned, so Awake can see it only if waking is held
    // back until the builder is done.
    Templates::Register("Thing", [](GameObject& root) { root.AddComponent<ReadsFieldInAwake>()->field = 7; });
    // The folder part does not count: "~PREFABS/Thing" finds the template registered as "Thing",
    // and the instance takes that name.
    GameObject* o = Object::Instantiate(Templates::Load("~PREFABS/Thing"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "Thing");
    EXPECT_EQ(o->GetComponent<ReadsFieldInAwake>()->seenInAwake, 7);
}

TEST_F(LifecycleTest, ATemplateBuilderMayReactivateAnAwakeObject) {
    GameObject* popup = GameObject::Create("Popup");
    popup->AddComponent<Recorder>();
    popup->SetActive(false);
    // The builder switches on an object outside the template while its own root is still being
    // built. The popup was awake before, so it must get OnEnable at once and no second Awake.
    Templates::Register("Opener", [popup](GameObject&) { popup->SetActive(true); });
    Object::Instantiate(Templates::Load("Opener"));
    EXPECT_EQ(Recorder::journal, (Journal{"r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"}));
}

TEST_F(LifecycleTest, AComponentAddedDuringUpdateStartsOnTheNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    // The recorder is created in the middle of this frame, so it wakes at once but misses the
    // frame's Start and updates.
    Frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"late:Awake", "late:OnEnable"}));
    Frames(1);
    EXPECT_EQ(Recorder::journal,
              (Journal{"late:Awake", "late:OnEnable", "late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationFollowsTheHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", parent);
    // Setting the label after AddComponent is early enough here, since Awake is held back until
    // the parent becomes active.
    child->AddComponent<Recorder>()->label = "c";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(Recorder::journal.empty()) << "nothing wakes under an inactive parent";

    parent->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
    EXPECT_EQ(Recorder::journal, (Journal{"c:Awake", "c:OnEnable"}));

    // With its own flag off, the child takes no notice of the parent going off and on, so the
    // journal gains a single OnDisable.
    child->SetActive(false);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy()) << "the child's own flag still holds it off";
    EXPECT_EQ(Recorder::journal, (Journal{"c:Awake", "c:OnEnable", "c:OnDisable"}));

    Frames(1);
    EXPECT_EQ(Recorder::journal.size(), 3u) << "an inactive component does not update";
}

TEST_F(LifecycleTest, AnObjectDestroyedInItsOwnUpdateGoesAtTheEndOfTheFrame) {
    GameObject* o = GameObject::Create("doomed");
    auto* d = o->AddComponent<SelfDestroyer>();
    // Added after the destroyer on the same object: the recorder still gets its Start, but the
    // destroyer's Update marks the object before the recorder's Update is due.
    o->AddComponent<Recorder>();
    Ref<GameObject> ref = o;
    Ref<SelfDestroyer> dref = d;
    Frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(dref.get(), nullptr);
    EXPECT_EQ(Recorder::journal, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:OnDisable", "r:OnDestroy"}))
        << "the rest of the frame skips an object being destroyed";
    EXPECT_TRUE(SceneManager::GetActiveScene().roots.empty());
    // Further frames have to run without calling anything on the destroyed object.
    Frames(2);
}

TEST_F(LifecycleTest, DestroyWithADelayWaitsForGameTime) {
    GameObject* o = GameObject::Create("later");
    Ref<GameObject> ref = o;
    // A frame is a sixtieth of a second of game time, so 0.5 s is 30 frames; after 29 only about
    // 0.483 s have passed.
    Object::Destroy(o, 0.5f);
    Frames(29);
    EXPECT_TRUE(ref) << "29 frames are less than half a second";
    Frames(1);
    EXPECT_FALSE(ref);

    GameObject* frozen = GameObject::Create("frozen");
    Ref<GameObject> frozenRef = frozen;
    Object::Destroy(frozen, 0.1f);
    Time::timeScale = 0;
    Frames(60);
    EXPECT_TRUE(frozenRef) << "the delay is game time";
    Time::timeScale = 1;
    // 0.1 s is 6 frames of game time, and the 60 frames at time scale 0 added nothing to it.
    Frames(6);
    EXPECT_FALSE(frozenRef);
}

TEST_F(LifecycleTest, RefsTurnNullWhenTheTargetOrItsParentIsDestroyed) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    auto* rec = child->AddComponent<Recorder>();
    Ref<GameObject> childRef = child;
    Ref<Recorder> recRef = rec;
    // A handle converted to the base type and a plain copy must turn null along with the handles
    // they were made from.
    Ref<Component> asBase = recRef;
    Ref<GameObject> copy = childRef;

    // Only the parent is named, and the child with its component has to go with it.
    Object::Destroy(parent);
    EXPECT_TRUE(childRef) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(copy);
    EXPECT_FALSE(recRef);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(childRef == nullptr);
}

// Counts what a bound handler hands it.
class Counter : public Component {
public:
    int total = 0;
    void Add(int n) { total += n; }
    void AddText(const std::string& text) { total += static_cast<int>(text.size()); }
};

TEST_F(LifecycleTest, ABoundHandlerCallsItsTargetUntilTheTargetIsDestroyed) {
    GameObject* o = GameObject::Create("counter");
    auto* counter = o->AddComponent<Counter>();
    // One method takes its argument by value and the other by const reference; the bound handlers
    // have to pass on both forms.
    std::function<void(int)> add = Bind(counter, &Counter::Add);
    std::function<void(const std::string&)> addText = Bind(counter, &Counter::AddText);
    add(2);
    addText("abc");
    // 2 from Add plus the three letters of "abc".
    EXPECT_EQ(counter->total, 5);
    // The counter pointer must not be read after the next frame, so the last two calls have no
    // total to check.
    Object::Destroy(o);
    Frames(1);
    add(2);  // the target is gone: nothing happens, nothing crashes
    addText("abc");
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject* o = GameObject::Create("o");
    auto* rec = o->AddComponent<Recorder>();
    // Only the component is destroyed, so o remains valid after the frame and can still be asked
    // for its components.
    Object::Destroy(rec);
    Frames(1);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(o->Components().empty());
    EXPECT_EQ(Recorder::journal.back(), "r:OnDestroy");
}

TEST_F(LifecycleTest, LifecycleEventsReachActiveComponents) {
    GameObject::Create("on")->AddComponent<Recorder>()->label = "on";
    GameObject* off = GameObject::Create("off");
    off->AddComponent<Recorder>()->label = "off";
    off->SetActive(false);
    // Drops the wake and disable calls made during set-up, which are not part of the comparison.
    Recorder::journal.clear();
    for (auto type : {InputEvent::Type::Pause, InputEvent::Type::Resume, InputEvent::Type::FocusLost,
                      InputEvent::Type::FocusGained, InputEvent::Type::Quit}) {
        InputEvent e;
        e.type = type;
        // Queued events wait for the next frame, and that single frame delivers all five in the
        // order they were queued.
        Application::QueueInput(e);
    }
    Frames(1);
    EXPECT_TRUE(Application::IsQuitRequested());
    // The same frame also starts and updates the active recorder. Matching the ending "Update"
    // removes LateUpdate as well.
    std::erase_if(Recorder::journal, [](const std::string& s) {
        return s.ends_with("Update") || s.ends_with("Start");
    });
    // FocusLost is logged as Blur and FocusGained as Focus. The inactive recorder gets none of the
    // events, so "off" does not appear.
    EXPECT_EQ(Recorder::journal, (Journal{"on:Pause", "on:Resume", "on:Blur", "on:Focus", "on:Quit"}));
}
