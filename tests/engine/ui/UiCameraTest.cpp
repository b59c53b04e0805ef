// A canvas drawn by a UI camera: boxes land on the same screen pixels as on an overlay canvas,
// screen points convert through the camera, hits and re-parenting work the same, and the canvas
// follows its camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Ember {
namespace {

using UiTest::ExpectNear;
using UiTest::ExpectRect;
using UiTest::kScreenCentre;

struct CameraCase {
  const char* name;
  bool orthographic;
  Vec3 position;
  Vec3 euler;
};

const CameraCase kCameras[] = {
    {.name = "orthographic", .orthographic = true, .position = {0, 0, -10}, .euler = {0, 0, 0}},
    {.name = "perspective, turned and tilted",
     .orthographic = false,
     .position = {30, -12, 400},
     .euler = {15, -35, 5}},
};

class UiCamera : public UiTest::UiFixture {
 protected:
  Camera& UseCamera(const CameraCase& c) {
    GameObject* o = engine.CreateObject("UI Camera");
    o->GetTransform().SetPosition(c.position);
    o->GetTransform().SetEulerAngles(c.euler);
    auto* camera = o->AddComponent<Camera>();
    camera->orthographic = c.orthographic;
    camera->orthographicSize = 5;
    camera->fieldOfView = 60;
    canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
    return *camera;
  }
};

TEST_F(UiCamera, BoxesConvertAndTakeHitsThroughTheCamera) {
  for (const auto& c : kCameras) {
    SCOPED_TRACE(c.name);
    Camera& camera = UseCamera(c);
    ASSERT_EQ(canvas.EventCamera(), &camera);
    EXPECT_EQ(RectTransformUtility::CanvasCamera(canvasRect), &camera);

    // The same pixels as on an overlay canvas.
    ExpectRect(canvasRect.ScreenRect(), {0, 0, 1080, 1920}, 0.05f);
    RectTransform& panel = Box("Panel", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    panel.SetOffsetMin({100, 200});
    panel.SetOffsetMax({-100, -200});
    RectTransform& corner = Box("Corner", &panel.GetGameObject(), {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100});
    ExpectRect(corner.ScreenRect(), {110, 1600, 200, 100}, 0.05f);

    // The widget's world position is in the camera's world, planeDistance in front of it.
    Vec3 viewCentre = camera.GetTransform().Position() + camera.GetTransform().Rotation() * Vec3::Forward() * 100;
    Vec3 world = canvasRect.WorldPosition();
    EXPECT_NEAR((world - viewCentre).Length(), 0, 1e-2f);
    ExpectNear(RectTransformUtility::WorldToScreenPoint(&camera, corner.WorldPosition()), Vec2{110, 1700}, 0.05f);

    // Screen points come back to the local points they came from.
    for (Vec2 local : {Vec2{10, -10}, Vec2{150, -60}, Vec2{-30, 40}, Vec2{190, -120}}) {
      Vec2 screen = RectTransformUtility::WorldToScreenPoint(
          &camera, corner.GetTransform().TransformPoint({local.x, local.y, 0}));
      Vec2 back;
      ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(corner, screen, back));
      ExpectNear(back, local, 0.05f);
      EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(corner, screen), corner.GetRect().Contains(local));
    }

    // A tap lands on the box under it.
    corner.GetGameObject().AddComponent<Image>();
    int clicks = 0;
    corner.GetGameObject().AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    Tap({210, 1650});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events.Raycast({90, 1650}).IsValid());

    // Re-parenting that keeps the world pose keeps the pixels.
    RectTransform& other = Box("Other", nullptr, {0.5f, 0}, {1, 1}, {0, 1}, {20, -40}, {-20, -80});
    corner.GetTransform().SetParent(&other.GetTransform(), true);
    ExpectRect(corner.ScreenRect(), {110, 1600, 200, 100}, 0.05f);
    ui.UpdateCanvases();
    ExpectRect(corner.ScreenRect(), {110, 1600, 200, 100}, 0.05f);

    // The canvas follows its camera.
    camera.GetTransform().Translate({3, -2, 1});
    ui.UpdateCanvases();
    ExpectRect(other.ScreenRect(), {560, 40, 520, 1840}, 0.05f);

    panel.GetGameObject().SetActive(false);
    other.GetGameObject().SetActive(false);
    camera.GetGameObject().SetActive(false);
  }
}

TEST_F(UiCamera, OverlaysDrawOverCameraCanvases) {
  UseCamera(kCameras[0]);
  canvas.sortingOrder = 10;
  Picture("Below", nullptr, {}, {200, 200});
  RectTransform& overlay = CreateUiObject(engine, "Overlay");
  overlay.GetGameObject().AddComponent<Canvas>();  // sorting order 0
  Picture("Above", &overlay.GetGameObject(), {}, {200, 200});
  EXPECT_EQ(events.Raycast(kScreenCentre).gameObject->Name(), "Above");
}

TEST_F(UiCamera, APlaneDistanceInsideTheNearClipIsMovedOutWithAWarning) {
  Camera& camera = UseCamera(kCameras[1]);
  canvas.planeDistance = 0;
  LogCapture log;
  ExpectRect(canvasRect.ScreenRect(), {0, 0, 1080, 1920}, 0.05f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Canvas\" Canvas field \"planeDistance\": 0"));
  EXPECT_GT(Vec3::Dot(canvasRect.WorldPosition() - camera.GetTransform().Position(),
                      camera.GetTransform().Rotation() * Vec3::Forward()),
            camera.nearClip);
}

TEST_F(UiCamera, WithoutAUsableCameraTheCanvasIsAnOverlay) {
  canvas.renderMode = CanvasRenderMode::ScreenSpaceCamera;
  EXPECT_EQ(canvas.EventCamera(), nullptr);  // none named
  ExpectRect(canvasRect.ScreenRect(), {0, 0, 1080, 1920});
  EXPECT_NEAR(canvasRect.WorldPosition().x, 540, 1e-3f);

  // A camera inside the canvas would chase the canvas that follows it.
  GameObject* inside = engine.CreateObject("Inside", &CanvasObject());
  canvas.worldCamera = inside->AddComponent<Camera>();
  LogCapture log;
  EXPECT_EQ(canvas.EventCamera(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Canvas\" Canvas field \"worldCamera\": \"Canvas/Inside\""));
  ExpectRect(canvasRect.ScreenRect(), {0, 0, 1080, 1920});
}

}  // namespace
}  // namespace Ember
