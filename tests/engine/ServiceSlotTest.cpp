/*
 * Checks the replaceable platform services for links, analytics and social features. Each has a
 * process-wide current implementation, read with Current and replaced with SetCurrent; the tests
 * identify it by its dynamic type.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/platform/AnalyticsSdk.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/SocialSdk.h"

using namespace engine;

// A service is the desktop one until a fake is set, and the desktop one again
// after an engine reset, so one run's fake never reaches the next.
TEST(ServiceSlot, DesktopUntilSetAndAgainAfterAnEngineReset) {
    // The cast gives null for any other type, so non-null proves which implementation is in place.
    // These first checks also need earlier tests in the process to have left the defaults set.
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&LinkOpener::Current()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopAnalyticsSdk*>(&AnalyticsSdk::Current()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopSocialSdk*>(&SocialSdk::Current()), nullptr);

    LinkOpener::SetCurrent(std::make_unique<RecordingLinkOpener>());
    AnalyticsSdk::SetCurrent(std::make_unique<RecordingAnalyticsSdk>());
    SocialSdk::SetCurrent(std::make_unique<RecordingSocialSdk>());
    EXPECT_NE(dynamic_cast<RecordingLinkOpener*>(&LinkOpener::Current()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingAnalyticsSdk*>(&AnalyticsSdk::Current()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingSocialSdk*>(&SocialSdk::Current()), nullptr);

    // One reset must restore all three slots.
    Application::Reset();
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&LinkOpener::Current()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopAnalyticsSdk*>(&AnalyticsSdk::Current()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopSocialSdk*>(&SocialSdk::Current()), nullptr);
}

TEST(ServiceSlot, SettingNothingPutsTheDesktopOneBack) {
    LinkOpener::SetCurrent(std::make_unique<RecordingLinkOpener>());
    // Null selects the default, so Current still has an object to return.
    LinkOpener::SetCurrent(nullptr);
    EXPECT_NE(dynamic_cast<DesktopLinkOpener*>(&LinkOpener::Current()), nullptr);
}
