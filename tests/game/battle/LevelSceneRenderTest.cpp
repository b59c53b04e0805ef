// The chapter-1 level drawn offscreen as a player sees it when the battle starts: the vehicle low
// on the screen below the crosshair, the sky above the ground and the two told apart, the enemy
// base out ahead between them. Averages of regions, never exact pixels.
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/window/GameWindow.h"
#include "tests/game/battle/BattleTestSupport.h"
#include "tests/support/PictureChecks.h"

namespace Vesmark::Testing {
namespace {

using Ember::Rect;
using Ember::Testing::Mean;

class LevelSceneRenderTest : public BattleTest {
 protected:
  static void SetUpTestSuite() { Ember::Testing::UseOffscreenDrivers(); }
  void TearDown() override { window.reset(); }
  std::unique_ptr<Ember::GameWindow> window;
};

TEST_F(LevelSceneRenderTest, TheVehicleSitsLowOnTheScreenUnderASkyThatIsNotTheGround) {
  MakeHub();
  window = Ember::Testing::OpenOffscreenWindow(engine, {540, 960});
  ASSERT_TRUE(window);
  ASSERT_TRUE(engine.Scenes().LoadScene(kChapterOneScene));
  Ember::PixelImage image = Ember::Testing::RenderFrames(engine, *window, 30);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  auto* fight = FightManager::Current();
  ASSERT_NE(fight, nullptr);
  ASSERT_NE(fight->PlayerVehicleGO(), nullptr);

  Ember::Camera* camera = Ember::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const float w = static_cast<float>(camera->PixelWidth()), h = static_cast<float>(camera->PixelHeight());
  Ember::Vec3 vehicle = camera->WorldToScreenPoint(fight->EnemyHitTarget()->GetTransform().Position());
  Ember::Vec3 base = camera->WorldToScreenPoint(fight->enemyBaseCenter.Get()->GetTransform().Position());
  // In front of the camera, in the lower third, roughly centred; the base ahead above the middle.
  EXPECT_GT(vehicle.z, 0);
  EXPECT_LT(vehicle.y / h, 0.33f);
  EXPECT_NEAR(vehicle.x / w, 0.5f, 0.2f);
  EXPECT_GT(base.y / h, 0.5f);
  EXPECT_LT(base.y / h, 0.75f);

  // Picture rectangles in its own pixels (bottom-up).
  auto band = [&](float from, float to) {
    return Rect{0, from * static_cast<float>(image.height), static_cast<float>(image.width),
                (to - from) * static_cast<float>(image.height)};
  };
  Ember::Testing::Average sky = Mean(image, band(0.85f, 0.98f));
  Ember::Testing::Average ground = Mean(image, band(0.38f, 0.45f));
  Ember::Testing::Average vehicleArea =
      Mean(image, Rect{image.width * 0.4f, 0.02f * image.height, image.width * 0.2f, 0.12f * image.height});
  EXPECT_GT(sky.b, sky.r) << "the sky is blue";
  EXPECT_GT(ground.r, ground.b) << "the ground is sand";
  EXPECT_GT(sky.Distance(ground), 0.3f);
  EXPECT_GT(vehicleArea.Distance(ground), 0.1f) << "the vehicle stands out from the sand";
}

}  // namespace
}  // namespace Vesmark::Testing
