// The rules a tutorial pointer is placed by, on a plain 730 x 1298 room.

#include <gtest/gtest.h>

#include "level/PointerPlace.h"

namespace {

using level::Box;
using level::PointerPlace;
using level::PointerRequest;

// A button of 200 x 80 at the middle, the arrow asked for 90 above it pointing down.
PointerRequest AtTheMiddle() {
    // The room is the 730 x 1298 one less 12 on every side: 365 - 12 = 353 and 649 - 12 = 637.
    PointerRequest r;
    r.room = {{-353, -637}, {353, 637}};
    r.target = Box::Around({0, 0}, {200, 80});
    r.up = false;
    r.arrowAt = {0, 90};
    // Arrow and text are 207 - 90 = 117 apart. With half heights of 46 and 56 that leaves a gap of
    // 15 between them.
    r.textAt = {0, 207};
    r.arrowSize = {92, 92};
    r.textSize = {460, 112};
    r.besideTarget = true;
    return r;
}

// The text has to lie inside the room; the arrow is only checked against the controls and the
// text.
bool Free(const PointerPlace& p, const PointerRequest& r) {
    const Box arrow = Box::Around(p.arrow, r.arrowSize), text = Box::Around(p.text, r.textSize);
    for (const Box& c : r.controls)
        if (arrow.Meets(c) || text.Meets(c)) return false;
    return text.Inside(r.room) && !arrow.Meets(text);
}

TEST(PointerPlaceTest, WithNothingInTheWayTheKindsOwnPlacesStand) {
    const PointerRequest r = AtTheMiddle();
    const PointerPlace p = level::PlacePointer(r);
    EXPECT_EQ(p.arrow, r.arrowAt);
    EXPECT_EQ(p.text, r.textAt);
    EXPECT_EQ(p.rotation, 180);
}

TEST(PointerPlaceTest, AnArrowThatWouldLieOnItsButtonIsPushedOffIt) {
    PointerRequest r = AtTheMiddle();
    // Centred at 50, the 92 high arrow would reach down to 4, well below the button's top edge at
    // 40.
    r.arrowAt = {0, 50};
    r.textAt = {0, 167};
    const PointerPlace p = level::PlacePointer(r);
    // Half the button plus half the arrow, so the two just touch; the text goes up by the same 36,
    // from 167 to 203.
    EXPECT_FLOAT_EQ(p.arrow.y, 40 + 46);
    EXPECT_FLOAT_EQ(p.text.y - p.arrow.y, 117) << "the text keeps its distance to the arrow";
}

TEST(PointerPlaceTest, AControlAboveSendsTheArrowBesideTheButtonAndTheTextToTheNearestFreeSpot) {
    PointerRequest r = AtTheMiddle();
    // This control spans 70 to 150 in height and the wanted arrow 44 to 136, so the place above
    // the button is taken.
    r.controls = {Box::Around({0, 110}, {200, 80})};  // the button above, as in a column
    const PointerPlace p = level::PlacePointer(r);
    EXPECT_LT(p.arrow.x, -100) << "left of the button";
    EXPECT_EQ(p.rotation, -90) << "pointing right, at it";
    EXPECT_TRUE(Free(p, r));
}

TEST(PointerPlaceTest, TheTextStaysOnScreenBesideAControlAtTheEdge) {
    PointerRequest r = AtTheMiddle();
    r.target = Box::Around({300, 0}, {80, 80});
    r.arrowAt = {300, 90};
    // A text 460 wide centred at 400 would end at 630, far past the room's edge at 353. Only x has
    // to give way, so y must stay 207.
    r.textAt = {400, 207};
    const PointerPlace p = level::PlacePointer(r);
    EXPECT_TRUE(Box::Around(p.text, r.textSize).Inside(r.room));
    EXPECT_FLOAT_EQ(p.text.y, 207);
}

TEST(PointerPlaceTest, APictureIsPointedAtFromOnTopOfIt) {
    PointerRequest r = AtTheMiddle();
    // The picture reaches 330 from the middle, so the arrow at 90 lies wholly on it. With
    // besideTarget off that is no reason to move it.
    r.target = Box::Around({0, 0}, {660, 660});
    r.besideTarget = false;
    const PointerPlace p = level::PlacePointer(r);
    EXPECT_EQ(p.arrow, r.arrowAt);
    EXPECT_EQ(p.text, r.textAt);
}

TEST(PointerPlaceTest, WhenNothingIsFreeTheKindsPlacesStandWithTheTextOnScreen) {
    PointerRequest r = AtTheMiddle();
    // One control as large as the room leaves no free spot anywhere. The text at 700 would also
    // end at 756, above the room's top of 637, so it still has to come down.
    r.controls = {r.room};
    r.textAt = {0, 700};
    const PointerPlace p = level::PlacePointer(r);
    EXPECT_EQ(p.arrow, r.arrowAt);
    EXPECT_TRUE(Box::Around(p.text, r.textSize).Inside(r.room));
}

}  // namespace
