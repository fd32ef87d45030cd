/*
 * Drives the animation, animator and particle components frame by frame and compares their visible
 * state with values worked out from the clip keys. The fixture's Frames call moves time on, with
 * 30 frames making half a second. Changes made by Play and SetBool are checked both before the
 * next frame and after it, since part of their effect is immediate.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
class AnimationTest : public EngineTest {};

// Alpha runs from 0 to 1 and scale from a half to 1 over half a second. After 15 frames, a quarter
// second, they stand at 0.5 and 0.75.
AnimationClip FadeIn() {
    AnimationClip clip;
    clip.name = "FadeIn";
    clip.Alpha({{0, 0}, {0.5f, 1}}).Scale({{0, {0.5f, 0.5f, 1}}, {0.5f, {1, 1, 1}}});
    return clip;
}
}  // namespace

TEST_F(AnimationTest, AnimationPlaysANamedClipToItsEnd) {
    GameObject* letter = GameObject::Create("Letter");
    auto* image = letter->AddComponent<Image>();
    auto* anim = letter->AddComponent<Animation>();
    anim->AddClip(FadeIn());
    EXPECT_TRUE(anim->Play("FadeIn"));
    // No frame has run yet: Play itself applies the first key.
    EXPECT_FLOAT_EQ(image->color.a, 0);
    EXPECT_TRUE(anim->IsPlaying("FadeIn"));
    Frames(15);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4);
    EXPECT_NEAR(letter->transform.localScale.x, 0.75f, 1e-4);
    Frames(15);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FLOAT_EQ(image->color.a, 1);

    LogCapture logs;
    EXPECT_FALSE(anim->Play("FadeOut"));
    EXPECT_TRUE(logs.Contains(Log::Level::Warning, "Animation clip not found: FadeOut"));
}

TEST_F(AnimationTest, AnimatorFollowsBoolParametersAndPlaysNamedStates) {
    GameObject* picture = GameObject::Create("Picture");
    auto* animator = picture->AddComponent<Animator>();
    AnimationClip idle;
    idle.Position({{0, {0, 0, 0}}, {1, {0, 0, 0}}});
    AnimationClip moveIn;
    moveIn.Position({{0, {-5, 0, 0}}, {1, {0, 0, 0}}});
    animator->AddState("Idle", idle);
    animator->AddState("MoveIn", moveIn);
    animator->AddState("coinDrag", AnimationClip{});
    animator->OnBool("hand", true, "MoveIn");
    animator->OnBool("hand", false, "Idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->GetBool("hand"));

    animator->SetBool("hand", true);
    EXPECT_TRUE(animator->GetBool("hand"));
    // SetBool switches the state at once and puts the picture at the first key, x = -5. Thirty
    // frames later half of the one-second move is done, hence -2.5.
    EXPECT_EQ(animator->CurrentState(), "MoveIn");
    EXPECT_FLOAT_EQ(picture->transform.localPosition.x, -5);
    Frames(30);
    EXPECT_NEAR(picture->transform.localPosition.x, -2.5f, 1e-3);

    // Play overrides the state only until the next frame, when the transitions on hand are looked
    // at again.
    EXPECT_TRUE(animator->Play("coinDrag"));
    EXPECT_EQ(animator->CurrentState(), "coinDrag");
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "MoveIn") << "hand is still true, so the any-state transition wins";
    animator->SetBool("hand", false);
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_FALSE(animator->Play("Nope"));
}

TEST_F(AnimationTest, ParticlesRepeatWithTheSameSeedAndDieAfterTheirLifetime) {
    // The seed is set before the effect is made, because the random draws come from shared state.
    // The particles are copied after 10 frames, about 0.17 s into their half-second life, so all
    // 30 are still there. Another 60 frames bring the total to about 1.17 s, past the end of the
    // burst.
    auto run = [this](int seed) {
        Random::InitState(seed);
        // As a template sets it up: the effect plays when it wakes.
        Templates::Register("Firework", [](GameObject& root) {
            auto* ps = root.AddComponent<ParticleSystem>();
            ps->startColor = {1, 0, 0, 1};
            ps->startLifetime = 0.5f;
            ps->burstCount = 30;
        });
        GameObject* fw = Object::Instantiate(Templates::Load("Firework"));
        auto* ps = fw->GetComponent<ParticleSystem>();
        EXPECT_TRUE(ps->isPlaying());
        Frames(10);
        std::vector<ParticleSystem::Particle> snapshot = ps->Particles();
        Frames(60);
        EXPECT_FALSE(ps->IsAlive()) << "a one-second burst whose particles live half a second";
        Object::Destroy(fw);
        Frames(1);
        return snapshot;
    };
    auto a = run(7);
    auto b = run(7);
    auto c = run(8);
    ASSERT_EQ(a.size(), 30u);
    ASSERT_EQ(b.size(), 30u);
    // Positions are compared exactly: the same seed must repeat every draw, not merely come close.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_NE(a[0].position, c[0].position);
    EXPECT_EQ(a[0].color.r, 1);
    EXPECT_LT(a[0].color.a, 1) << "fading as it ages";
}
