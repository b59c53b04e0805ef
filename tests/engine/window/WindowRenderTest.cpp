// The window drawn offscreen (SDL's offscreen driver, OpenGL on the software renderer, no X
// server), checked the way a person would look at it: regions and colours, never exact pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/EngineComponents.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/GameWindow.h"
#include "engine/window/Letterbox.h"
#include "engine/window/PixelImage.h"
#include "engine/window/WindowInput.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PictureChecks.h"
#include "tests/support/TempFolder.h"

namespace Ember {
namespace {

using Testing::Average;
using Testing::InkFraction;
using Testing::Inset;
using Testing::Mean;
using Testing::PixelAt;

class WindowTest : public Testing::EngineFixture {
 protected:
  WindowTest() : EngineFixture(EngineOptions{.contentDir = std::filesystem::path(VESMARK_TEST_DATA_DIR) / "window"}) {
    RegisterEngineComponents(ComponentRegistry::Global());
  }
  static void SetUpTestSuite() {
    // No display needed: CI has none.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void Open(const char* scene, Vec2 size = {540, 960}) {
    WindowOptions windowOptions;
    windowOptions.size = size;
    windowOptions.vsync = false;
    std::string error;
    window_ = GameWindow::Open(engine, windowOptions, error);
    // No GL context is a failure of this machine's set-up, and must show as one.
    ASSERT_TRUE(window_) << "the offscreen OpenGL window could not be opened: " << error;
    ASSERT_TRUE(engine.Scenes().LoadScene(scene));
  }

  PixelImage RenderFrames(int n) { return Testing::RenderFrames(engine, *window_, n); }

  Rect ScreenRectOf(const char* path) {
    GameObject* o = engine.Find(path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<RectTransform>()->ScreenRect() : Rect{};
  }

  // Closed before the engine goes.
  std::unique_ptr<GameWindow> window_;
};

TEST_F(WindowTest, DialogWithChineseTextStandsOutFromTheBackground) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  PixelImage image = RenderFrames(2);

  // The picture is the drawable, and it has the canvas's portrait shape.
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  Vec2 canvas = engine.Find("Canvas")->GetComponent<Canvas>()->CanvasSize();
  EXPECT_NEAR(static_cast<float>(image.width) / static_cast<float>(image.height), canvas.x / canvas.y, 0.005f);
  EXPECT_NEAR(canvas.x / canvas.y, 1080.0f / 1920.0f, 0.005f);

  const Rect dialog = ScreenRectOf("Canvas/Dialog");
  EXPECT_NEAR(dialog.width, 420, 1);                                        // 840 reference units at half scale
  const Average panel = Mean(image, {dialog.x + 5, dialog.y + 5, 60, 60});  // a corner without text
  const Average background = Mean(image, {5, 200, 40, 40});
  EXPECT_GT(panel.Distance(background), 0.6f) << "the dialog does not stand out from the background";
  EXPECT_NEAR(background.g, 0.3f, 0.05f);
  EXPECT_NEAR(panel.r, 0.95f, 0.05f);

  // The title's box holds glyphs: some pixels far from the panel colour, but far from all of them.
  const Color paper{0.95f, 0.93f, 0.86f, 1};
  const Rect title = ScreenRectOf("Canvas/Dialog/Title");
  const float ink = InkFraction(image, title, paper);
  EXPECT_GT(ink, 0.04f) << "no glyph pixels in the title";
  EXPECT_LT(ink, 0.6f);
  // The rich-text colour tag paints its characters red.
  int red = 0;
  for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.height); ++y)
    for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.width); ++x) {
      Color c = PixelAt(image, {static_cast<float>(x), static_cast<float>(y)});
      red += c.r > 0.6f && c.g < 0.4f && c.b < 0.4f;
    }
  EXPECT_GT(red, 20) << "the <color> run was not drawn in its colour";
  // The button's label is drawn over the button (children after their parent).
  const Rect confirm = ScreenRectOf("Canvas/Dialog/Confirm");
  EXPECT_GT(InkFraction(image, Inset(confirm, 4), {0.9f, 0.45f, 0.1f, 1}), 0.03f);
}

TEST_F(WindowTest, CanvasGroupAlphaFadesEveryGraphicBelowIt) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  const Rect dialog = ScreenRectOf("Canvas/Dialog");
  const Rect corner{dialog.x + 5, dialog.y + 5, 60, 60};
  auto* group = engine.Find("Canvas/Dialog")->GetComponent<CanvasGroup>();
  const Average background = Mean(RenderFrames(2), {5, 200, 40, 40});

  group->alpha = 0;
  PixelImage hidden = RenderFrames(1);
  EXPECT_LT(Mean(hidden, corner).Distance(background), 0.02f);
  EXPECT_LT(InkFraction(hidden, ScreenRectOf("Canvas/Dialog/Title"), {0.12f, 0.3f, 0.38f, 1}), 0.001f);

  group->alpha = 0.5f;
  const Average half = Mean(RenderFrames(1), corner);
  EXPECT_NEAR(half.r, (0.95f + 0.12f) / 2, 0.04f);
}

TEST_F(WindowTest, FilledAndSpriteImagesShowTheirPart) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  PixelImage image = RenderFrames(2);
  const Rect bar = ScreenRectOf("Canvas/Progress");
  const Vec2 mid = bar.Center();
  // Horizontal fill from the left, half full.
  Color filled = PixelAt(image, {bar.x + bar.width * 0.25f, mid.y});
  Color empty = PixelAt(image, {bar.x + bar.width * 0.75f, mid.y});
  EXPECT_GT(filled.g, 0.7f);
  EXPECT_NEAR(empty.g, 0.3f, 0.05f);  // the background shows through

  // A radial fill from the bottom, clockwise, half full: the left half of the disc's box.
  const Rect dial = ScreenRectOf("Canvas/Dial");
  const Vec2 dc = dial.Center();
  for (Vec2 offset : {Vec2{-0.3f, 0.3f}, Vec2{-0.3f, -0.3f}, Vec2{-0.45f, 0.45f}})
    EXPECT_GT(PixelAt(image, dc + Vec2{offset.x * dial.width, offset.y * dial.height}).r, 0.9f);
  for (Vec2 offset : {Vec2{0.3f, 0.3f}, Vec2{0.3f, -0.3f}})
    EXPECT_LT(PixelAt(image, dc + Vec2{offset.x * dial.width, offset.y * dial.height}).r, 0.2f);
  engine.Find("Canvas/Dial")->GetComponent<Image>()->SetFillAmount(0.25f);  // bottom left quarter only
  image = RenderFrames(1);
  EXPECT_GT(PixelAt(image, dc + Vec2{-0.3f * dial.width, -0.3f * dial.height}).r, 0.9f);
  EXPECT_LT(PixelAt(image, dc + Vec2{-0.3f * dial.width, 0.3f * dial.height}).r, 0.2f);

  // A mask clips what is below it to its box.
  const Rect clip = ScreenRectOf("Canvas/Clip");
  Color inside = PixelAt(image, clip.Center());
  Color beyond = PixelAt(image, clip.Center() + Vec2{clip.width, 0});
  EXPECT_GT(inside.r + inside.b, 1.8f);
  EXPECT_NEAR(beyond.g, 0.3f, 0.05f);
  EXPECT_LT(beyond.r, 0.2f);

  // content/sprites/Flag.png: left half red, right half green.
  const Rect flag = ScreenRectOf("Canvas/Flag");
  Color left = PixelAt(image, {flag.x + flag.width * 0.2f, flag.Center().y});
  Color right = PixelAt(image, {flag.x + flag.width * 0.8f, flag.Center().y});
  EXPECT_GT(left.r, 0.8f);
  EXPECT_LT(left.g, 0.2f);
  EXPECT_GT(right.g, 0.8f);
  EXPECT_LT(right.r, 0.2f);
  // The sprite's size reaches the UI, so native sizes work.
  engine.Find("Canvas/Flag")->GetComponent<Image>()->SetNativeSize();
  EXPECT_EQ(engine.Find("Canvas/Flag")->GetComponent<RectTransform>()->SizeDelta(), (Vec2{4, 2}));
}

TEST_F(WindowTest, MissingSpriteIsLoggedOnceAndDrawnAsItsColour) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  auto* flag = engine.Find("Canvas/Flag")->GetComponent<Image>();
  flag->sprite = "../scenes/Dialog";
  flag->color = {0, 0, 1, 1};
  LogCapture log;
  PixelImage image = RenderFrames(3);
  ASSERT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_NE(log.Lines().front().text.find("\"Canvas/Flag\" Image field \"sprite\""), std::string::npos)
      << log.Lines().front().text;
  Color c = PixelAt(image, ScreenRectOf("Canvas/Flag").Center());
  EXPECT_GT(c.b, 0.9f);
  EXPECT_LT(c.r, 0.1f);
}

TEST_F(WindowTest, TextIsRasterisedAndShapedOnceAndNotEveryFrame) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  RenderFrames(2);
  const long long seen = window_->Stats().glyphsRasterised;
  const long long shaped = window_->Stats().stringsShaped;
  EXPECT_GT(seen, 0);
  EXPECT_GT(shaped, 0);
  EXPECT_GT(window_->Stats().glyphs, 8);
  RenderFrames(10);
  EXPECT_EQ(window_->Stats().glyphsRasterised, seen);
  EXPECT_EQ(window_->Stats().stringsShaped, shaped);
  // Known characters in a new order cost nothing to rasterise, and one string to shape; a new
  // character costs one glyph.
  engine.Find("Canvas/Dialog/Confirm/Text")->GetComponent<Label>()->SetText("定确");
  RenderFrames(1);
  EXPECT_EQ(window_->Stats().glyphsRasterised, seen);
  EXPECT_EQ(window_->Stats().stringsShaped, shaped + 1);
  engine.Find("Canvas/Dialog/Confirm/Text")->GetComponent<Label>()->SetText("好");
  RenderFrames(3);
  EXPECT_EQ(window_->Stats().glyphsRasterised, seen + 1);
  EXPECT_EQ(window_->Stats().stringsShaped, shaped + 2);
}

TEST_F(WindowTest, TextIsDrawnWhereItWasMeasured) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  // Latin letters, whose real advances are far from the estimate's: centred by the measured
  // width, the ink is centred only if the glyphs are drawn at those advances.
  auto* label = engine.Find("Canvas/Dialog/Confirm/Text")->GetComponent<Label>();
  label->SetText("OK Vesmark");
  const PixelImage image = RenderFrames(2);
  const Rect box = ScreenRectOf("Canvas/Dialog/Confirm/Text");
  const float scale = box.width / label->GetRectTransform()->GetRect().width;
  ASSERT_EQ(label->Layout().lines.size(), 1u);
  const float measured = label->Layout().lines[0].width * scale;
  const Color ground = PixelAt(image, {box.x + 2, box.y + 2});
  float inkLeft = box.x + box.width, inkRight = box.x;
  for (float x = box.x; x < box.x + box.width; ++x)
    if (InkFraction(image, {x, box.y, 1, box.height}, ground) > 0) {
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x + 1);
    }
  ASSERT_GT(inkRight, inkLeft) << "no text drawn";
  EXPECT_NEAR((inkLeft + inkRight) / 2, box.Center().x, 2.0f);
  // Side bearings make the ink a little narrower than the advances.
  EXPECT_LE(inkRight - inkLeft, measured + 1);
  EXPECT_GE(inkRight - inkLeft, measured * 0.9f);
}

TEST_F(WindowTest, WindowInputGoesThroughTheEventSystem) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  RenderFrames(1);
  int clicks = 0;
  engine.Find("Canvas/Dialog/Confirm")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  const Vec2 centre = ScreenRectOf("Canvas/Dialog/Confirm").Center();
  EventSystem& events = engine.GetModule<EventSystem>();
  WindowInput& input = window_->Input();

  // The mouse is one finger: pointer 0 while its button is down, and no hover while it is up.
  input.MouseMove(centre);
  RenderFrames(1);
  EXPECT_FALSE(events.PointerData(0));
  input.MouseDown(centre);
  EXPECT_EQ(input.PointerOf(WindowInput::kMouse), 0);
  RenderFrames(1);
  EXPECT_TRUE(events.IsPointerDown(0));
  input.MouseUp(centre);
  RenderFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(input.PointerOf(WindowInput::kMouse), -1);

  // Touches take the lowest free ids, as a phone numbers them.
  input.FingerDown(77, {10, 10});
  input.FingerDown(78, {20, 20});
  EXPECT_EQ(input.PointerOf(77), 0);
  EXPECT_EQ(input.PointerOf(78), 1);
  input.FingerUp(77, {10, 10});
  input.FingerDown(79, centre);
  EXPECT_EQ(input.PointerOf(79), 0);
  input.FingerUp(79, centre);
  input.FingerUp(78, {20, 20});
  RenderFrames(1);
  EXPECT_EQ(clicks, 2);

  // Escape is the back key, once per press however long it is held.
  int backs = 0;
  auto sub = events.OnKeyDown().AddListener([&](const std::string& key) { backs += key == "back"; });
  input.Key("back", true, false);
  input.Key("back", true, true);
  RenderFrames(1);
  EXPECT_EQ(backs, 1);
  (void)sub;
}

// A click as the window gets it from SDL: a window point, in points from the top left.
void PushMouseButton(Uint32 type, Vec2 windowPoint) {
  SDL_Event e{};
  e.type = type;
  e.button.which = 0;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<Sint32>(windowPoint.x);
  e.button.y = static_cast<Sint32>(windowPoint.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(WindowTest, ALandscapeWindowLetterboxesThePortraitPicture) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog", {1920, 1080}));
  PixelImage image = RenderFrames(2);
  ASSERT_EQ(image.width, 1920);
  ASSERT_EQ(image.height, 1080);
  const Letterbox box = window_->Picture();
  EXPECT_EQ(box, (Letterbox{656, 0, 608, 1080}));
  // Cameras and canvases lay out for the picture, in the portrait shape, never for the window.
  EXPECT_EQ(engine.GetModule<CameraSystem>().ScreenWidth(), 608);
  EXPECT_EQ(engine.GetModule<CameraSystem>().ScreenHeight(), 1080);
  Vec2 canvas = engine.Find("Canvas")->GetComponent<Canvas>()->CanvasSize();
  EXPECT_NEAR(canvas.x / canvas.y, 1080.0f / 1920.0f, 0.005f);

  // Black bars at both sides; the camera's clear and the canvas stay inside the box.
  for (Rect bar : {Rect{0, 0, 650, 1080}, Rect{1270, 0, 650, 1080}}) {
    const Average a = Mean(image, bar);
    EXPECT_LT(a.r + a.g + a.b, 0.01f) << "bar at x " << bar.x;
  }
  EXPECT_NEAR(Mean(image, {box.x + 4.0f, 40, 20, 20}).g, 0.3f, 0.05f);  // the canvas background
  // The dialog is drawn where the UI puts it, moved into the box.
  const Rect dialog = ScreenRectOf("Canvas/Dialog");
  EXPECT_NEAR(Mean(image, {box.x + dialog.x + 5, dialog.y + 5, 30, 30}).r, 0.95f, 0.05f);
}

TEST_F(WindowTest, ClicksMapThroughTheLetterboxAndABarReachesNothing) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog", {1920, 1080}));
  RenderFrames(1);
  int clicks = 0;
  engine.Find("Canvas/Dialog/Confirm")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  EventSystem& events = engine.GetModule<EventSystem>();
  const Letterbox box = window_->Picture();
  const Vec2 centre = ScreenRectOf("Canvas/Dialog/Confirm").Center();
  // The offscreen window has as many points as pixels; window y runs down from the top.
  const Vec2 atButton{static_cast<float>(box.x) + centre.x, 1080 - centre.y};

  PushMouseButton(SDL_MOUSEBUTTONDOWN, atButton);
  RenderFrames(1);
  ASSERT_TRUE(events.IsPointerDown(0));
  const std::optional<Vec2> pressed = events.PointerPosition(0);
  ASSERT_TRUE(pressed);
  EXPECT_NEAR(pressed->x, centre.x, 1);
  EXPECT_NEAR(pressed->y, centre.y, 1);
  PushMouseButton(SDL_MOUSEBUTTONUP, atButton);
  RenderFrames(1);
  EXPECT_EQ(clicks, 1);

  // At the button's height on either bar: without the box this would land on the canvas.
  for (float x : {static_cast<float>(box.x) - 300, static_cast<float>(box.x + box.width) + 50}) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, {x, atButton.y});
    RenderFrames(1);
    EXPECT_FALSE(events.IsPointerDown(0)) << "a press on the bar at x " << x << " went down";
    PushMouseButton(SDL_MOUSEBUTTONUP, {x, atButton.y});
    RenderFrames(1);
  }
  EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, SceneObjectsDrawWhereTheCameraPutsThem) {
  ASSERT_NO_FATAL_FAILURE(Open("Shapes"));
  PixelImage image = RenderFrames(2);
  const Camera* camera = Camera::Main();
  ASSERT_TRUE(camera);
  auto at = [&](Vec3 world) {
    Vec3 s = camera->WorldToScreenPoint(world);
    return PixelAt(image, {s.x, s.y});
  };
  // Lit opaque shapes in their colours, at the headless camera's screen points.
  Color red = at({-2, 2, 0});
  EXPECT_GT(red.r, 0.6f);
  EXPECT_LT(red.g + red.b, 0.1f);
  Color green = at({0, -2, 0});
  EXPECT_GT(green.g, 0.6f);
  // The transparent glass comes after the opaque wall behind it: both show.
  Color glass = at({2, 2, 0});
  EXPECT_GT(glass.r, 0.3f);
  EXPECT_GT(glass.b, 0.15f);
  // The line renderer is a strip of its colour.
  Color laser = at({0, -4, 0});
  EXPECT_GT(laser.r, 0.8f);
  EXPECT_GT(laser.b, 0.8f);
  EXPECT_LT(laser.g, 0.2f);
  // A particle is a camera-facing dot of its colour, brightest at its centre.
  Color spark = at({2, -2, 0});
  EXPECT_GT(spark.g, 0.8f);
  EXPECT_GT(spark.b, 0.8f);
  EXPECT_LT(spark.r, 0.2f);
  EXPECT_EQ(window_->Stats().particles, 1);
  // The camera's background where nothing is.
  Color empty = at({0, 4.5f, 0});
  EXPECT_LT(empty.r + empty.g + empty.b, 0.05f);
  // The outline rims the sphere: just past its edge on screen it is yellow.
  Vec3 centre = camera->WorldToScreenPoint({0, -2, 0});
  Vec3 edge = camera->WorldToScreenPoint({0.75f, -2, 0});
  Color rim = PixelAt(image, {edge.x + 3, centre.y});
  EXPECT_GT(rim.r, 0.8f);
  EXPECT_GT(rim.g, 0.8f);
  EXPECT_LT(rim.b, 0.2f);
  EXPECT_EQ(window_->Stats().outlines, 1);
  EXPECT_EQ(window_->Stats().meshes, 4);
}

TEST_F(WindowTest, ScreenshotSurvivesThePngRoundTrip) {
  ASSERT_NO_FATAL_FAILURE(Open("Dialog"));
  PixelImage image = RenderFrames(1);
  Testing::TempFolder folder;
  auto file = folder.Path() / "shot.png";
  std::string error;
  ASSERT_TRUE(WritePng(file, image, error)) << error;
  auto back = ReadPng(file, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->width, image.width);
  EXPECT_EQ(back->height, image.height);
  EXPECT_EQ(back->rgba, image.rgba);
  std::filesystem::remove(file);
  EXPECT_FALSE(ReadPng(file, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePng(std::filesystem::path("/no/such/folder/shot.png"), image, error));
}

TEST(WindowOpen, DriverWithoutOpenGlFailsWithTheReason) {
  const char* before = std::getenv("SDL_VIDEODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine;
  std::string error;
  auto window = GameWindow::Open(engine, WindowOptions{Vec2{100, 100}, "test", false}, error);
  if (before)
    setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  EXPECT_FALSE(window);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Ember
