/*
 * Draws small scenes into a memory surface and checks single pixels, so the tests need no
 * reference pictures. The helpers build scene objects as JSON; Show writes them as a scene, starts
 * it in the test world, makes a surface and draws the first frame. A test then changes components
 * or the hover point and must call Draw again before it reads pixels. World positions are units
 * around the camera, UI positions count up from the bottom left, and surface rows count down from
 * the top, which is why the checks subtract y.
 */
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "platform/graphics/camera.h"
#include "platform/graphics/particle_effect.h"
#include "platform/sdl/frame_surface.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/surface_pixels.h"
#include "tests/support/test_world.h"

namespace deflect {
namespace {
using nlohmann::json;

// The extra braces matter in these helpers: nlohmann turns a brace list into an object when its
// elements are all pairs starting with a string. One more level keeps components a list holding
// one object.
json CameraAt(float x, float y) {
    return {{"name", "Camera"},
            {"position", {x, y, -10}},
            {"components",
             {{{"type", "Camera"}, {"orthographicSize", 5}, {"background", {0, 0, 0, 1}}}}}};
}

// The sprite is the first and only component, so tests can add fields to it through components[0].
json WorldBox(const char* name, json position, json size, json color, int order = 0) {
    return {
        {"name", name},
        {"position", position},
        {"components", {{{"type", "Sprite"}, {"size", size}, {"color", color}, {"order", order}}}}};
}

// Takes the image fields by value and adds the type to its own copy, so a caller can reuse the
// same JSON.
json UiImage(const char* name, json position, json size, json image) {
    image["type"] = "Image";
    return {{"name", name},
            {"position", position},
            {"components", {{{"type", "UiRect"}, {"size", size}}, image}}};
}

class RendererTest : public ::testing::Test {
protected:
    // The scene must be written before Start can load it. The default size equals the UI reference
    // surface, so one UI unit is one pixel unless a test passes another size.
    void Show(json objects, int width = 1280, int height = 720) {
        world.WriteScene("Picture", {{"objects", objects}});
        world.Start("Picture");
        frame = std::make_unique<FrameSurface>(width, height, world.Root());
        Draw();
    }
    // Drops the result of FrameSurface::Draw, which tells whether the frame was really drawn; the
    // frame change tests call it directly for that.
    void Draw() { frame->Draw(world.engine()); }
    // Red, green, blue as 0..255.
    std::array<int, 3> Pixel(int x, int y) const {
        return testing::PixelRgb(frame->surface(), x, y);
    }
    // The threshold is on the sum of the three channels, out of 765, so a faint trace at a
    // smoothed edge still counts as dark.
    bool Lit(int x, int y) const {
        const auto p = Pixel(x, y);
        return p[0] + p[1] + p[2] > 60;
    }
    testing::TestWorld world;
    std::unique_ptr<FrameSurface> frame;
};

using Rgb = std::array<int, 3>;

// The camera's own position lands on the middle pixel (640, 360). The red box reaches one unit, 72
// pixels, from there, so 70 is inside and 75 outside. The green box is 7.5 units to the left, and
// 7.5 times 72 is 540.
TEST_F(RendererTest, TheCameraShowsTwiceItsSizeInWorldUnitsFromBottomToTop) {
    // Camera at (2, 1) with orthographic size 5: 72 pixels a unit on the 720-pixel screen.
    Show({CameraAt(2, 1), WorldBox("Box", {2, 1, 0}, {2, 2}, {1, 0, 0, 1}),
          WorldBox("Left", {-5.5, 1, 0}, {1, 1}, {0, 1, 0, 1})});
    EXPECT_EQ(Pixel(640, 360), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(640 + 70, 360 - 70), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(640 + 75, 360), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(640 - 540, 360), (Rgb{0, 255, 0})) << "7.5 units left of the middle";
}

// The front box is listed first, so drawing in scene order would cover it. It reaches 72 pixels
// from the middle and the back one 108, so at 90 the back one shows alone.
TEST_F(RendererTest, HigherOrderDrawsOnTopWhateverTheSceneOrder) {
    Show({CameraAt(0, 0), WorldBox("Front", {0, 0, 0}, {2, 2}, {0, 0, 1, 1}, 5),
          WorldBox("Back", {0, 0, 0}, {3, 3}, {1, 0, 0, 1}, 0)});
    EXPECT_EQ(Pixel(640, 360), (Rgb{0, 0, 255}));
    EXPECT_EQ(Pixel(640 + 90, 360), (Rgb{255, 0, 0}));
}

// The negative alpha goes in as it stands, so neither the loader nor the blending may turn it into
// something visible.
TEST_F(RendererTest, AlphaAtOrBelowZeroHidesASprite) {
    Show({CameraAt(0, 0), WorldBox("Hidden", {0, 0, 0}, {2, 2}, {1, 1, 1, -0.5})});
    EXPECT_EQ(Pixel(640, 360), (Rgb{0, 0, 0}));
}

// The picture takes rows 180 to 540. The marker's centre is 100 reference units up, which is 50
// pixels above row 540, so row 490. Its half width is 25 pixels, so 40 to the right is already
// outside.
TEST_F(RendererTest, TheUiHasItsOriginBottomLeftAndIsLetterboxedIntoTheOutput) {
    // 640x720 output: the reference surface at half size, 180 pixels of bar above and below.
    Show({CameraAt(0, 0), UiImage("Marker", {100, 100, 0}, {100, 100}, {{"color", {1, 1, 0, 1}}})},
         640, 720);
    EXPECT_EQ(Pixel(50, 720 - 180 - 50), (Rgb{255, 255, 0}));
    EXPECT_EQ(Pixel(320, 100), (Rgb{0, 0, 0})) << "the bar";
    EXPECT_EQ(Pixel(320, 300), (Rgb{0, 0, 0})) << "the camera's background";
    EXPECT_FALSE(Lit(50 + 40, 720 - 180 - 50)) << "100 reference pixels are 50 output pixels";
}

struct FillCase {
    const char* what;
    const char* fill;
    float amount;
    std::vector<std::pair<int, int>> lit, dark;  // offsets from the image's centre, y up
};

// Uses WithParamInterface, since TestWithParam would bring in a second ::testing::Test base beside
// the one RendererTest already has.
class RendererFillTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

// The circle has a radius of 100 and the probes lie at most 57 from its centre, so a dark one is
// dark because of the fill and not because of the outline.
TEST_P(RendererFillTest, ShowsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    Show({CameraAt(0, 0),
          UiImage("Gauge", {640, 360, 0}, {200, 200},
                  {{"shape", "circle"}, {"fill", c.fill}, {"fillAmount", c.amount}})});
    for (auto [dx, dy] : c.lit)
        EXPECT_TRUE(Lit(640 + dx, 360 - dy)) << c.what << " " << dx << "," << dy;
    for (auto [dx, dy] : c.dark)
        EXPECT_FALSE(Lit(640 + dx, 360 - dy)) << c.what << " " << dx << "," << dy;
}

// The cases fix the directions: horizontal fills from the left, and radial starts at the top and
// goes clockwise, so a quarter is the upper right and three quarters leave the upper left empty.
// With fill none the amount is ignored: 0.1 still shows the whole disc.
INSTANTIATE_TEST_SUITE_P(
    Fills, RendererFillTest,
    ::testing::Values(
        FillCase{"horizontal half", "horizontal", 0.5f, {{-50, 0}, {-5, 40}}, {{50, 0}, {10, -40}}},
        FillCase{"radial quarter", "radial", 0.25f, {{40, 40}}, {{-40, 40}, {40, -40}, {-40, -40}}},
        FillCase{"radial three quarters",
                 "radial",
                 0.75f,
                 {{40, 40}, {40, -40}, {-40, -40}},
                 {{-40, 40}}},
        FillCase{"none", "none", 0.1f, {{40, 40}, {-40, 40}, {40, -40}, {-40, -40}}, {}}));

struct WorldShapeCase {
    const char* shape;
    std::vector<float> size;                      // world units
    std::vector<std::pair<int, int>> lit, dark;  // pixels from the sprite's centre, y up
};

class RendererWorldShapeTest : public RendererTest,
                               public ::testing::WithParamInterface<WorldShapeCase> {};

// The shape name is put into the sprite before the scene is written, so it takes the same way
// through the loader as in a real scene.
TEST_P(RendererWorldShapeTest, FillsItsOutline) {
    const WorldShapeCase& c = GetParam();
    json box = WorldBox("Shape", {0, 0, 0}, c.size, {1, 1, 1, 1});
    box["components"][0]["shape"] = c.shape;
    Show({CameraAt(0, 0), box});
    for (auto [dx, dy] : c.lit) EXPECT_TRUE(Lit(640 + dx, 360 - dy)) << dx << "," << dy;
    for (auto [dx, dy] : c.dark) EXPECT_FALSE(Lit(640 + dx, 360 - dy)) << dx << "," << dy;
}

// In the star, (32, 45) is 55 pixels from the centre but points at the notch, so it is dark, while
// (57, 18) is 60 out and lies on the next point. In the spiked box, -115 is on a tooth and -101 in
// the gap beside it. The last argument names each test after its shape; gtest takes letters,
// digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RendererWorldShapeTest,
    ::testing::Values(
        // 144 pixels across: the top point reaches 72 up, the notch beside it only 35 out.
        WorldShapeCase{"star", {2, 2}, {{0, 0}, {0, 66}, {57, 18}}, {{32, 45}, {-32, 45}}},
        // 288 by 144 pixels with teeth 14 deep: nine along the bottom, the first tip at -115.
        // 144 pixels across: only its edge, 2 pixels wide, is drawn.
        WorldShapeCase{"roundedOutline", {2, 2}, {{-71, 0}, {0, 71}}, {{0, 0}, {-60, 0}}},
        WorldShapeCase{"spikedBox",
                       {4, 2},
                       {{0, 0}, {-115, -68}, {-139, -44}},
                       {{-101, -68}, {-140, -68}, {140, 68}}}),
    [](const auto& info) { return std::string(info.param.shape); });

// The object is turned by 90 degrees, so a label that turned with it would have a different
// vertical extent.
TEST_F(RendererTest, ASpritesLabelIsDrawnUprightOnIt) {
    json labelled = WorldBox("Item", {0, 0, 0}, {2, 2}, {1, 1, 1, 1});
    labelled["rotation"] = 90;
    labelled["components"][0].update({{"shape", "circle"}, {"label", "+3"}});
    Show({CameraAt(0, 0), labelled});
    // Black text on a white disc, inside the disc and about half its height.
    int dark = 0, top = 720, bottom = 0;
    // The searched window's corners are 68 pixels from the centre and the disc's radius is 72, so
    // a dark pixel found here belongs to the text and not to the background.
    for (int y = 360 - 55; y < 360 + 55; ++y)
        for (int x = 640 - 40; x < 640 + 40; ++x)
            if (!Lit(x, y)) {
                ++dark;
                // The limits start inverted, top at 720 and bottom at 0, so the first dark pixel
                // sets both. Without any dark pixel the difference is -720 and the check fails.
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(dark, 200);
    EXPECT_NEAR(bottom - top, 50, 16) << "the plus and the digit, upright";
}

// The image is white, so the red channel alone gives the brightness.
TEST_F(RendererTest, AButtonLooksDimmerDisabledAndWhenHoveredOrPressed) {
    const json image = {{"shape", "box"}, {"color", {1, 1, 1, 1}}};
    json button = UiImage("Button", {640, 360, 0}, {200, 100}, image);
    button["components"].push_back({{"type", "Button"}});
    Show({CameraAt(0, 0), button});
    const int normal = Pixel(640, 360)[0];
    frame->renderer().SetHover(Vec2{640, 360});
    Draw();
    const int hovered = Pixel(640, 360)[0];
    // The hover point stays set for the rest of the test, so this is a button both hovered and
    // pressed, which must be darker than hovered alone.
    world.Get<Button>("Button").pressed = true;
    Draw();
    const int pressed = Pixel(640, 360)[0];
    // The press is taken back first, so the last reading shows the disabled look and not a mixture
    // of the two.
    world.Get<Button>("Button").pressed = false;
    world.Get<Button>("Button").interactable = false;
    Draw();
    const int disabled = Pixel(640, 360)[0];
    EXPECT_EQ(normal, 255);
    EXPECT_LT(hovered, normal);
    EXPECT_LT(pressed, hovered);
    EXPECT_LT(disabled, pressed) << "half transparent over the dark background";
}

// RenderCount adds up the texts turned into textures, and TextureCount is how many are held now.
// The two together tell reuse from rendering again.
TEST_F(RendererTest, TextIsRenderedOnceAndDroppedWhenNoLongerShown) {
    json label = {{"name", "Label"},
                  {"position", {640, 360, 0}},
                  {"components",
                   {{{"type", "UiRect"}, {"size", {400, 80}}},
                    {{"type", "Text"}, {"text", "Level 7"}, {"fontSize", 48}}}}};
    Show({CameraAt(0, 0), label});
    // Without a font there would be nothing to count, so the test stops here.
    ASSERT_TRUE(frame->renderer().text().HasFont()) << "install fonts-dejavu-core";
    int lit = 0;
    for (int x = 440; x < 840; ++x) lit += Lit(x, 360);
    EXPECT_GT(lit, 10);
    for (int i = 0; i < 5; ++i) Draw();
    EXPECT_EQ(frame->renderer().text().RenderCount(), 1);

    world.Get<Text>("Label").text = "Level 8";
    // From the second of these draws on, nothing in the scene changes, yet the old text must still
    // grow old and be dropped. The 40 more frames leave room beyond the keeping time.
    for (int i = 0; i < TextCache::kKeepFrames + 40; ++i) Draw();
    EXPECT_EQ(frame->renderer().text().RenderCount(), 2);
    EXPECT_EQ(frame->renderer().text().TextureCount(), 1u) << "the old text's texture went";

    // A release also drops the texture of the text that is still on screen, so the next draw has
    // to render it again.
    world.engine().app().ReleaseUnusedAssets();
    Draw();
    EXPECT_EQ(frame->renderer().text().RenderCount(), 3) << "released, then rendered again";
    EXPECT_EQ(frame->renderer().text().TextureCount(), 1u);
}

// The box covers columns 490 to 790 and rows 300 to 420. The probes run ten pixels outside its
// left, right and upper edges, where one unwrapped line of this length at size 40 would show.
TEST_F(RendererTest, ALongTextIsWrappedAndShrunkIntoItsBox) {
    json label = {{"name", "Label"},
                  {"position", {640, 360, 0}},
                  {"components",
                   {{{"type", "UiRect"}, {"size", {300, 120}}},
                    {{"type", "Text"},
                     {"text", "A rather long line that cannot fit in one row of the box"},
                     {"fontSize", 40}}}}};
    Show({CameraAt(0, 0), label});
    for (int y = 0; y < 720; ++y) {
        EXPECT_FALSE(Lit(480, y)) << "nothing left of the box, row " << y;
        EXPECT_FALSE(Lit(800, y)) << "nothing right of the box, row " << y;
    }
    for (int x = 490; x < 790; ++x) EXPECT_FALSE(Lit(x, 360 - 70)) << "nothing above, column " << x;
}

TEST_F(RendererTest, AParticleBurstShowsOnlyWhilePlaying) {
    json burst = {{"name", "Burst"},
                  {"components",
                   {{{"type", "ParticleEffect"},
                     {"duration", 0.5},
                     {"count", 24},
                     {"speed", 3},
                     {"size", 0.2},
                     {"color", {1, 1, 1, 1}}}}}};
    Show({CameraAt(0, 0), burst});
    // Looks at every second pixel both ways in a 320-pixel square around the middle, 25600
    // samples, which is enough for small particles wherever they fly.
    const auto litAround = [this] {
        int lit = 0;
        for (int y = 200; y < 520; y += 2)
            for (int x = 480; x < 800; x += 2) lit += Lit(x, y);
        return lit;
    };
    // The scene has loaded but the burst has not been played, so it must not start by itself.
    EXPECT_EQ(litAround(), 0);
    world.Get<ParticleEffect>("Burst").Play();
    world.RunFrames(6);
    Draw();
    EXPECT_GT(litAround(), 20);
    // The first six frames are within the half second of the effect, and these thirty take it past
    // its end without any stop call.
    world.RunFrames(30);
    Draw();
    EXPECT_EQ(litAround(), 0);
}

// The line's points are in UI units like the marker. The marker ends at x 110, so the pixel at 600
// can be lit by the line alone. Taking away the image's alpha must hide the line too, although the
// line's own colour stays opaque.
TEST_F(RendererTest, AScreenLineShowsOnlyAsMuchAsItsObjectsImage) {
    json marker = UiImage("Marker", {100, 100, 0}, {20, 20}, {{"color", {1, 1, 1, 1}}});
    marker["components"].push_back({{"type", "LineRenderer"},
                                    {"points", {{100, 100}, {1100, 100}}},
                                    {"startWidth", 0.1},
                                    {"endWidth", 0.1},
                                    {"color", {1, 1, 1, 1}}});
    Show({CameraAt(0, 0), marker});
    EXPECT_TRUE(Lit(600, 720 - 100));
    world.Get<Image>("Marker").color.a = 0;
    Draw();
    EXPECT_FALSE(Lit(600, 720 - 100));
}

// A frame that would look exactly as the last one is not drawn: the surface keeps the picture.
// Any change at all draws the whole frame, as a fresh surface would show it.
struct FrameChangeCase {
    const char* what;
    std::function<void(testing::TestWorld&, std::optional<Vec2>& hover)> change;
    bool drawn;
};

class RendererFrameChangeTest : public RendererTest,
                                public ::testing::WithParamInterface<FrameChangeCase> {
protected:
    // The same state drawn on a surface of its own.
    bool SameAsAFreshSurface(std::optional<Vec2> hover) {
        FrameSurface fresh(1280, 720, world.Root());
        fresh.renderer().SetHover(hover);
        fresh.Draw(world.engine());
        const SDL_Surface* a = frame->surface();
        const SDL_Surface* b = fresh.surface();
        // Compares row by row and just the visible width, four bytes a pixel, because a row may be
        // followed by padding up to the pitch whose content means nothing.
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                            static_cast<const Uint8*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
                return false;
        return true;
    }
};

// Show has already drawn the starting state, so the Draw below compares against that. The second
// check catches a change that was wrongly skipped as well as one drawn in part.
TEST_P(RendererFrameChangeTest, IsDrawnOnlyWhenItWouldLookDifferent) {
    const FrameChangeCase& c = GetParam();
    json button = UiImage("Button", {640, 200, 0}, {300, 100}, {{"color", {1, 1, 1, 1}}});
    button["components"].push_back({{"type", "Button"}});
    button["components"].push_back({{"type", "Text"}, {"text", "Play"}, {"fontSize", 40},
                                    {"color", {0.2, 0.2, 0.2, 1}}});
    Show({CameraAt(0, 0), WorldBox("Ball", {0, 1, 0}, {0.5, 0.5}, {1, 0.8, 0.3, 1}), button});
    std::optional<Vec2> hover;
    c.change(world, hover);
    frame->renderer().SetHover(hover);
    EXPECT_EQ(frame->Draw(world.engine()), c.drawn);
    EXPECT_TRUE(SameAsAFreshSurface(hover)) << "the surface shows the state as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RendererFrameChangeTest,
    ::testing::Values(
        FrameChangeCase{"Nothing", [](testing::TestWorld&, std::optional<Vec2>&) {}, false},
        FrameChangeCase{"BallMovedAThirdOfAPixel",
                        [](testing::TestWorld& world, std::optional<Vec2>&) {
                            // 0.005 units times 72 pixels is 0.36 of a pixel, so comparing whole
                            // pixel positions would miss it.
                            world.Object("Ball").SetPosition({0.005f, 1, 0});
                        },
                        true},
        FrameChangeCase{"CaptionFadingALittle",
                        [](testing::TestWorld& world, std::optional<Vec2>&) {
                            world.Get<Text>("Button").color.a = 0.98f;
                        },
                        true},
        FrameChangeCase{"CaptionReworded",
                        [](testing::TestWorld& world, std::optional<Vec2>&) {
                            world.Get<Text>("Button").text = "Plays";
                        },
                        true},
        FrameChangeCase{"MouseOverTheButton",
                        [](testing::TestWorld&, std::optional<Vec2>& hover) {
                            // The hover point uses the UI's upward y: the button stands at height
                            // 200, which is row 520 on the surface.
                            hover = Vec2{640, 200};
                        },
                        true},
        FrameChangeCase{"MouseOverNothing",
                        [](testing::TestWorld&, std::optional<Vec2>& hover) {
                            // The button covers 490 to 790 across and 150 to 250 up. This point is
                            // outside, so setting a hover that touches nothing must not cause a
                            // draw.
                            hover = Vec2{100, 600};
                        },
                        false},
        FrameChangeCase{"SkyRecoloured",
                        [](testing::TestWorld& world, std::optional<Vec2>&) {
                            world.Get<Camera>("Camera").background = {0, 0, 0.01f, 1};
                        },
                        true},
        // The cached textures are freed and made again; a new one may take an old one's place.
        FrameChangeCase{"UnusedAssetsReleased",
                        [](testing::TestWorld& world, std::optional<Vec2>&) {
                            // The picture comes out the same, but the frame still has to be drawn:
                            // a texture's address or handle alone cannot prove that its content is
                            // the old one.
                            world.engine().app().ReleaseUnusedAssets();
                        },
                        true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace deflect
