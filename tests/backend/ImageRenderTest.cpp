/*
 * Builds small scenes, draws them through the render backend and checks single pixels or pixel
 * counts of the captured screen. MakeCanvas and Element lay out the objects, Frame draws and
 * captures them, and At and Count read that capture, so a changed property shows only after
 * another Frame. Positions are device pixels counted from the bottom left, mostly taken from an
 * element's ScreenRect. Where the picture alone cannot tell how it was made, the tests read the
 * renderer's counters for uploaded pixels, culled items and draw calls.
 */
#include "RenderFixture.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/ShapeSprites.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// One flat colour keeps its value however far the sprite is stretched, so tests can compare pixels
// without caring about filtering. Apply follows Fill to hand the written pixels on for drawing.
std::shared_ptr<Sprite> SolidSprite(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(c);
    t->Apply();
    return Sprite::Create(t);
}

}  // namespace

TEST_F(RenderTest, CaptureIsTheDeviceScreenWithTheOriginBottomLeft) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 1));
    GameObject* corner = Element(canvas, {0, 0}, {100, 100});
    // With anchor and pivot both at the lower left, the square grows right and up from the corner
    // of the screen.
    corner->transform.pivot = {0, 0};
    corner->AddComponent<Image>()->color = Color(1, 0, 0);
    const Texture2D& s = Frame();
    ASSERT_EQ(s.width(), 1080);
    ASSERT_EQ(s.height(), 1920);
    EXPECT_TRUE(Near(At(5, 5), red));
    // 1914 is 5 pixels below the top row, 1919. Red here would mean that the capture is upside
    // down.
    EXPECT_TRUE(Near(At(5, 1914), blue));
    EXPECT_TRUE(Near(At(1074, 5), blue));
}

TEST_F(RenderTest, RoundedPanelIsWhereItShouldBe) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 0));
    GameObject* panel = Element(canvas, {0.25f, 0.75f}, {300, 200});
    auto* image = panel->AddComponent<Image>();
    image->sprite = ShapeSprites::RoundedPanel(30);
    image->type = Image::Type::Sliced;
    image->color = Color(1, 0, 0);
    Frame();
    Rect r = RectTransformUtility::ScreenRect(panel);
    EXPECT_LT(r.center().x, 540);
    EXPECT_GT(r.center().y, 960);
    EXPECT_TRUE(Near(At(r.center().x, r.center().y), red));
    // Straight edges reach the rectangle; the corners are cut round.
    EXPECT_TRUE(Near(At(r.x + 3, r.center().y), red));
    EXPECT_TRUE(Near(At(r.center().x, r.yMax() - 3), red));
    // With the corner radius of 30 at one pixel a unit, the arc's centre is 28 pixels away on both
    // axes, about 39.6 in a straight line, so this point lies outside the arc.
    EXPECT_TRUE(Near(At(r.x + 2, r.y + 2), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(r.xMax() - 2, r.yMax() - 2), {0, 0, 0, 255}));
    // Nothing red outside it.
    int outside = Count(Grow(r, 40), [](Color32 c) { return c.r > 50; }) - Count(Grow(r, 1), [](Color32 c) { return c.r > 50; });
    // The two counts differ by the ring from 1 to 40 pixels around the panel. The first pixel is
    // left out because a smoothed edge may spill into it.
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderTest, TintAndGroupAlphaBlendOverWhatIsBelow) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    GameObject* half = Element(canvas, {0.3f, 0.5f}, {200, 200});
    // Half-transparent black over white gives 255 * 0.5, about 128.
    half->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    GameObject* hidden = Element(canvas, {0.7f, 0.5f}, {200, 200});
    hidden->AddComponent<Image>()->color = Color(0, 0, 0);
    // The group's alpha multiplies that of the image, so opaque black ends up fully transparent
    // and the white canvas stays.
    hidden->AddComponent<CanvasGroup>()->alpha = 0;
    Frame();
    Color32 grey = At(RectTransformUtility::ScreenRect(half).center().x, 960);
    EXPECT_NEAR(grey.r, 128, 6);
    EXPECT_TRUE(Near(At(RectTransformUtility::ScreenRect(hidden).center().x, 960), white));
}

TEST_F(RenderTest, OpaquePicturesBlendOnlyWhenTinted) {
    GameObject* canvas = MakeCanvas(Color(1, 1, 1));
    auto picture = SolidSprite(16, 16, Color(0, 0, 0));
    GameObject* solid = Element(canvas, {0.3f, 0.5f}, {200, 200});
    // Both images share one sprite whose pixels are opaque; the second needs blending because of
    // its tint alone. The opaque one must not leave blending switched off for what is drawn after
    // it.
    solid->AddComponent<Image>()->sprite = picture;
    GameObject* faded = Element(canvas, {0.7f, 0.5f}, {200, 200});
    auto* image = faded->AddComponent<Image>();
    image->sprite = picture;
    image->color = Color(1, 1, 1, 0.5f);
    // A label after them draws with blending whatever the pictures did.
    GameObject* label = Element(canvas, {0.5f, 0.2f}, {400, 100});
    auto* text = label->AddComponent<Text>();
    text->text = "Hi";
    text->color = Color(0, 0, 0);
    Frame();
    EXPECT_TRUE(Near(At(RectTransformUtility::ScreenRect(solid).center().x, 960), {0, 0, 0, 255}));
    EXPECT_NEAR(At(RectTransformUtility::ScreenRect(faded).center().x, 960).r, 128, 6);
    Rect r = RectTransformUtility::ScreenRect(label);
    int dark = Count(r, Dark);
    // More than 50 dark pixels show that letters were drawn, and less than half the area that they
    // are not a filled box.
    EXPECT_GT(dark, 50);
    EXPECT_LT(dark, r.width * r.height / 2);
    // The picture turns partly transparent: it is blended from then on.
    picture->texture->SetPixel(0, 0, Color(0, 0, 0, 0));
    // The change is made in the shared texture, so whether it is opaque has to be judged again
    // after Apply and not just when it is first drawn.
    picture->texture->Apply();
    Frame();
    Rect rs = RectTransformUtility::ScreenRect(solid);
    // One of 16 texels covers about 12 pixels of a 200 pixel element, so a point 2 pixels in falls
    // on the cleared one. The limit is well below white because filtering may mix in black
    // neighbours.
    EXPECT_GT(At(rs.x + 2, rs.y + 2).r, 100);
    EXPECT_TRUE(Near(At(rs.center().x, rs.center().y), {0, 0, 0, 255}));
}

TEST_F(RenderTest, HorizontalFillShowsOnlyItsPart) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 0));
    GameObject* bar = Element(canvas, {0.5f, 0.5f}, {400, 50});
    auto* image = bar->AddComponent<Image>();
    image->sprite = SolidSprite(8, 8, Color(0, 1, 0));
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Horizontal;
    image->fillAmount = 0.5f;
    Frame();
    Rect r = RectTransformUtility::ScreenRect(bar);
    // The fill ends in the middle of the bar, so probes at a quarter and three quarters stay well
    // clear of its edge.
    EXPECT_TRUE(Near(At(r.x + r.width * 0.25f, r.center().y), green));
    EXPECT_TRUE(Near(At(r.x + r.width * 0.75f, r.center().y), {0, 0, 0, 255}));
}

TEST_F(RenderTest, RadialFillSweepsFromItsOrigin) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 0));
    GameObject* dial = Element(canvas, {0.5f, 0.5f}, {300, 300});
    auto* image = dial->AddComponent<Image>();
    image->sprite = SolidSprite(8, 8, Color(0, 1, 0));
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->fillOrigin = 2;  // top
    image->fillAmount = 0.25f;
    Frame();
    Rect r = RectTransformUtility::ScreenRect(dial);
    // u and v are shares of the dial's width and height from its lower left corner, so a v of 0.75
    // is in the upper half.
    auto at = [&](float u, float v) { return At(r.x + r.width * u, r.y + r.height * v); };
    // A quarter turn clockwise from the top: the upper right quarter.
    EXPECT_TRUE(Near(at(0.75f, 0.75f), green));
    EXPECT_TRUE(Near(at(0.25f, 0.75f), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(at(0.75f, 0.25f), {0, 0, 0, 255}));
    // Origin and amount stay the same; turning the other way from the top mirrors the filled
    // quarter to the upper left.
    image->fillClockwise = false;
    Frame();
    EXPECT_TRUE(Near(at(0.25f, 0.75f), green));
    EXPECT_TRUE(Near(at(0.75f, 0.75f), {0, 0, 0, 255}));
}

TEST_F(RenderTest, TurnedElementsAreDrawnTurned) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 0));
    GameObject* bar = Element(canvas, {0.5f, 0.5f}, {400, 40});
    bar->transform.localRotation = 45;
    auto* image = bar->AddComponent<Image>();
    image->sprite = ShapeSprites::RoundedPanel(10);
    image->type = Image::Type::Sliced;
    image->color = Color(1, 0, 0);
    Frame();
    // Counter-clockwise: the right end goes up and the left end down.
    float d = 100;
    // This point lies about 141 pixels from the centre along the turned bar, within its half
    // length of 200. An unturned bar reaches only 20 pixels up and would miss it.
    EXPECT_TRUE(Near(At(540 + d, 960 + d), red));
    EXPECT_TRUE(Near(At(540 - d, 960 - d), red));
    // Here the same 141 pixels run across the bar, far beyond its half thickness of 20.
    EXPECT_TRUE(Near(At(540 + d, 960 - d), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(540, 960), red));
}

TEST_F(RenderTest, PreserveAspectFitsTheSpriteInside) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 0));
    GameObject* box = Element(canvas, {0.5f, 0.5f}, {400, 200});
    auto* image = box->AddComponent<Image>();
    image->sprite = SolidSprite(10, 10, Color(0, 1, 0));
    image->preserveAspect = true;
    Frame();
    Rect r = RectTransformUtility::ScreenRect(box);
    EXPECT_TRUE(Near(At(r.center().x, r.center().y), green));
    // A square in a 2:1 box leaves the outer quarters empty.
    EXPECT_TRUE(Near(At(r.x + r.width * 0.1f, r.center().y), {0, 0, 0, 255}));
    // The 10x10 sprite grows to 200x200 and is centred, so it covers 25% to 75% of the box's
    // width: 10% is outside it and 30% inside.
    EXPECT_TRUE(Near(At(r.x + r.width * 0.3f, r.center().y), green));
}

TEST_F(RenderTest, CanvasesAreDrawnBySortingOrder) {
    // The canvas that should end up in front is created first, so drawing in order of creation
    // would show blue.
    GameObject* top = MakeCanvas(Color(1, 0, 0), 5);
    MakeCanvas(Color(0, 0, 1), 0);
    Frame();
    EXPECT_TRUE(Near(At(540, 960), red));
    // -1 is below the other canvas's 0, which swaps the two at the next frame.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    Frame();
    EXPECT_TRUE(Near(At(540, 960), blue));
}

TEST_F(RenderTest, AlphaMaskHidesWhereTheMaskIsClearAndUploadsOnlyTheChangedBlock) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 1));
    GameObject* pictureObject = Element(canvas, {0.5f, 0.5f}, {400, 400});
    auto* image = pictureObject->AddComponent<Image>();
    image->sprite = SolidSprite(100, 100, Color(0, 1, 0));
    auto mask = std::make_shared<Texture2D>(100, 100);
    // 5000 is 50 * 100, the left half. The right half is left as the texture was created, and the
    // checks below rely on that being clear.
    mask->SetPixels(0, 0, 50, 100, std::vector<Color>(5000, Color::White()));
    mask->Apply();
    image->material = std::make_shared<Material>(Material::alphaMaskShader);
    image->material->SetTexture("_Alpha", mask);
    Frame();
    Rect r = RectTransformUtility::ScreenRect(pictureObject);
    auto at = [&](float u, float v) { return At(r.x + r.width * u, r.y + r.height * v); };
    EXPECT_TRUE(Near(at(0.25f, 0.5f), green));
    EXPECT_TRUE(Near(at(0.75f, 0.25f), blue));
    EXPECT_TRUE(Near(at(0.75f, 0.75f), blue));

    // Scratch the top-right quarter free.
    std::uint64_t before = backend->Renderer().textures.uploadedPixels;
    mask->SetPixels(50, 50, 50, 50, std::vector<Color>(2500, Color::White()));
    mask->Apply();
    Frame();
    // 50 * 50 texels, not the 10000 of the whole mask.
    EXPECT_EQ(backend->Renderer().textures.uploadedPixels - before, 2500u);
    EXPECT_TRUE(Near(at(0.75f, 0.75f), green));
    EXPECT_TRUE(Near(at(0.75f, 0.25f), blue));

    // A frame with nothing changed uploads nothing.
    before = backend->Renderer().textures.uploadedPixels;
    Frame();
    EXPECT_EQ(backend->Renderer().textures.uploadedPixels, before);
}

TEST_F(RenderTest, PixelateDrawsFlatBlocks) {
    GameObject* canvas = MakeCanvas(Color(0, 0, 0));
    GameObject* pictureObject = Element(canvas, {0.5f, 0.5f}, {400, 400});
    auto* image = pictureObject->AddComponent<Image>();
    auto t = std::make_shared<Texture2D>(64, 64);
    // Red rises by 4 a column and green by 4 a row, up to 252, so no two texels are alike and a
    // flat area can only come from the shader.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t->SetPixel(x, y, Color::FromBytes(static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128));
    t->Apply();
    image->sprite = Sprite::Create(t);
    image->material = std::make_shared<Material>(Material::pixelateShader);
    image->material->SetFloat("_PixelCountU", 4);
    image->material->SetFloat("_PixelCountV", 4);
    Frame();
    Rect r = RectTransformUtility::ScreenRect(pictureObject);
    auto at = [&](float u, float v) { return At(r.x + r.width * u, r.y + r.height * v); };
    for (int by = 0; by < 4; ++by)
        for (int bx = 0; bx < 4; ++bx) {
            SCOPED_TRACE(testing::Message() << "block " << bx << "," << by);
            // Two opposite corners of one block. In block 0 they fall on texel columns 2 and 13,
            // whose own reds are 8 and 52, so without the shader they would differ.
            Color32 a = at((bx + 0.15f) / 4, (by + 0.15f) / 4), b = at((bx + 0.85f) / 4, (by + 0.85f) / 4);
            EXPECT_EQ(a, b);
            if (bx > 0) {
                // The middle of the block to the left: if neighbours matched, one flat colour over
                // the whole picture would pass as well.
                EXPECT_NE(a, at((bx - 0.5f) / 4, (by + 0.5f) / 4));
            }
        }
    // A finer grid splits what was one block.
    image->material->SetFloat("_PixelCountU", 16);
    image->material->SetFloat("_PixelCountV", 16);
    Frame();
    // With 16 blocks across, the same two points fall in blocks 0 and 3.
    EXPECT_NE(at(0.15f / 4, 0.15f / 4), at(0.85f / 4, 0.85f / 4));
}

TEST_F(RenderTest, WorldSpritesAndParticlesAreDrawnUnderTheCanvas) {
    GameObject* sprite = GameObject::Create("Picture");
    sprite->transform.localPosition = {2, 0, 0};
    auto* renderer = sprite->AddComponent<SpriteRenderer>();
    renderer->sprite = SolidSprite(100, 100, Color(1, 0, 0));
    GameObject* puff = GameObject::Create("Puff");
    puff->transform.localPosition = {-2, 0, 0};
    auto* particles = puff->AddComponent<ParticleSystem>();
    particles->startColor = Color(0, 1, 0);
    particles->startSize = 0.5f;
    // Without speed the burst stays on its emitter, and without fading it keeps its colour, so the
    // pixel to probe is known.
    particles->startSpeed = 0;
    particles->burstCount = 5;
    particles->fadeOut = false;
    particles->Play();
    Frame();
    // One world unit is a tenth of the screen height: 192 device pixels.
    EXPECT_TRUE(Near(At(540 + 2 * 192, 960), red));
    // 120 pixels to the right of the sprite's centre must already be background, so the sprite has
    // to be narrower than 240 pixels, or 1.25 units.
    EXPECT_TRUE(Near(At(540 + 2 * 192 + 120, 960), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(540 - 2 * 192, 960), green, 40));

    // A canvas covers the world.
    GameObject* canvas = MakeCanvas(Color(0, 0, 1));
    (void)canvas;
    // The canvas was created after the sprite and particles and its background is opaque, so blue
    // must replace red where the sprite still stands.
    Frame();
    EXPECT_TRUE(Near(At(540 + 2 * 192, 960), blue));
}

TEST_F(RenderTest, TheDeviceScreenFollowsTheResolution) {
    Screen::SetResolution(720, 1280);
    MakeCanvas(Color(0, 1, 0));
    const Texture2D& s = Frame();
    EXPECT_EQ(s.width(), 720);
    EXPECT_EQ(s.height(), 1280);
    EXPECT_TRUE(Near(At(700, 1270), green));
    // The resolution is shared state that would carry over into later tests. The checks above are
    // EXPECTs, which do not return on failure, so this line is still reached.
    Screen::Reset();
}

// A picture made for its place that comes out a pixel wider or taller than the
// rounded place (a card's thumbnail) is copied pixel for pixel: fine checkers
// stay black and white instead of being resampled to grey.
TEST_F(RenderTest, APictureAPixelOffItsPlaceIsCopiedOneToOne) {
    GameObject* canvas = MakeCanvas(Color(1, 0, 0));
    GameObject* box = Element(canvas, {0.5f, 0.5f}, {200, 200});
    auto* image = box->AddComponent<Image>();
    Frame();
    const Rect r = RectTransformUtility::ScreenRect(box);
    for (int extra : {-1, 1}) {
        // Only the width is off: for a place 200 pixels wide the pictures are 199 and 201.
        const int w = static_cast<int>(std::lround(r.width)) + extra, h = static_cast<int>(std::lround(r.height));
        auto checkers = std::make_shared<Texture2D>(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) checkers->SetPixel(x, y, (x + y) % 2 ? Color::White() : Color::Black());
        checkers->Apply();
        image->sprite = Sprite::Create(checkers);
        for (int i = 0; i < 3; ++i) Frame();
        // Two pixels are left out on each side, because at the edges the picture and its place do
        // not line up exactly.
        Rect inside{r.x + 2, r.y + 2, r.width - 4, r.height - 4};
        // A copy holds just 0 and 255 in this channel; squeezing 201 columns into 200 would mix
        // neighbours into values between.
        EXPECT_EQ(Count(inside, [](Color32 c) { return c.r > 20 && c.r < 235; }), 0) << extra;
    }
}

// A frame starts from a black screen: what the last frame left shows neither
// through a see-through background nor beside one that does not reach the edges
// (an opaque background over the whole screen is all that may stand in for it).
TEST_F(RenderTest, EachFrameStartsFromBlackUnlessAnOpaqueBackgroundCoversIt) {
    MakeCanvas(Color(1, 0, 0));
    auto* background = GameObject::FindByPath("Canvas/Background")->GetComponent<Image>();
    Frame();
    EXPECT_TRUE(Near(At(540, 960), red));
    background->color = Color(0, 1, 0, 0.5f);
    Frame();
    // Half green over black gives 128 in green and 0 in red. Red left from the frame before would
    // show up here as about 128.
    EXPECT_TRUE(Near(At(540, 960), {0, 128, 0, 255}));
    background->color = Color(0, 0, 1);
    // A negative sizeDelta makes the stretched background 100 smaller in both directions, 50 on
    // each side, so the probes 3 pixels from the corners fall in the bare margin.
    background->gameObject()->transform.sizeDelta = {-100, -100};
    Frame();
    EXPECT_TRUE(Near(At(540, 960), blue));
    EXPECT_TRUE(Near(At(3, 3), {0, 0, 0, 255}));
    EXPECT_TRUE(Near(At(1076, 1916), {0, 0, 0, 255}));
}

// A full-screen opaque card over a screen hides it: what lies below is not drawn
// at all, and what the card holds is. A card that lets the screen show through
// (see-through, or short of an edge) leaves it drawn.
TEST_F(RenderTest, WhatAnOpaqueFullScreenCardHidesIsNotDrawn) {
    GameObject* screen = MakeCanvas(Color(1, 0, 0));
    Element(screen, {0.5f, 0.5f}, {300, 300})->AddComponent<Image>()->color = Color(0, 1, 0);
    GameObject* card = MakeCanvas(Color(0, 0, 1), 5);
    // Its centre is at 0.9 * 1920 = 1728, the row probed below.
    Element(card, {0.5f, 0.9f}, {200, 100})->AddComponent<Image>()->color = Color(1, 1, 1);
    auto* cover = card->Find("Background")->GetComponent<Image>();
    Frame();
    EXPECT_TRUE(Near(At(540, 960), blue));
    EXPECT_TRUE(Near(At(540, 1728), {255, 255, 255, 255}));
    // The two hidden items are the lower canvas's background and its green square; the two draw
    // calls are the card's background and its white box.
    EXPECT_EQ(backend->Renderer().culled, 2);
    EXPECT_EQ(backend->Renderer().drawCalls, 2);

    cover->color = Color(0, 0, 1, 0.5f);
    Frame();
    // The green 128 comes from the square under the half-transparent card, which proves that it is
    // drawn again.
    EXPECT_TRUE(Near(At(540, 960), {0, 128, 128, 255}));
    // Back at 0 from 2, so this counter starts afresh with a frame, unlike the running total of
    // uploaded pixels.
    EXPECT_EQ(backend->Renderer().culled, 0);

    cover->color = Color(0, 0, 1);
    cover->gameObject()->transform.sizeDelta = {-100, -100};
    Frame();
    // The card now ends short of the edges, and the lower canvas must fill the margin. An opaque
    // colour alone is not enough to cull what lies below.
    EXPECT_TRUE(Near(At(3, 3), red));
    EXPECT_EQ(backend->Renderer().culled, 0);
}
