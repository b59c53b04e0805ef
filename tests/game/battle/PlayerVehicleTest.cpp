// The player's vehicle: driving on the track, hiding and the alert, magazines and reloads, weapon
// selection and the delayed switch, ramming, the hit flash and the revival.
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/battle/BattleRules.h"
#include "game/battle/RamTarget.h"
#include "game/foundation/base/StringManager.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace Vesmark::Testing {
namespace {

// A ram target that writes down the damage it is dealt. An empty list shows that the vehicle did
// not count the collision as ramming a unit.
class RecordingRamTarget : public Ember::Component, public IRamTarget {
  EMBER_COMPONENT(RecordingRamTarget)
 public:
  std::vector<int> damages;
  void OnRammedByPlayer(int damage, Ember::Vec3) override { damages.push_back(damage); }
};

// Starts each test with a vehicle in a running level and offers shortcuts for a shot, a collision
// and the look of the body.
class VehicleTest : public BattleTest {
 protected:
  // The fixture is built anew for each test, so the same component type is registered again each
  // time.
  VehicleTest() { Ember::ComponentRegistry::Global().Register<RecordingRamTarget>(); }
  PlayerVehicle& Start() {
    MakeHub();
    EnterLevel();
    Seconds(0.1);  // the turret takes its slot size
    return Vehicle();
  }
  // One trigger pull, as the firing model makes it.
  void Shoot() { Vehicle().Fire(); }
  // The first car stands for the whole body when material and alpha are checked.
  const std::string& BodyMaterial() { return Vehicle().cars.front().Get()->MaterialName(); }
  float BodyAlpha() { return Vehicle().cars.front().Get()->Alpha(); }
  // Calls the collision handler directly, with no physics step. The speed is written straight into
  // the vehicle because the ram damage is taken from it; a speedSign of -1 stands for driving
  // right. Each call makes a new target, so its list starts empty.
  void Ram(int layer, float speedSign = 1) {
    Ember::GameObject* other = engine.CreateObject("Rammed");
    other->SetLayer(layer);
    rammed = other->AddComponent<RecordingRamTarget>();
    Vehicle().vehicleSpeed = speedSign * Vehicle().originalSpeed;
    Ember::Collision c;
    c.gameObject = other;
    Vehicle().OnCollisionEnter(c);
  }
  // The target of the latest Ram call, null until the first one.
  RecordingRamTarget* rammed = nullptr;
};

// Until the first shot, driving and stopping leave the hidden state and the alert alone. After a
// shot, stopping would reveal the vehicle.
TEST_F(VehicleTest, BeforeItsFirstShotTheVehicleDrivesAndStopsStillHidden) {
  PlayerVehicle& v = Start();
  // The flat bonus is added before the percentage is applied: a base of 10, a bonus of 2 and 100
  // percent give (10 + 2) x 2 = 24.
  EXPECT_NEAR(v.originalSpeed,
              (fight->currentVehicleData.vehicleData->vehicleSpeed + fight->currentVehicleData.curSpValue) *
                  (1 + fight->currentVehicleData.curSpPct / 100),
              1e-4f);
  float startDistance = v.splineFollower.Get()->Distance();
  v.ToggleVehicleLeftMove();
  EXPECT_TRUE(v.IsMoving());
  Seconds(1.0);
  // Driving left increases the distance along the track. One second should cover about
  // originalSpeed, and the factor 0.9 leaves room for whole frames.
  EXPECT_GT(v.splineFollower.Get()->Distance(), startDistance + v.originalSpeed * 0.9f);
  v.StopLeftMove();
  EXPECT_FALSE(v.IsMoving());
  EXPECT_TRUE(v.isHideState);
  EXPECT_FALSE(fight->IsEnemyAlerted());
  EXPECT_EQ(BodyMaterial(), v.hideMaterial);
}

// Walks through the states in order: revealed by a shot, fading while driving, fade cancelled by a
// stop, fully hidden, revealed by the next stop. Each step starts from the state the one before it
// left.
TEST_F(VehicleTest, TheHideCycleFirstShotStopDriveFade) {
  PlayerVehicle& v = Start();
  Shoot();
  EXPECT_TRUE(v.isStartShoot);
  EXPECT_FALSE(v.isHideState);
  EXPECT_TRUE(fight->IsEnemyAlerted());
  EXPECT_EQ(BodyMaterial(), v.defaultMaterial);

  // Driving off fades it; stopping 1.4 s into the fade cancels it and raises the alert.
  v.ToggleVehicleRightMove();
  EXPECT_TRUE(v.isEnterHiding);
  Seconds(1.4);
  EXPECT_EQ(BodyMaterial(), v.graduallyHideMaterial);
  // The alert stays up during the fade; it is called off only when the vehicle is fully hidden.
  EXPECT_TRUE(fight->IsEnemyAlerted());
  v.StopRightMove();
  EXPECT_FALSE(v.isEnterHiding);
  EXPECT_TRUE(fight->IsEnemyAlerted());
  EXPECT_EQ(BodyMaterial(), v.defaultMaterial);

  // Driving off for the whole 1.5 s hides it and calls off the alert; the fade never goes fainter
  // than 0.3.
  v.ToggleVehicleLeftMove();
  float faintest = 1;
  // Watches each frame up to 1.45 s, just short of the end of the fade, after which the body
  // changes to the hidden material.
  WatchFrames(FramesFor(1.45), [&] { faintest = std::min(faintest, BodyAlpha()); });
  EXPECT_GE(faintest, BattleRules::kMinFadeAlpha - 1e-6f);
  // Together with the floor of 0.3 this shows that the fade really runs down to about its faintest
  // value.
  EXPECT_LT(faintest, 0.35f);
  // 1.45 + 0.1 = 1.55 s, just past the full 1.5 s.
  Seconds(0.1);
  EXPECT_TRUE(v.isHideState);
  EXPECT_FALSE(fight->IsEnemyAlerted());
  EXPECT_EQ(BodyMaterial(), v.hideMaterial);
  // Stopping once it has fired reveals it again.
  v.StopLeftMove();
  EXPECT_FALSE(v.isHideState);
  EXPECT_TRUE(fight->IsEnemyAlerted());
}

// Ramming reveals the vehicle but does not count as its first shot, and without a first shot
// driving off starts no fade.
TEST_F(VehicleTest, RammingBeforeTheFirstShotRevealsItAndDrivingOffDoesNotHideItAgain) {
  PlayerVehicle& v = Start();
  Ram(StringManager::enemyVehLayerIndex, -1);
  ASSERT_EQ(rammed->damages.size(), 1u);
  // Driving right deals the same as driving left: the speed's magnitude.
  EXPECT_EQ(rammed->damages[0], static_cast<int>(v.originalSpeed));
  EXPECT_TRUE(fight->IsEnemyAlerted());
  EXPECT_FALSE(v.isHideState);
  // Ram wrote the speed directly; it is cleared so that the drive below begins from rest.
  v.vehicleSpeed = 0;
  v.ToggleVehicleLeftMove();
  // Longer than the 1.5 s a fade takes, so a wrongly started one would have hidden the vehicle by
  // now.
  Seconds(2.0);
  EXPECT_FALSE(v.isEnterHiding);
  EXPECT_FALSE(v.isHideState);
  EXPECT_TRUE(fight->IsEnemyAlerted());
}

TEST_F(VehicleTest, RammingWhatIsNoUnitOrAShellChangesNothingButTheSound) {
  PlayerVehicle& v = Start();
  // Both layers are tried on the same vehicle, which works because neither collision may change
  // its state.
  for (int layer : {StringManager::bulletEnemyLayerIndex, StringManager::groundLayerIndex}) {
    Ram(layer);
    EXPECT_TRUE(rammed->damages.empty()) << layer;
    EXPECT_FALSE(fight->IsEnemyAlerted()) << layer;
    EXPECT_TRUE(v.isHideState) << layer;
  }
}

// Empties two magazines and follows both reloads. Neither reload is asked for: firing the last
// round starts it, and it goes on while another weapon is selected.
TEST_F(VehicleTest, MagazinesEmptyReloadOnTheirOwnTimersAndTheHUDFollows) {
  PlayerVehicle& v = Start();
  ASSERT_GE(v.weaponInfoList.size(), 2u);
  // References, so the checks further down read the live counts and timers and not values from the
  // start.
  auto& a = v.weaponInfoList[0];
  auto& b = v.weaponInfoList[1];
  EXPECT_EQ(a.maxAmmo, a.playerWeaponData.GetMagazineCapacity());
  EXPECT_EQ(a.ammoRest, PlayerVehicle::kAmmoRest);
  // One round left, so a single shot empties the magazine.
  a.ammoCur = 1;
  Shoot();
  EXPECT_EQ(a.ammoCur, 0);
  EXPECT_FLOAT_EQ(a.reloadTimer, a.reloadTime);
  EXPECT_EQ(page->slots[0].ammoCur, 0);
  v.SetCurWeaponIndex(1);
  b.ammoCur = 1;
  Shoot();
  EXPECT_GT(b.reloadTimer, 0);
  // Both reload at once, each on its own timer.
  Seconds(std::min(a.reloadTime, b.reloadTime) + 0.05);
  // The reload times come from the configuration, so which weapon finishes first has to be worked
  // out here.
  const auto& first = a.reloadTime <= b.reloadTime ? a : b;
  const auto& second = a.reloadTime <= b.reloadTime ? b : a;
  EXPECT_EQ(first.ammoCur, first.maxAmmo);
  // The wait ran 0.05 s past the shorter reload. Only when the longer one takes over 0.1 s more
  // can it surely still be running, so the check is skipped for nearly equal times.
  if (second.reloadTime > first.reloadTime + 0.1f) EXPECT_EQ(second.ammoCur, 0);
  Seconds(std::max(a.reloadTime, b.reloadTime));
  EXPECT_EQ(a.ammoCur, a.maxAmmo);
  EXPECT_EQ(b.ammoCur, b.maxAmmo);
  EXPECT_EQ(page->slots[1].ammoCur, b.maxAmmo);
}

// Selecting applies the slot size at once, but the weapon's own shoot mode only after the first
// shot.
TEST_F(VehicleTest, SelectingAWeaponSetsTheSlotSizeAndTheShootModeOnceItHasFired) {
  PlayerVehicle& v = Start();
  const GlobalData& c = Config();
  v.SetCurWeaponIndex(1);
  const WeaponData& second = *v.weaponInfoList[1].playerWeaponData.weaponData;
  EXPECT_EQ(v.curShootMode, ShootMode::半自动射击) << "every weapon fires one shot per tap until the first shot";
  Ember::Vec2 limits = second.weaponSlotType == WeaponSlotType::中型   ? c.mediumVerticalRotateLimit
                       : second.weaponSlotType == WeaponSlotType::大型 ? c.largeVerticalRotateLimit
                                                                       : c.smallVerticalRotateLimit;
  EXPECT_EQ(v.GetPlayerWeapon()->curVerticalRotateLimit, limits);
  Shoot();
  // A new selection after the shot is what brings in the weapon's own mode.
  v.SetCurWeaponIndex(0);
  EXPECT_EQ(v.curShootMode, v.weaponInfoList[0].playerWeaponData.weaponData->shootMode);
}

// The second weapon must never be the selected one: with 0 selected it is 1, and selecting 1 moves
// it to 0.
TEST_F(VehicleTest, AnAutomaticSecondWeaponIsAnotherThanTheSelectedOne) {
  MakeHub();
  EnterLevel();
  PlayerVehicle& v = Vehicle();
  // A copy, so the battle's own record stays as it is while the vehicle is set up again with
  // auto-fire accuracy.
  PlayerVehicleData record = fight->currentVehicleData;
  record.autoShootAccuracy = 10;
  v.InitVehicle(record, fight->playerVehicleSpline.Get());
  EXPECT_TRUE(v.isAutoShoot);
  EXPECT_EQ(v.CurWeaponIndex(), 0);
  EXPECT_EQ(v.SecondWeaponIndex(), 1);
  v.SetCurWeaponIndex(1);
  EXPECT_EQ(v.SecondWeaponIndex(), 0);
}

// Counts the selections on the page by their prefix. rfind with position 0 matches only at the
// start of an entry, so "page.Select:1" counts and "page.Bind:2" does not.
int Selections(const Journal& journal) {
  int n = 0;
  for (const std::string& line : journal)
    if (line.rfind("page.Select:", 0) == 0) ++n;
  return n;
}

// The refused request to fire is what starts the delay; the switch is checked 0.1 s before the
// delay ends and 0.1 s after.
TEST_F(VehicleTest, AnEmptyMagazineSwitchesToAWeaponWithRoundsAfterTheDelay) {
  PlayerVehicle& v = Start();
  v.weaponInfoList[0].ammoCur = 0;
  v.weaponInfoList[0].reloadTimer = 100;  // a long reload, so the first weapon stays empty
  v.SetIsFiring(true);
  EXPECT_FALSE(v.IsFiring());
  // Cleared after the request, so a selection made at once instead of after the delay shows up as
  // a missing one below.
  journal.clear();
  Seconds(Config().autoSwitchWeaponTime - 0.1);
  EXPECT_EQ(Selections(journal), 0);
  Seconds(0.2);
  EXPECT_EQ(Selections(journal), 1);
  EXPECT_EQ(v.CurWeaponIndex(), 1);
}

// If each refused request started its own switch, five selections would appear here instead of
// one.
TEST_F(VehicleTest, RequestsOnEmptyMagazinesLeaveOneSwitchPending) {
  PlayerVehicle& v = Start();
  for (auto& info : v.weaponInfoList) {
    info.ammoCur = 0;
    // Keeps all the magazines empty for the whole test.
    info.reloadTimer = 100;
  }
  for (int i = 0; i < 5; ++i) {
    v.SetIsFiring(true);  // a held finger asks every frame
    Frames(1);
  }
  journal.clear();
  // The extra 0.2 s leaves time for a switch started by any of the later requests to show itself
  // too.
  Seconds(Config().autoSwitchWeaponTime + 0.2);
  // No weapon has rounds: the one pending switch selects the same weapon again, once.
  EXPECT_EQ(Selections(journal), 1);
  EXPECT_EQ(v.CurWeaponIndex(), 0);
}

// The flash covers the body's material for a moment, and its end has to choose the look from the
// state at that time: hidden, plain or fading.
TEST_F(VehicleTest, AHitFlashesAndEndsInTheLookOfTheStateTheVehicleIsIn) {
  PlayerVehicle& v = Start();
  // Hidden: the flash ends hidden, not plain.
  v.HitHurt();
  EXPECT_EQ(BodyMaterial(), v.hurtMaterial);
  EXPECT_EQ(page->hitMarkers, 1);
  Seconds(0.15);
  EXPECT_EQ(BodyMaterial(), v.hideMaterial);
  EXPECT_TRUE(v.isHideState);
  // Plain after the first shot.
  Shoot();
  v.HitHurt();
  Seconds(0.15);
  EXPECT_EQ(BodyMaterial(), v.defaultMaterial);
  // Fading: back to the fade at its current alpha.
  v.ToggleVehicleLeftMove();
  // At 0.65 s in all the fade is still running when the flash has ended.
  Seconds(0.5);
  v.HitHurt();
  Seconds(0.15);
  EXPECT_EQ(BodyMaterial(), v.graduallyHideMaterial);
  // An alpha below 1 shows that the fade went on and did not fall back to a solid body.
  EXPECT_LT(BodyAlpha(), 1);
}

// A request to fire is refused while driving, and starting to drive ends fire that is already
// under way.
TEST_F(VehicleTest, TheMainWeaponsNeverFireWhileTheVehicleDrives) {
  PlayerVehicle& v = Start();
  v.ToggleVehicleLeftMove();
  v.SetIsFiring(true);
  EXPECT_FALSE(v.IsFiring());
  v.StopLeftMove();
  v.SetIsFiring(true);
  EXPECT_TRUE(v.IsFiring());
  // Driving off stops the fire.
  v.ToggleVehicleRightMove();
  EXPECT_FALSE(v.IsFiring());
}

// Left is the positive speed and right the negative one. Releasing a button stops the vehicle only
// if no other is held, so the left release must not clear the right button's speed.
TEST_F(VehicleTest, ReleasingOneOfTwoHeldButtonsKeepsTheSpeedOfTheOnePressedLast) {
  PlayerVehicle& v = Start();
  v.ToggleVehicleLeftMove();
  v.ToggleVehicleRightMove();
  EXPECT_FLOAT_EQ(v.vehicleSpeed, -v.originalSpeed);
  v.StopLeftMove();
  EXPECT_FLOAT_EQ(v.vehicleSpeed, -v.originalSpeed);
  EXPECT_TRUE(v.IsMoving());
  v.StopRightMove();
  EXPECT_FALSE(v.IsMoving());
  // The wheels turn by their own flag, which has to be cleared along with the speed.
  for (const auto& wheel : v.wheelArray) EXPECT_FALSE(wheel.Get()->isRotate);
}

// A revival returns to the state of the start, so the vehicle is hidden again and its next shot
// counts as the first.
TEST_F(VehicleTest, ARevivalHidesTheVehicleAndRefillsEveryMagazine) {
  PlayerVehicle& v = Start();
  Shoot();
  v.weaponInfoList[0].ammoCur = 0;
  // A reload is left half done, so the test shows that the revival also clears the timer and does
  // not only fill the magazine.
  v.weaponInfoList[0].reloadTimer = 1;
  v.ReviveVehicle();
  EXPECT_TRUE(v.isHideState);
  EXPECT_FALSE(v.isStartShoot);
  EXPECT_FALSE(fight->IsEnemyAlerted());
  EXPECT_EQ(v.weaponInfoList[0].ammoCur, v.weaponInfoList[0].maxAmmo);
  EXPECT_EQ(v.weaponInfoList[0].reloadTimer, 0);
}

}  // namespace
}  // namespace Vesmark::Testing
