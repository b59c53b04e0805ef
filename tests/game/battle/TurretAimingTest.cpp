// Turret aiming and the touch surface: the aim point through the crosshair, drag aiming with its
// anchors and the pitch limits by slot size, turning while driving; fingers, long presses, drags.
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleRules.h"
#include "game/foundation/base/StringManager.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace Vesmark::Testing {
namespace {

// The barrel's pitch as a signed angle. Local Euler angles may read 350 for a barrel 10 degrees
// up, which becomes -10 and can be compared with the limits. Negative is up.
float Pitch(const Ember::GameObject& barrel) {
  return BattleRules::CorrectAngle(barrel.GetTransform().LocalEulerAngles().x);
}

// Angles above 180 lose a full turn, 190 - 360 = -170, while 180 itself stays. One that is already
// negative passes unchanged.
TEST(CorrectAngle, MapsAnAngleOfAFullTurnIntoTheHalfOpenHalfTurn) {
  struct Case {
    float in, out;
  };
  for (Case c : {Case{.in = 0, .out = 0}, Case{.in = 10, .out = 10}, Case{.in = 180, .out = 180},
                 Case{.in = 190, .out = -170}, Case{.in = 350, .out = -10}, Case{.in = -20, .out = -20}})
    EXPECT_FLOAT_EQ(BattleRules::CorrectAngle(c.in), c.out) << c.in;
}

// The speed is 50 / distance x base, held between 1 and the base: a distance of 10 gives 40 and is
// cut to 8, one of 1000 gives 0.4 and is raised to 1.
TEST(AimRotateLerp, TurnsFasterTowardNearPointsWithinTheBaseSpeed) {
  EXPECT_FLOAT_EQ(BattleRules::AimRotateLerp(8, 100), 4);   // 50 / 100 x 8
  EXPECT_FLOAT_EQ(BattleRules::AimRotateLerp(8, 10), 8);    // capped at the base
  EXPECT_FLOAT_EQ(BattleRules::AimRotateLerp(8, 1000), 1);  // never below 1
}

// A bare scene without hub or level: a main camera, a turret with its yaw object, and at most one
// wall at a time.
class AimPointTest : public BattleTest {
 protected:
  void SetUp() override {
    Ember::GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Ember::Camera>();
    Ember::GameObject* t = engine.CreateObject("Turret Root");
    turret = t->AddComponent<PlayerWeapon>();
    Ember::GameObject* base = engine.CreateObject("Yaw", t);
    // The yaw object stands 5 ahead of the camera, so distances measured from the camera differ
    // from those measured from the turret.
    base->GetTransform().SetPosition({0, 0, 5});
    turret->weaponBaseGO = base;
  }
  // The box is 1 deep and centred on z, so its near face lies at z - 0.5: a wall at 80 is hit at
  // 79.5.
  Ember::GameObject* Wall(int layer, float z) {
    Ember::GameObject* w = engine.CreateObject("Wall");
    w->SetLayer(layer);
    w->GetTransform().SetPosition({0, 0, z});
    w->AddComponent<Ember::BoxCollider>()->size = {40, 40, 1};
    return w;
  }
  PlayerWeapon* turret = nullptr;
};

// Only a hit on an enemy keeps its true distance. Ground and backstop are hit at 79.5 as well, but
// the aim point is pulled in to 50, the same distance as for a miss.
TEST_F(AimPointTest, TheAimPointIsClampedOnTheGroundKeptOnAnEnemyAndFiftyMetresAlongAMiss) {
  struct Case {
    const char* what;
    int layer;  // -1: nothing to hit
    float expectedDistance;
  };
  const Case cases[] = {
      {.what = "ground at 80 m", .layer = StringManager::groundLayerIndex, .expectedDistance = 50},
      {.what = "backstop at 80 m", .layer = StringManager::skyLayerIndex, .expectedDistance = 50},
      {.what = "enemy at 80 m", .layer = StringManager::enemyLayerIndex, .expectedDistance = 79.5f},
      {.what = "nothing", .layer = -1, .expectedDistance = 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ember::GameObject* wall = c.layer >= 0 ? Wall(c.layer, 80) : nullptr;
    Frames(1);
    // Cleared so that a result left by the case before cannot pass for this one.
    turret->haveAimPos = false;
    turret->RaycastAimPos();
    Ember::Vec3 camera = Ember::Camera::Main()->GetTransform().Position();
    Ember::Ray ray = Ember::Camera::Main()->ScreenPointToRay(Ember::Vec2{540, 960});
    EXPECT_TRUE(turret->haveAimPos);
    EXPECT_NEAR(Ember::Vec3::Distance(camera, turret->aimPos), c.expectedDistance, 0.01f);
    // On the ray through the crosshair.
    EXPECT_GT(Ember::Vec3::Dot((turret->aimPos - camera).Normalized(), ray.direction), 0.9999f);
    // Removed at once, or the wall would still stand in the way of the next case's ray.
    if (wall) engine.DestroyImmediate(wall);
  }
}

// Drives the turret by writing the touch surface's fields directly, without pointer events. Each
// helper runs one frame, so the turret has seen the change when the helper returns.
class DragAimTest : public BattleTest {
 protected:
  void SetUp() override {
    MakeHub();
    EnterLevel();
    Ember::GameObject* surface = engine.CreateObject("Touch Surface");
    input = surface->AddComponent<UIPlayerInput>();
    turret = Vehicle().GetPlayerWeapon();
    // The turret is made to read this surface, which the tests control.
    turret->uiPlayerInput = input;
    barrel = turret->weaponShootGOArray.front().Get();
    yaw = turret->weaponBaseGO.Get();
    Seconds(0.1);
  }
  // Start and current position are equal, so the first frame only sets the anchors and turns
  // nothing.
  void Press(Ember::Vec2 at) {
    input->isPointerDown = true;
    input->dragInputInfo = {.pointId = 0, .initPos = at, .curPos = at};
    Frames(1);
  }
  void MoveTo(Ember::Vec2 at) {
    input->dragInputInfo.curPos = at;
    Frames(1);
  }
  void Lift() {
    input->isPointerDown = false;
    input->dragInputInfo = {};
    Frames(1);
  }
  UIPlayerInput* input = nullptr;
  PlayerWeapon* turret = nullptr;
  Ember::GameObject* barrel = nullptr;
  Ember::GameObject* yaw = nullptr;
};

// A drag is measured from where the finger went down, not from frame to frame. The turn factor is
// pixels per degree: 3s pixels to the right add 3 degrees of yaw, and 2s pixels up take 2 from the
// pitch.
TEST_F(DragAimTest, ADragTurnsTheTurretByItsMovementOverTheTurnFactor) {
  Press({540, 960});
  float anchorYaw = yaw->GetTransform().LocalEulerAngles().y;
  float anchorPitch = Pitch(*barrel);
  float s = turret->GetRotateSpeed();
  MoveTo({540 + 3 * s, 960 + 2 * s});
  // The remainder takes out full turns: going from 359 to 2 degrees counts as 3, not as -357.
  EXPECT_NEAR(std::remainder(yaw->GetTransform().LocalEulerAngles().y - (anchorYaw + 3), 360.0f), 0, 0.01f);
  EXPECT_NEAR(Pitch(*barrel), anchorPitch - 2, 0.01f) << "a finger moving up lifts the barrel";
  Lift();
  EXPECT_FALSE(turret->isPress);
  // The anchor must go with the finger, or the next touch would be measured from the old position.
  EXPECT_FALSE(turret->mouseTouchDownPosition.has_value());
}

// The limits hold the highest pitch in x and the lowest in y, and since up is negative, x is the
// smaller number. With the limit closed a large weapon gets the small slot's range.
TEST_F(DragAimTest, TheBarrelsPitchStaysWithinTheLimitsOfTheSlotSize) {
  const GlobalData& c = Config();
  struct Case {
    WeaponSlotType slot;
    bool closed;
    Ember::Vec2 limits;
  };
  const Case cases[] = {{.slot = WeaponSlotType::轻型, .closed = false, .limits = c.smallVerticalRotateLimit},
                        {.slot = WeaponSlotType::中型, .closed = false, .limits = c.mediumVerticalRotateLimit},
                        {.slot = WeaponSlotType::大型, .closed = false, .limits = c.largeVerticalRotateLimit},
                        {.slot = WeaponSlotType::大型, .closed = true, .limits = c.smallVerticalRotateLimit}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.slot));
    // Set before the switch, because SwitchWeaponType picks the limits from this flag and the slot
    // size together.
    turret->closeRotateLimit = k.closed;
    turret->SwitchWeaponType(k.slot);
    EXPECT_EQ(turret->curVerticalRotateLimit, k.limits);
    Press({540, 960});
    MoveTo({540, 960 + 100000});  // far up: the barrel lifts to the highest it may
    EXPECT_NEAR(Pitch(*barrel), k.limits.x, 0.01f);
    MoveTo({540, 960 - 100000});
    EXPECT_NEAR(Pitch(*barrel), k.limits.y, 0.01f);
    Lift();
  }
  // Taking a smaller slot's limits pulls a barrel already outside them back in.
  turret->closeRotateLimit = false;
  turret->SwitchWeaponType(WeaponSlotType::轻型);
  Press({540, 960});
  MoveTo({540, 960 - 100000});
  Lift();
  // No finger is down, so the switch itself has to move the barrel from the small slot's lowest
  // pitch to the large slot's.
  turret->SwitchWeaponType(WeaponSlotType::大型);
  EXPECT_NEAR(Pitch(*barrel), c.largeVerticalRotateLimit.y, 0.01f);
}

// While driving the finger does not aim by its offset. If the old anchor were kept, the 70 pixels
// from 540 to 610 would turn the turret in one jump after the stop.
TEST_F(DragAimTest, ADragStartedWhileDrivingReanchorsAtTheFirstStandingFrame) {
  Vehicle().ToggleVehicleLeftMove();
  Press({540, 960});
  MoveTo({600, 960});
  Vehicle().StopLeftMove();
  // Read only after the stop, since the turret may turn while the vehicle drives.
  float before = yaw->GetTransform().LocalEulerAngles().y;
  MoveTo({610, 960});  // first standing frame: re-anchored, no jump
  EXPECT_NEAR(std::remainder(yaw->GetTransform().LocalEulerAngles().y - before, 360.0f), 0, 0.01f);
  EXPECT_TRUE(turret->haveMovingPos);
  float s = turret->GetRotateSpeed();
  // Measured from the new anchor at 610: 4s pixels further give 4 degrees.
  MoveTo({610 + 4 * s, 960});
  EXPECT_NEAR(std::remainder(yaw->GetTransform().LocalEulerAngles().y - (before + 4), 360.0f), 0, 0.05f);
}

// The aim point stays fixed in the world while the vehicle moves, so the turret has to keep
// turning to follow it.
TEST_F(DragAimTest, WhileDrivingWithNoFingerDownTheTurretTurnsTowardItsAimPoint) {
  Ember::Vec3 pivot = yaw->GetTransform().Position();
  turret->aimPos = pivot + Ember::Vec3{30, 0, 0};
  turret->haveAimPos = true;
  Vehicle().ToggleVehicleLeftMove();
  Seconds(2.0);
  Ember::Vec3 forward = yaw->GetTransform().Forward();
  // Taken again from the present position; the direction from the start no longer fits after two
  // seconds of driving.
  Ember::Vec3 toAim = (turret->aimPos - yaw->GetTransform().Position());
  toAim.y = 0;
  EXPECT_GT(Ember::Vec3::Dot(forward, toAim.Normalized()), 0.99f);
}

// Adds pointer events to the drag fixture, so these tests go through the surface's handlers
// instead of its fields.
class TouchSurfaceTest : public DragAimTest {
 protected:
  // Press position and position are equal, as for a finger that has not moved yet.
  Ember::PointerEventData At(int id, Ember::Vec2 p) {
    Ember::PointerEventData e;
    e.pointerId = id;
    e.position = p;
    e.pressPosition = p;
    return e;
  }
};

// Moves of the second finger are ignored, and it is not promoted when the first one lifts: it
// stays in the count, but no finger is tracked and the surface reads as not pressed.
TEST_F(TouchSurfaceTest, TheFirstFingerIsTrackedASecondIsOnlyCounted) {
  auto a = At(1, {100, 100});
  auto b = At(2, {900, 900});
  input->OnPointerDown(a);
  input->OnPointerDown(b);
  EXPECT_EQ(input->curPointCount, 2);
  EXPECT_EQ(input->dragInputInfo.pointId, 1);
  b.position = {950, 950};
  input->OnPointerMove(b);
  EXPECT_EQ(input->dragInputInfo.curPos, (Ember::Vec2{100, 100}));
  input->OnPointerUp(a);
  // -1 means that no finger is tracked.
  EXPECT_EQ(input->dragInputInfo.pointId, -1);
  EXPECT_FALSE(input->GetMouseIsPress());
  EXPECT_EQ(input->curPointCount, 1);
}

// The count goes 1, 0 by the reset, 0 again at the late lift and then 1. Without the floor the
// lift would give -1 and the next touch 0.
TEST_F(TouchSurfaceTest, TheFingerCountNeverGoesBelowNone) {
  auto a = At(1, {100, 100});
  input->OnPointerDown(a);
  input->ResetInput();  // the tutorial or the end of the battle drops every finger
  EXPECT_EQ(input->curPointCount, 0);
  input->OnPointerUp(a);  // the finger then lifts
  EXPECT_EQ(input->curPointCount, 0);
  input->OnPointerDown(a);
  EXPECT_EQ(input->curPointCount, 1) << "the next touch counts as the only finger";
}

// The long press begins between 0.5 and about 0.6 s of rest. It then fires without new pulls until
// the finger moves.
TEST_F(TouchSurfaceTest, ALongPressFiresASemiAutomaticWeaponUntilTheFingerMoves) {
  PlayerVehicle& v = Vehicle();
  // The state is set directly, because a real first shot would use a round and alert the enemies.
  v.isStartShoot = true;  // past the first shot, with a weapon that fires one shot per pull
  v.curShootMode = ShootMode::半自动射击;
  auto a = At(1, {300, 300});
  input->OnPointerDown(a);  // the aiming finger's touch does not fire in this mode
  Frames(1);
  const int full = v.weaponInfoList[0].ammoCur;
  Seconds(0.5);
  EXPECT_FALSE(input->isLongPress);
  EXPECT_EQ(v.weaponInfoList[0].ammoCur, full);
  Seconds(0.1);
  EXPECT_TRUE(input->isLongPress);
  Seconds(0.5);
  EXPECT_LT(v.weaponInfoList[0].ammoCur, full) << "resting still fires";
  // A move of 20 pixels is enough to end the long press and the fire.
  a.position = {320, 300};
  input->OnPointerMove(a);
  Frames(2);
  EXPECT_FALSE(input->isLongPress);
  EXPECT_FALSE(v.IsFiring());
  const int left = v.weaponInfoList[0].ammoCur;
  // Long enough to show that no further round leaves the magazine.
  Seconds(0.3);
  EXPECT_EQ(v.weaponInfoList[0].ammoCur, left);
}

// Interaction is switched off with a finger already down, so it is the next event of that finger
// that drops the touch, clears the count and stops the fire.
TEST_F(TouchSurfaceTest, ATouchWhileNotInteractableResetsAndStopsTheFire) {
  auto a = At(1, {300, 300});
  input->OnPointerDown(a);
  Vehicle().SetIsFiring(true);
  input->isInteract = false;
  input->OnPointerMove(a);
  EXPECT_FALSE(input->GetMouseIsPress());
  EXPECT_EQ(input->curPointCount, 0);
  EXPECT_FALSE(Vehicle().IsFiring());
}

}  // namespace
}  // namespace Vesmark::Testing
