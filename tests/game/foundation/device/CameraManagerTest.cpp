// The scene's camera registry: the named virtual camera it activates, and switching by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameras.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "game/foundation/device/CameraManager.h"
#include "tests/game/foundation/device/DeviceFixture.h"
#include "tests/support/TempContent.h"

namespace Vesmark::DeviceTest {
namespace {

// The members are initialised in the order they are declared, so the three cameras exist before
// the manager does, and all of them before a test body starts.
class CameraManagerTest : public DeviceFixture {
 protected:
  Ember::VirtualCamera* MakeVcam(const char* name) {
    return engine.CreateObject(name)->AddComponent<Ember::VirtualCamera>();
  }
  Ember::VirtualCamera* follow = MakeVcam("Follow Cam");
  Ember::VirtualCamera* aim = MakeVcam("Aim Cam");
  Ember::VirtualCamera* intro = MakeVcam("Intro Cam");
  // Creating the manager already makes it the Instance(), but the work of its first frame is still
  // to come. Tests therefore set its fields first and then call Frames(1).
  CameraManager* cameras = engine.CreateObject("Cameras")->AddComponent<CameraManager>();

  // A separate step, so that a test can leave the camera list empty, as the one for the UI camera
  // does.
  void Register() { cameras->vcams = {{"Follow", follow}, {"Aim", aim}, {"Intro", intro}}; }
  // Asks the engine's module and not the manager, so a test sees which camera is in effect and not
  // just what the manager recorded.
  Ember::VirtualCamera* Live() { return engine.GetModule<Ember::VirtualCameras>().LiveCamera(); }
};

TEST_F(CameraManagerTest, BeforeItsFirstFrameOnlyTheNamedCameraStaysActive) {
  Register();
  // Sets the field directly and not through SetCurVCamName, so that activating the named camera is
  // left to the manager's first frame.
  cameras->curVCamName = "Aim";
  EXPECT_EQ(CameraManager::Instance(), cameras);
  Frames(1);
  EXPECT_EQ(cameras->curVCam.Get(), aim);
  EXPECT_TRUE(aim->Enabled());
  EXPECT_FALSE(follow->Enabled());
  EXPECT_FALSE(intro->Enabled());
  EXPECT_EQ(Live(), aim);
}

// At namespace scope so that the lambda given to SetUICameraSource can read it without capturing
// anything.
Ember::Camera* gUiCamera = nullptr;

TEST_F(CameraManagerTest, TheUICameraIsStackedAloneOnTheMainCamera) {
  auto* mainCamera = engine.CreateObject("Main Camera")->AddComponent<Ember::Camera>();
  auto* stale = engine.CreateObject("Old Overlay")->AddComponent<Ember::Camera>();
  gUiCamera = engine.CreateObject("UI Camera")->AddComponent<Ember::Camera>();
  gUiCamera->renderType = Ember::CameraRenderType::Overlay;
  stale->renderType = Ember::CameraRenderType::Overlay;
  // Fills the stack beforehand. A final size of one then shows that the manager replaced the
  // content and did not append to it.
  mainCamera->AddToStack(*stale);
  cameras->main = mainCamera;
  // Has to be set before the frame in which the manager builds the stack.
  CameraManager::SetUICameraSource([] { return gUiCamera; });
  Frames(1);
  // The source is static and outlasts this test, so it is cleared before the camera it returns is
  // destroyed with the engine.
  CameraManager::SetUICameraSource(nullptr);
  ASSERT_EQ(mainCamera->stack.size(), 1u);
  EXPECT_EQ(mainCamera->stack[0].Get(), gUiCamera);
}

TEST_F(CameraManagerTest, SwitchingByNameActivatesTheEntryAndAnUnknownNameOnlyStoresTheText) {
  Register();
  cameras->curVCamName = "Follow";
  Frames(1);
  // The switch takes effect within the call, as the next checks run without a frame. The live
  // camera is read only after one.
  cameras->SetCurVCamName("Intro");
  EXPECT_EQ(cameras->curVCam.Get(), intro);
  EXPECT_TRUE(intro->Enabled());
  EXPECT_FALSE(follow->Enabled());
  Frames(1);
  EXPECT_EQ(Live(), intro);

  // No entry matches, so the stored name and the active camera differ from here on: the name reads
  // "Nowhere" while the intro camera stays enabled.
  cameras->SetCurVCamName("Nowhere");
  EXPECT_EQ(cameras->CurVCamName(), "Nowhere");
  EXPECT_EQ(cameras->curVCam.Get(), intro);
  EXPECT_TRUE(intro->Enabled());
  Frames(1);
  EXPECT_EQ(Live(), intro);
}

TEST_F(CameraManagerTest, ItsCameraListIsReadFromContentWithReferences) {
  Ember::Testing::TempContent content;
  // The references name children that are listed after the component using them, so they can be
  // resolved only once the whole template has been built.
  content.WriteTemplate("Rig", R"({"name": "Rig",
    "components": [{"type": "CameraManager", "fields": {"curVCamName": "Two",
      "vcams": [{"name": "One", "cam": {"ref": "A"}}, {"name": "Two", "cam": {"ref": "B"}}]}}],
    "children": [{"name": "A", "components": [{"type": "VirtualCamera"}]},
                 {"name": "B", "components": [{"type": "VirtualCamera"}]}]})");
  {
    // The content folder is given when an engine is constructed, so this test needs one of its
    // own. The block destroys it before the temporary content goes.
    Ember::Engine other{Ember::EngineOptions{.contentDir = content.Path()}};
    Ember::GameObject* rig = other.GetResources().Instantiate("Rig");
    ASSERT_NE(rig, nullptr);
    auto* registry = rig->GetComponent<CameraManager>();
    ASSERT_EQ(registry->vcams.size(), 2u);
    EXPECT_EQ(registry->vcams[1].name, "Two");
    EXPECT_EQ(registry->vcams[1].cam.Get(), rig->Find("B")->GetComponent<Ember::VirtualCamera>());
    // Activation waits for the first frame here too: "Two" selects B, and A is switched off.
    Ember::Testing::RunFrames(other, 1);
    EXPECT_FALSE(rig->Find("A")->GetComponent<Ember::VirtualCamera>()->Enabled());
    EXPECT_EQ(registry->curVCam.Get(), registry->vcams[1].cam.Get());
  }
}

}  // namespace
}  // namespace Vesmark::DeviceTest
