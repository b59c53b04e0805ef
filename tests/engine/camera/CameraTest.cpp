/*
 * Checks how a camera maps between world, viewport and screen points, and how CameraSystem picks
 * and orders cameras. The tests make cameras as components on engine objects and set their
 * transform, projection and depth directly. They then compare the results with values worked out
 * by hand or send a point out and back again. The screen size lives in CameraSystem and is shared
 * by the cameras, so a test that needs round numbers sets it before projecting anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember::Testing {
namespace {

class CameraTest : public EngineFixture {
 protected:
  // Each call makes a new object, so cameras made in sequence also have a known creation order,
  // which the tests for Main() and equal depths rely on. The engine owns the object; the returned
  // pointer is good only until that object is destroyed.
  Camera* MakeCamera(const std::string& name, std::string tag = std::string(kUntaggedTag)) {
    GameObject* o = engine.CreateObject(name);
    o->SetTag(std::move(tag));
    return o->AddComponent<Camera>();
  }
  CameraSystem& Cameras() { return engine.GetModule<CameraSystem>(); }
};

TEST_F(CameraTest, HeadlessScreenIsPortraitUntilTheWindowSetsIt) {
  Camera* c = MakeCamera("Cam");
  EXPECT_EQ(c->PixelWidth(), 1080);
  EXPECT_EQ(c->PixelHeight(), 1920);
  Cameras().SetScreenSize(800, 600);
  EXPECT_EQ(c->PixelWidth(), 800);
  EXPECT_FLOAT_EQ(c->Aspect(), 800.0f / 600.0f);
  // Sizes below 1 are raised to 1, which keeps Aspect() from dividing by zero.
  Cameras().SetScreenSize(0, -5);
  EXPECT_EQ(c->PixelWidth(), 1);
  EXPECT_EQ(c->PixelHeight(), 1);
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftWithYUp) {
  Cameras().SetScreenSize(1000, 1000);
  Camera* c = MakeCamera("Cam");
  // With 90 degrees the half height equals the depth, because tan(45) is 1. At depth 10 a point 5
  // units up is half of the way from the centre to the top: 500 + 0.5 * 500 = 750.
  c->fieldOfView = 90;  // at depth d the screen spans -d..d both ways
  c->GetTransform().SetPosition({0, 0, -10});
  ExpectNear(c->WorldToScreenPoint({0, 0, 0}), {500, 500, 10}, 1e-3f);
  ExpectNear(c->WorldToScreenPoint({10, 0, 0}), {1000, 500, 10}, 1e-3f);
  ExpectNear(c->WorldToScreenPoint({0, 5, 0}), {500, 750, 10}, 1e-3f);
  ExpectNear(c->WorldToScreenPoint({-10, -10, 0}), {0, 0, 10}, 1e-3f);
  // This point is at depth 20, so 5 units are a quarter of the half width: 0.5 + 0.25 * 0.5 =
  // 0.625, and 0.375 for the -5 in y.
  ExpectNear(c->WorldToViewportPoint({5, -5, 10}), {0.625f, 0.375f, 20}, 1e-3f);
  // Behind the camera: negative depth.
  EXPECT_LT(c->WorldToScreenPoint({0, 0, -20}).z, 0);

  // Only x and y are scaled by the screen size; z is a depth in world units and passes through
  // unchanged.
  ExpectNear(c->ScreenToViewportPoint({250, 1000, 3}), {0.25f, 1, 3}, 1e-3f);
  ExpectNear(c->ViewportToScreenPoint({0.25f, 1, 3}), {250, 1000, 3}, 1e-3f);
}

TEST_F(CameraTest, ScreenPointRaysPassThroughTheWorldPoint) {
  // Each case places a camera and picks a point it can see. The rotated and rolled ones catch
  // mistakes in axis order that a camera at the origin would hide.
  struct Case {
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    Vec3 point;
  };
  const std::vector<Case> cases = {
      {.name = "perspective ahead",
       .orthographic = false,
       .position = {0, 0, 0},
       .euler = {0, 0, 0},
       .point = {1, 2, 15}},
      {.name = "perspective turned",
       .orthographic = false,
       .position = {5, 20, -8},
       .euler = {55, 30, 0},
       .point = {9, 0, 6}},
      {.name = "perspective rolled",
       .orthographic = false,
       .position = {-3, 4, 2},
       .euler = {10, -120, 25},
       .point = {-10, 1, -4}},
      {.name = "orthographic top-down",
       .orthographic = true,
       .position = {0, 30, 0},
       .euler = {90, 0, 0},
       .point = {3, 0, -2}},
      {.name = "orthographic tilted",
       .orthographic = true,
       .position = {2, 10, -10},
       .euler = {40, 15, 0},
       .point = {4, 1, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Camera* c = MakeCamera(k.name);
    c->orthographic = k.orthographic;
    c->orthographicSize = 12;
    c->GetTransform().SetPosition(k.position);
    c->GetTransform().SetEulerAngles(k.euler);

    Vec3 screen = c->WorldToScreenPoint(k.point);
    // A point behind the near plane would make the ray checks below meaningless, so a badly chosen
    // case stops the test here.
    ASSERT_GT(screen.z, c->nearClip) << "the case must put the point in front of the camera";
    Ray ray = c->ScreenPointToRay(screen);
    EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
    EXPECT_LT(ray.DistanceToLine(k.point), 2e-3f);
    // The distance above is to the whole line, which also runs backwards from the origin. This
    // rules out a ray pointing the opposite way.
    EXPECT_GT(ray.Project(k.point), 0) << "the point lies ahead along the ray";
    // The ray starts on the near plane.
    EXPECT_NEAR(Vec3::Dot(ray.origin - k.position, c->GetTransform().Forward()), c->nearClip, 1e-4f);
    // Depth brings the screen point back to the world point.
    ExpectNear(c->ScreenToWorldPoint(screen), k.point, 2e-3f);
    Ray viewportRay = c->ViewportPointToRay(c->WorldToViewportPoint(k.point));
    EXPECT_LT(viewportRay.DistanceToLine(k.point), 2e-3f);
  }
}

TEST_F(CameraTest, OrthographicRaysAllPointForward) {
  Camera* c = MakeCamera("Ortho");
  c->orthographic = true;
  c->GetTransform().SetEulerAngles({90, 0, 0});  // looking down
  ExpectNear(c->ScreenPointToRay(Vec2{0, 0}).direction, {0, -1, 0}, 1e-3f);
  // (1080, 1920) is the far corner of the default headless screen. Perspective rays through
  // opposite corners would spread apart; orthographic ones differ in origin only.
  ExpectNear(c->ScreenPointToRay(Vec2{1080, 1920}).direction, {0, -1, 0}, 1e-3f);
  // Half the view height is orthographicSize world units.
  Ray top = c->ViewportPointToRay(Vec2{0.5f, 1});
  Ray bottom = c->ViewportPointToRay(Vec2{0.5f, 0});
  EXPECT_NEAR(Vec3::Distance(top.origin, bottom.origin), 2 * c->orthographicSize, 1e-4f);
}

TEST_F(CameraTest, MainPrefersTheEnabledCameraTaggedMain) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* first = MakeCamera("First");
  Camera* second = MakeCamera("Second");
  EXPECT_EQ(Camera::Main(), first) << "without a tag, the first enabled camera";
  Camera* tagged = MakeCamera("Tagged", kMainCameraTag);
  EXPECT_EQ(Camera::Main(), tagged);
  tagged->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), first);
  // Deactivating the object counts the same as disabling the component: the camera is passed over
  // although it is still enabled itself.
  first->GetGameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), second);
  tagged->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), tagged);
  engine.DestroyImmediate(&tagged->GetGameObject());
  // `first` is still on an inactive object, so the choice falls to `second`, not back to the
  // earliest camera.
  EXPECT_EQ(Camera::Main(), second);
}

TEST_F(CameraTest, AnOverlayNeverStandsInForTheMainCamera) {
  Camera* ui = MakeCamera("UI Camera");
  ui->renderType = CameraRenderType::Overlay;
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* scene = MakeCamera("Scene Camera");
  EXPECT_EQ(Camera::Main(), scene);
}

TEST_F(CameraTest, StackedCamerasDrawRightAfterTheirBase) {
  Camera* main = MakeCamera("Main", kMainCameraTag);
  Camera* ui = MakeCamera("UI");
  Camera* hud = MakeCamera("HUD");
  Camera* loose = MakeCamera("Loose overlay");
  Camera* minimap = MakeCamera("Minimap");
  ui->renderType = hud->renderType = loose->renderType = CameraRenderType::Overlay;
  main->depth = 0;
  minimap->depth = 1;
  ui->depth = -10;  // the depth of a stacked camera does not move it ahead of its base
  // The minimap is an ordinary base camera and stands on its own by depth. `ui`, `hud` and `loose`
  // are overlays without a base, so they are left out.
  EXPECT_EQ(Cameras().DrawOrder(), (std::vector<Camera*>{main, minimap})) << "overlays in no stack are not drawn";

  EXPECT_TRUE(main->AddToStack(*ui));
  EXPECT_TRUE(main->AddToStack(*hud));
  // The stack is drawn in the order the cameras were added, and as a whole before minimap, whose
  // depth 1 comes after main's 0.
  EXPECT_EQ(Cameras().DrawOrder(), (std::vector<Camera*>{main, ui, hud, minimap}));

  // Refused: itself and a second copy; each with a warning naming the camera.
  {
    // Scoped to this block so the count covers just these two refusals.
    LogCapture log;
    EXPECT_FALSE(main->AddToStack(*main));
    EXPECT_FALSE(main->AddToStack(*ui));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"UI\" is already in its stack"));
  }
  // Disabled or destroyed members drop out; a base camera stacked on another is drawn only there.
  hud->SetEnabled(false);
  main->AddToStack(*minimap);
  // The minimap appears once, as part of main's stack, and no longer as a base camera at its own
  // depth.
  EXPECT_EQ(Cameras().DrawOrder(), (std::vector<Camera*>{main, ui, minimap}));
  engine.DestroyImmediate(&ui->GetGameObject());
  // `hud` is missing as well as the destroyed `ui`: it still exists, but a disabled camera is not
  // listed.
  EXPECT_EQ(main->StackedCameras(), std::vector<Camera*>{minimap});

  // Emptying the stack, as a scene's camera set-up does before it adds the UI camera again.
  main->ClearStack();
  EXPECT_TRUE(main->StackedCameras().empty());
  // Once out of the stack, the minimap returns to its own place by depth.
  EXPECT_EQ(Cameras().DrawOrder(), (std::vector<Camera*>{main, minimap}));
}

TEST_F(CameraTest, CamerasDrawInDepthOrderAndCullByLayer) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  Camera* c = MakeCamera("C");
  a->depth = 5;
  b->depth = -1;
  c->depth = 5;
  // Equal depths keep creation order, so A comes before C at depth 5.
  EXPECT_EQ(Cameras().ByDepth(), (std::vector<Camera*>{b, a, c}));
  a->cullingMask = (1u << 3) | (1u << 31);
  EXPECT_TRUE(a->SeesLayer(3));
  EXPECT_TRUE(a->SeesLayer(31));
  EXPECT_FALSE(a->SeesLayer(0));
  // Layer 32 has no bit in the mask and must simply read as unseen; shifting a 32-bit value by 32
  // would be undefined.
  EXPECT_FALSE(a->SeesLayer(32));
}

}  // namespace
}  // namespace Ember::Testing
