/*
 * Checks what the level screen shows and does after a typed answer, a bought hint, an opened popup
 * or a held button. A test opens the level, drives it with keys and taps, and counts the pixels
 * that differ between two captures inside one object's rectangle. It also reads live state such as
 * slot colours, coins and popup activity, because the state can change at once while the picture
 * follows over later frames. How much time is run before a check therefore matters.
 */
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/gfx/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PopupMotion.h"
#include "engine/ui/Text.h"

using level::LevelManager;

namespace {

// The level screen answering what the player does: every check looks at the
// screen (a capture differs where the answer shows) and at the state after it.
class FeedbackTest : public LevelTest {
protected:
    // "planet" on a drawn 1080 x 1920 screen with the board alive.
    void Open(const Settings& tweak = {}) {
        Boot(tweak, 1080, 1920, true);
        Play("six");
        WaitForBoard();
    }

    std::unique_ptr<engine::Texture2D> Capture() {
        // The 1 x 1 texture is only a place for the backend to write into; the thresholds of
        // hundreds of pixels below can be met only when it takes on a larger size. A failed
        // capture is reported, but the texture is still returned.
        auto shot = std::make_unique<engine::Texture2D>(1, 1);
        EXPECT_TRUE(engine::Application::GetBackend()->Capture(*shot));
        return shot;
    }

    // How many pixels inside the object's screen rectangle differ between two captures.
    static int Changed(const std::unique_ptr<engine::Texture2D>& first, const std::unique_ptr<engine::Texture2D>& second,
                       engine::GameObject* where) {
        const engine::Texture2D& a = *first;
        const engine::Texture2D& b = *second;
        // The rectangle is read when this is called, not when the captures were taken, so a moving
        // object is measured where it stands now. Its edges are cut to whole pixels and clamped to
        // the first capture; the second is read at the same coordinates, so both must have the
        // same size.
        engine::Rect r = engine::RectTransformUtility::ScreenRect(where);
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.yMin())); y < std::min(a.height(), static_cast<int>(r.yMax())); ++y)
            for (int x = std::max(0, static_cast<int>(r.xMin())); x < std::min(a.width(), static_cast<int>(r.xMax()));
                 ++x)
                n += !(a.GetPixel32(x, y) == b.GetPixel32(x, y));
        return n;
    }

    engine::GameObject* Row() { return Screen().lettersFields; }
    engine::GameObject* CoinDisplay() { return engine::GameObject::FindWithTag("coinText"); }
    engine::Color Fill(size_t slot) { return Screen().letterFieldsList[slot]->GetComponent<engine::Image>()->color; }
};

TEST_F(FeedbackTest, FullWrongAnswerShakesAndFlashesRedThenKeepsItsLetters) {
    Open();
    const engine::Vector2 home = Row()->transform.anchoredPosition;
    // The answer typed here is "planet" backwards: it needs only the answer's own letters, so the
    // row can be filled completely and still be wrong. Five letters come first to show that
    // nothing is judged early.
    driver->Type("tenal");
    driver->Seconds(0.5f);
    auto before = Capture();
    EXPECT_EQ(Fill(0), Screen().letterFieldsList[0]->openColor) << "an unfinished answer is not judged";

    driver->Type("p");
    driver->Frames(3);
    auto flash = Capture();
    EXPECT_GT(Changed(before, flash, Row()), 1000) << "the slots show the flash and the shake";
    EXPECT_EQ(Fill(0), Screen().letterFieldsList[0]->wrongColor);
    EXPECT_NE(Row()->transform.anchoredPosition.x, home.x) << "the row is shaking";

    driver->Seconds(1);
    EXPECT_EQ(Row()->transform.anchoredPosition.x, home.x);
    EXPECT_EQ(Fill(5), Screen().letterFieldsList[5]->openColor);
    EXPECT_EQ(Slots(), "TENALP") << "the wrong answer stays in place";
    EXPECT_EQ(SoundsNamed("wrong"), 0) << "and makes no sound";
    EXPECT_FALSE(level::UIManager::levelCompleted);
    // The same answer left standing is not shaken again.
    for (int i = 0; i < 30; ++i) {
        driver->Frames(1);
        ASSERT_EQ(Row()->transform.anchoredPosition.x, home.x);
    }

    // Taking the last letter back and putting another wrong one in shakes again.
    driver->Key("backspace");
    // These frames pass with five letters in the row, so the next p completes it anew and is not
    // the answer that was left standing.
    driver->Frames(2);
    driver->Type("p");
    driver->Frames(3);
    EXPECT_EQ(Fill(0), Screen().letterFieldsList[0]->wrongColor);
}

TEST_F(FeedbackTest, UnaffordableHintPulsesTheCoinsAndOffersTheCoinsSide) {
    Open([](content::DataManager& d) { d.startCoins = 10; });
    OpenHints();
    driver->Seconds(0.5f);
    auto before = Capture();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/Solve"));
    driver->Frames(2);
    auto pulse = Capture();
    EXPECT_GT(Changed(before, pulse, CoinDisplay()), 100) << "the coin count flashes";
    auto* count = CoinDisplay()->GetComponent<engine::Text>();
    // Gold is strong in red as well, so a high red value alone proves little. The low green value
    // tells the flash from the resting colour, whose green is above 0.7 again half a second later.
    EXPECT_GT(count->color.r, 0.85f);
    EXPECT_LT(count->color.g, 0.4f) << "red, not the count's gold";
    EXPECT_EQ(SoundsNamed("wrong"), 1);

    driver->Seconds(0.5f);
    EXPECT_TRUE(driver->IsActive("Canvas/HintPopup/ADcanvas")) << "the coins side is offered";
    EXPECT_TRUE(driver->IsActive("Canvas/HintPopup")) << "nothing was applied, the popup stays";
    EXPECT_EQ(count->text, "10");
    EXPECT_EQ(Slots(), "......");
    EXPECT_GT(count->color.g, 0.7f) << "the count is gold again";
}

TEST_F(FeedbackTest, RevealedSlotsLookLockedAndRemovedTilesLeaveThePool) {
    Open([](content::DataManager& d) { d.startCoins = 5000; });
    auto& slots = Screen().letterFieldsList;
    driver->Type("p");
    driver->Frames(2);
    auto typed = Capture();
    // The slot is emptied so that the hint fills this same slot with the same letter; what differs
    // between the captures is then the look of a revealed letter.
    driver->Key("backspace");
    driver->Frames(2);

    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RevealLetter"));
    driver->Seconds(0.5f);
    EXPECT_TRUE(slots[0]->isLocked);
    EXPECT_EQ(slots[0]->text->text, "P");
    EXPECT_EQ(Fill(0), slots[0]->lockedColor);
    // Without this the check above would also pass if both colours were equal and locking changed
    // nothing.
    EXPECT_NE(slots[0]->lockedColor, slots[0]->openColor);
    EXPECT_GT(Changed(typed, Capture(), slots[0]->gameObject()), 200) << "a revealed P does not look like a typed P";

    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/RemoveLetters"));
    driver->Seconds(0.5f);
    int removed = 0;
    for (const auto& letter : Screen().letterList) {
        // Tiles that can still be pressed or have no identity are passed over; the count after the
        // loop makes sure that at least one tile was checked.
        if (letter->GetComponent<engine::Button>()->interactable || letter->identity.empty()) continue;
        ++removed;
        EXPECT_EQ(letter->GetComponent<engine::CanvasGroup>()->alpha, 0) << letter->identity << " is gone";
    }
    EXPECT_GT(removed, 0);
    // A tile used for the answer only fades, as it always did.
    driver->Type("l");
    driver->Seconds(0.5f);
    // Slot 0 is locked by the reveal, so the typed l lands in slot 1, whose letterReference leads
    // back to the tile it came from. That tile stays faintly visible, between 0.1 and 0.3, where a
    // removed one is at 0.
    level::Letter* used = slots[1]->letterReference;
    ASSERT_NE(used, nullptr);
    EXPECT_GT(used->GetComponent<engine::CanvasGroup>()->alpha, 0.1f);
    EXPECT_LT(used->GetComponent<engine::CanvasGroup>()->alpha, 0.3f);
}

TEST_F(FeedbackTest, SolveFillsTheLettersInOneByOneBeforeTheWinPopup) {
    Open([](content::DataManager& d) { d.startCoins = 5000; });
    auto& slots = Screen().letterFieldsList;
    OpenHints();
    ASSERT_TRUE(driver->Tap("Canvas/HintPopup/Panel/Solve"));
    EXPECT_EQ(Slots(), "PLANET") << "the hint's state is there at once";
    EXPECT_TRUE(LevelManager::rightAnswerList.empty());

    auto shown = [&] {
        int n = 0;
        for (const auto& slot : slots) n += slot->text->enabled();
        return n;
    };
    std::vector<int> counts;
    // One sample is taken per frame until all six letters show. The limit of 120 samples keeps a
    // reveal that never finishes from hanging the test; the assertion after the loop then fails
    // instead.
    while (shown() < 6 && counts.size() < 120) {
        counts.push_back(shown());
        EXPECT_FALSE(driver->IsActive("Canvas/Main/WinPopup")) << "the popup waits for the last letter";
        driver->Frames(1);
    }
    ASSERT_EQ(shown(), 6);
    ASSERT_FALSE(counts.empty());
    EXPECT_LT(counts.front(), 2) << "the letters start hidden";
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i] - counts[i - 1], 1) << "one letter at a time";
    // Samples stand for frames, so 6 letters times 2 asks for at least 12 frames before the last
    // letter appears.
    EXPECT_GE(counts.size(), 6u * 2) << "a few hundredths of a second apart";
    EXPECT_TRUE(driver->RunUntil([&] { return driver->IsActive("Canvas/Main/WinPopup"); }, 2));
    for (size_t i = 0; i < slots.size(); ++i) EXPECT_EQ(Fill(i), slots[i]->lockedColor);
}

}  // namespace

namespace {

// Popups scale and fade in and out; buttons sink while held.
class MotionTest : public FeedbackTest {};

TEST_F(MotionTest, PopupScalesAndFadesInThenLingersOnlyAsAPicture) {
    Open();
    driver->Seconds(0.5f);
    auto still = Capture();
    ASSERT_TRUE(driver->Tap("Canvas/TopBar/MenuButton"));
    engine::GameObject* popup = driver->Find("Canvas/MenuPopup");
    ASSERT_NE(popup, nullptr);
    engine::GameObject* card = popup->Find("Card");
    auto* group = popup->GetComponent<engine::CanvasGroup>();
    EXPECT_LT(group->alpha, 1) << "fading in";
    EXPECT_LT(card->transform.localScale.x, 1) << "growing";
    EXPECT_GT(card->transform.localScale.x, engine::PopupMotion::openScale - 0.01f);
    driver->Seconds(0.3f);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_EQ(card->transform.localScale.x, 1);
    auto open = Capture();

    // The point is noted while the popup is open, because the later tap goes to where this button
    // was drawn after the popup has been closed.
    engine::Vector2 leave = *driver->ScreenCentre("Canvas/MenuPopup/Card/BackToMainMenu");
    ASSERT_TRUE(driver->Tap("Canvas/MenuPopup/Card/BackToGame"));
    EXPECT_FALSE(driver->IsActive("Canvas/MenuPopup")) << "closed for the game at once";
    EXPECT_FALSE(LevelManager::isPaused);
    auto closing = Capture();
    // Differing from both the bare level and the fully open popup places this capture in the
    // middle of the fade.
    EXPECT_GT(Changed(still, closing, card), 1000) << "its picture is still fading";
    EXPECT_GT(Changed(open, closing, card), 1000) << "and already changing";
    driver->TapAt(leave);
    EXPECT_EQ(driver->SceneIndex(), 1) << "a fading popup takes no taps";
    driver->Seconds(0.3f);
    EXPECT_EQ(Changed(still, Capture(), driver->Find("/Canvas")), 0) << "gone without a trace";

    // Opened again, it shows whole as before.
    ASSERT_TRUE(driver->Tap("Canvas/TopBar/MenuButton"));
    driver->Seconds(0.3f);
    EXPECT_EQ(Changed(open, Capture(), driver->Find("/Canvas")), 0);
}

TEST_F(MotionTest, HeldButtonSinksAndComesBackUp) {
    Open();
    engine::GameObject* button = driver->Find("Canvas/TopBar/HintsButton");
    ASSERT_NE(button, nullptr);
    // Measured before the press, as the button shrinks while held; both events use this same
    // point.
    engine::Vector2 at = *driver->ScreenCentre("Canvas/TopBar/HintsButton");
    // Press and release are queued separately so that time can pass between them with the button
    // held down.
    auto pointer = [&](engine::InputEvent::Type type) {
        engine::InputEvent event;
        event.type = type;
        event.position = at;
        engine::Application::QueueInput(event);
    };
    pointer(engine::InputEvent::Type::PointerDown);
    driver->Seconds(0.2f);
    EXPECT_TRUE(button->GetComponent<engine::Animator>()->GetBool("isPressed"));
    EXPECT_LT(button->transform.localScale.x, 0.95f) << "held down";
    EXPECT_TRUE(button->GetComponent<engine::Button>()->IsPressed()) << "the button's own press still arrives";
    pointer(engine::InputEvent::Type::PointerUp);
    driver->Seconds(0.3f);
    EXPECT_FALSE(button->GetComponent<engine::Animator>()->GetBool("isPressed"));
    EXPECT_EQ(button->transform.localScale.x, 1);
    EXPECT_TRUE(driver->IsActive("Canvas/HintPopup")) << "and the click went through";
}

}  // namespace
