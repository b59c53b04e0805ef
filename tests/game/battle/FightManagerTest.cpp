// The battle manager: the start in its order, the battle copy, the alert and its layer switch, the
// shake budget, the player's hit points, the counts and the victory test, pause, the debug switch.
#include <cmath>

#include "engine/camera/Impulse.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattleRules.h"
#include "game/foundation/base/StringManager.h"
#include "tests/game/battle/BattleTestSupport.h"

namespace Vesmark::Testing {
namespace {

using BattleRules::ImpulseGain;

// Enters the level once and compares the whole journal, so a missing, extra or reordered call
// fails the test as surely as a wrong value does.
TEST_F(BattleTest, TheBattleStartsInItsOrderWithACopyOfTheVehicleInUse) {
  MakeHub();
  // The comparison below takes in the full journal, so entries written while the hub was made must
  // not be in it.
  journal.clear();
  // A copy taken before the level is entered. It supplies the figures the page must be given and,
  // at the end, the hit points that battle damage must not have touched.
  PlayerVehicleData owned = manager->GetCurrentVehicleData();
  FightManager& f = EnterLevel();
  // The page first, then the level flow's settings, the vehicle (its weapons bound and weapon 0
  // selected through the page), then the page's hit points.
  EXPECT_EQ(journal,
            (Journal{"page.Init", "flow.EnterGameSceneSetting", "page.Bind:2", "page.Select:0",
                     "page.Update:" + std::to_string(owned.curHp) + "/" + std::to_string(owned.GetVehicleMaxHp()) +
                         "/" + std::to_string(owned.immuneBombCount)}));
  EXPECT_TRUE(f.IsGameStart());
  EXPECT_EQ(f.currentVehicleData.vehicleDataId, owned.vehicleDataId);
  ASSERT_NE(f.PlayerVehicleGO(), nullptr);
  EXPECT_EQ(f.PlayerVehicleGO()->GetGameObject().Parent(), f.PlayerArea());
  // The hit target is the object found under the name "target" on the vehicle, so renaming that
  // child breaks this check.
  EXPECT_EQ(f.EnemyHitTarget(), f.PlayerVehicleGO()->GetGameObject().Find("target"));
  // Soldiers and enemy targets pass through each other until the alert.
  EXPECT_TRUE(
      Ember::Physics::GetIgnoreLayerCollision(StringManager::enemyLayerIndex, StringManager::enemyVehLayerIndex));
  // The battle copy is the battle's own: damage stays in it until the level flow writes it back.
  f.TakeDamage(1000, false);
  EXPECT_EQ(manager->GetCurrentVehicleData().curHp, owned.curHp);
}

// Checks the placement by comparing directions through dot products of unit vectors: 1 means the
// same direction, and above 0.99 means within about 8 degrees.
TEST_F(BattleTest, TheVehicleStandsOnTheTrackStartWithItsRightSideAndTurretTowardTheBase) {
  MakeHub();
  FightManager& f = EnterLevel();
  Ember::Transform& v = Vehicle().GetTransform();
  // The track starts at control point 0, and the vehicle has to stand within 0.01 of it.
  Ember::Vec3 start = f.playerVehicleSpline.Get()->ControlPoint(0);
  EXPECT_LT(Ember::Vec3::Distance(v.Position(), start), 0.01f);
  Ember::Vec3 toBase = (f.enemyBaseCenter.Get()->GetTransform().Position() - v.Position());
  // The base may lie higher or lower than the vehicle, so the height is dropped and only the
  // heading counts.
  toBase.y = 0;
  EXPECT_GT(Ember::Vec3::Dot(v.Right(), toBase.Normalized()), 0.99f);
  Ember::Vec3 turretForward = Vehicle().GetPlayerWeapon()->weaponBaseGO.Get()->GetTransform().Forward();
  turretForward.y = 0;
  EXPECT_GT(Ember::Vec3::Dot(turretForward.Normalized(), toBase.Normalized()), 0.99f);
  // It starts hidden, and the alert is off.
  EXPECT_TRUE(Vehicle().isHideState);
  EXPECT_FALSE(f.IsEnemyAlerted());
}

// Difficulties of the same type add up as percentages: 5 and 10 give 1 + 0.15 = 1.15. Multiplying
// them in turn would give 1.05 x 1.10 = 1.155 and fail.
TEST_F(BattleTest, TheLevelDifficultyAddsToTheEnemyMultipliersInOrder) {
  MakeHub();
  level->difficulties = {{LevelDifficultyType::生命增加, 5},
                         {LevelDifficultyType::攻击增加, 3},
                         {LevelDifficultyType::生命增加, 10},
                         {LevelDifficultyType::攻速增加, 50}};
  FightManager& f = EnterLevel();
  EXPECT_FLOAT_EQ(f.enemyHpMul, 1.15f);
  EXPECT_FLOAT_EQ(f.enemyAtkMul, 1.03f);
  EXPECT_FLOAT_EQ(f.enemyASMul, 1.5f);
  int strengthened = 0;
  // The subscription is made after the level has been entered and still receives the event, so the
  // publication counted here comes in the frames that follow the entry.
  auto sub = f.event_EnemyStrengthen.Subscribe([&](bool) { ++strengthened; });
  Seconds(0.25);
  EXPECT_EQ(strengthened, 1);
}

// The alert's setter does its work on each call, without first comparing the new value with the
// old one. Subscribers therefore have to cope with being told the same value twice.
TEST_F(BattleTest, EveryWriteOfTheAlertIsPublishedAndSwitchesTheEnemyLayers) {
  MakeHub();
  FightManager& f = EnterLevel();
  std::vector<bool> seen;
  auto sub = f.event_EnemyAlerted.Subscribe([&](bool v) { seen.push_back(v); });
  f.SetIsEnemyAlerted(true);
  // False means that the two layers collide again: raising the alert ends the state in which
  // soldiers and enemy targets pass through each other.
  EXPECT_FALSE(
      Ember::Physics::GetIgnoreLayerCollision(StringManager::enemyLayerIndex, StringManager::enemyVehLayerIndex));
  // Writes the value it already has. This is the second true in the list expected at the end.
  f.SetIsEnemyAlerted(true);
  f.SetIsEnemyAlerted(false);
  EXPECT_TRUE(
      Ember::Physics::GetIgnoreLayerCollision(StringManager::enemyLayerIndex, StringManager::enemyVehLayerIndex));
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

// The arguments are the running count, the maximum and the base gain. The expected values follow
// base x maximum / (maximum + count): 5 / 6 = 0.833 for a count of 1 and 5 / 9 = 0.556 for 4. From
// a count of 5 on the gain is 0.
TEST(ShakeGain, FallsWithTheCountAndMutesFromTheMaximumOn) {
  const float expected[] = {1, 0.833f, 0.714f, 0.625f, 0.556f, 0, 0, 0};
  for (int count = 0; count < 8; ++count) EXPECT_NEAR(ImpulseGain(count, 5, 1), expected[count], 0.001f) << count;
  // The base gain scales the result: 2 x 5 / 6 = 1.667.
  EXPECT_NEAR(ImpulseGain(1, 5, 2), 1.667f, 0.001f);
  // With a maximum of 0 even a count of 0 has reached it, so the result is 0 and not the undefined
  // 0 / 0.
  EXPECT_EQ(ImpulseGain(0, 0, 1), 0);
}

// Follows the count up to the refusal and back down with time. The sixth shake is still let
// through although its gain is already 0; only a count of 6 makes the manager refuse.
TEST_F(BattleTest, SixQuickShakesAreEmittedAtFallingGainsTheSeventhIsRefusedAndOneDecaysPerSecond) {
  MakeHub();
  FightManager& f = EnterLevel();
  Ember::ImpulseListener* listener = Vehicle().impulseListener.Get();
  ASSERT_NE(listener, nullptr);
  std::vector<float> gains;
  // Each pass asks for leave, reads the gain and then raises the count, so the passes see counts 0
  // to 5. The seventh finds 6 and leaves the loop before it can add a gain.
  for (int i = 0; i < 7; ++i) {
    if (!f.GetIsGenerateImpulse()) break;
    gains.push_back(listener->gain);
    f.SetCurImpulseCount(f.CurImpulseCount() + 1);
  }
  ASSERT_EQ(gains.size(), 6u);
  const float expected[] = {1, 0.833f, 0.714f, 0.625f, 0.556f, 0};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(gains[i], expected[i], 0.001f) << i;
  EXPECT_EQ(f.CurImpulseCount(), 6);
  // A frame past each second: the timer sums frame times, which reach a whole second only just.
  Seconds(1.02);
  EXPECT_EQ(f.CurImpulseCount(), 5);
  Seconds(1.0);
  EXPECT_EQ(f.CurImpulseCount(), 4);
  // No shake was requested since the count fell to 4, so the decay itself has to bring the
  // listener's gain back up, here to 5 / 9.
  EXPECT_NEAR(listener->gain, 0.556f, 0.001f);
  // A negative count is stored as 0.
  f.SetCurImpulseCount(-3);
  EXPECT_EQ(f.CurImpulseCount(), 0);
}

// One row of the damage table: the hit, the state it meets and the state it must leave behind.
struct DamageCase {
  const char* what;
  int damage;
  bool isExplosive;
  // How many explosive hits can still be absorbed; an absorbed one uses up one.
  int immunity;
  int hpBefore;
  bool overBefore;  // the battle already won (hit points above 0) or lost
  int hpAfter;
  int immunityAfter;
  // Whether the hit puts a hit marker on the page. It can be true without any loss of hit points,
  // as after a victory.
  bool flashes;
  bool lost;
};

// Runs the cases on one battle. A hit costs its damage less the defence, never less than nothing,
// and hit points stop at 0. Immunity is tested before the damage, so even a lethal explosive costs
// one charge and no hit points.
TEST_F(BattleTest, PlayerDamageFollowsDefenceImmunityAndTheEndOfTheBattle) {
  MakeHub();
  FightManager& f = EnterLevel();
  // The damages are built on the vehicle's own defence, so the results hold whatever the
  // configuration says: defence + 7 against 50 hit points leaves 43.
  const int def = f.currentVehicleData.GetVehicleDef();
  const DamageCase cases[] = {
      {.what = "above the defence",
       .damage = def + 7,
       .isExplosive = false,
       .immunity = 0,
       .hpBefore = 50,
       .overBefore = false,
       .hpAfter = 43,
       .immunityAfter = 0,
       .flashes = true,
       .lost = false},
      {.what = "equal to the defence",
       .damage = def,
       .isExplosive = false,
       .immunity = 0,
       .hpBefore = 50,
       .overBefore = false,
       .hpAfter = 50,
       .immunityAfter = 0,
       .flashes = false,
       .lost = false},
      {.what = "lethal explosive absorbed",
       .damage = 100000,
       .isExplosive = true,
       .immunity = 2,
       .hpBefore = 50,
       .overBefore = false,
       .hpAfter = 50,
       .immunityAfter = 1,
       .flashes = false,
       .lost = false},
      {.what = "explosive without immunity",
       .damage = def + 5,
       .isExplosive = true,
       .immunity = 0,
       .hpBefore = 50,
       .overBefore = false,
       .hpAfter = 45,
       .immunityAfter = 0,
       .flashes = true,
       .lost = false},
      {.what = "lethal",
       .damage = def + 80,
       .isExplosive = false,
       .immunity = 0,
       .hpBefore = 50,
       .overBefore = false,
       .hpAfter = 0,
       .immunityAfter = 0,
       .flashes = true,
       .lost = true},
      {.what = "after the victory",
       .damage = def + 20,
       .isExplosive = false,
       .immunity = 0,
       .hpBefore = 50,
       .overBefore = true,
       .hpAfter = 50,
       .immunityAfter = 0,
       .flashes = true,
       .lost = false},
      {.what = "explosive after the victory",
       .damage = def + 20,
       .isExplosive = true,
       .immunity = 1,
       .hpBefore = 50,
       .overBefore = true,
       .hpAfter = 50,
       .immunityAfter = 0,
       .flashes = false,
       .lost = false},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The lethal case leaves the battle over, which would shield the vehicle in the cases after
    // it.
    f.SetIsGameOver(false);
    f.currentVehicleData.curHp = c.hpBefore;
    f.currentVehicleData.immuneBombCount = c.immunity;
    // Over with hit points left means won, so the 50 written above turn this flag into a victory
    // where the case asks for one.
    f.SetIsGameOver(c.overBefore);
    // Both counters run on through all the cases, so each case is judged by the difference.
    int marks = page->hitMarkers, fails = flow->fails;
    f.TakeDamage(c.damage, c.isExplosive);
    EXPECT_EQ(f.CurrentVehicleHp(), c.hpAfter);
    EXPECT_EQ(f.currentVehicleData.immuneBombCount, c.immunityAfter);
    EXPECT_EQ(page->hitMarkers - marks, c.flashes ? 1 : 0);
    EXPECT_EQ(flow->fails - fails, c.lost ? 1 : 0);
    if (c.lost) EXPECT_TRUE(f.IsGameOver());
  }
  // One tip for each of the two absorbed explosives, including the one after the victory; the
  // other cases must add none.
  EXPECT_EQ(page->tips, (std::vector<std::string>{"抵御了一次爆炸物攻击", "抵御了一次爆炸物攻击"}));
}

// Victory needs both counts complete at once. Kills 2 of 2 with vehicles 0 of 1 does not win, nor
// does 2 of 3 with 1 of 1; 3 of 3 with 1 of 1 does.
TEST_F(BattleTest, TheLastKillWinsOnlyWhileEveryCountedVehicleIsDestroyedAndHitPointsRemain) {
  MakeHub();
  FightManager& f = EnterLevel();
  f.SetEnemyCount(2);
  f.SetVehicleCount(1);
  f.SetEnemyKillCount(1);
  f.SetEnemyKillCount(2);
  EXPECT_EQ(flow->successes, 0) << "a vehicle still counts as alive";
  f.SetEnemyCount(3);  // a reinforcement starts before the last kill
  f.SetVehicleDestroyCount(1);
  EXPECT_EQ(flow->successes, 0);
  // The alert and the movement are switched on just before the winning kill, so that the checks
  // after it show the victory ending both.
  f.SetIsEnemyAlerted(true);
  Vehicle().ToggleVehicleLeftMove();
  f.SetEnemyKillCount(3);
  EXPECT_EQ(flow->successes, 1);
  EXPECT_TRUE(f.IsGameOver());
  EXPECT_FALSE(f.IsEnemyAlerted());
  EXPECT_FALSE(Vehicle().IsMoving());
  EXPECT_EQ(page->killCount, 3);
  EXPECT_EQ(page->destroyCount, 1);
  // Nothing more wins once it is over.
  f.SetEnemyCount(4);
  // With 4 of 4 killed the counts are complete again, but the battle is already over, so success
  // must not be reported twice.
  f.SetEnemyKillCount(4);
  EXPECT_EQ(flow->successes, 1);
}

// The loss comes first and the kill that completes the count second, as when a shell already in
// flight hits after the vehicle is destroyed.
TEST_F(BattleTest, AKillAfterTheLossCountsButWinsNothing) {
  MakeHub();
  FightManager& f = EnterLevel();
  f.SetEnemyCount(1);
  f.TakeDamage(1000000, false);
  ASSERT_EQ(flow->fails, 1);
  f.SetEnemyKillCount(1);
  EXPECT_EQ(page->killCount, 1);
  EXPECT_EQ(flow->successes, 0);
  EXPECT_EQ(f.CurrentVehicleHp(), 0);
}

TEST_F(BattleTest, TheLastVehicleOfAnEndlessRunEndsNothing) {
  MakeHub();
  // Set before the level is entered, so the manager starts with the endless type.
  level->levelType = LevelType::无尽挑战;
  FightManager& f = EnterLevel();
  f.SetVehicleCount(1);
  // One of one vehicles is destroyed, yet an endless run must neither report success nor become
  // over.
  f.SetVehicleDestroyCount(1);
  EXPECT_EQ(flow->successes, 0);
  EXPECT_FALSE(f.IsGameOver());
  // An endless run sets this flag on the turret, which gives a large weapon the wider choice of
  // the small slot's pitch limits.
  EXPECT_TRUE(Vehicle().GetPlayerWeapon()->closeRotateLimit);
}

// Pausing works through the engine's time scale, so the scale has to be 0 while paused and exactly
// 1 afterwards.
TEST_F(BattleTest, PauseStopsTimeAndResumingStartsIt) {
  MakeHub();
  FightManager& f = EnterLevel();
  f.SetIsGamePaused(true);
  EXPECT_EQ(engine.GetTime().TimeScale(), 0);
  f.SetIsGamePaused(false);
  EXPECT_EQ(engine.GetTime().TimeScale(), 1);
}

TEST_F(BattleTest, TheContainersAreTheManagersChildrenAndAMissingPlayerAreaIsMade) {
  MakeHub();
  FightManager& f = EnterLevel();
  EXPECT_EQ(f.BulletArea()->Name(), "Bullet Area");
  EXPECT_EQ(f.FxArea()->Parent(), &f.GetGameObject());
  // Destroyed at once and not at the end of the frame, so the next call to PlayerArea finds
  // nothing and has to make a new object under the manager.
  engine.DestroyImmediate(f.PlayerArea());
  Ember::GameObject* made = f.PlayerArea();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Name(), "Player Area");
  EXPECT_EQ(made->Parent(), &f.GetGameObject());
}

// The text is checked before anything is changed: a refused entry leaves the weapon in slot 0 as
// it was and writes a log line.
TEST_F(BattleTest, TheDebugWeaponSwitchTakesACatalogueIdAndIgnoresAnythingElse) {
  MakeHub();
  FightManager& f = EnterLevel();
  const GlobalData& c = Config();
  int before = f.currentVehicleData.equipWeaponList[0].weaponID;
  // "3x" begins with a valid number, so the whole text has to parse. 0 and -1 lie below the first
  // id, and 99999 is meant to lie past the end of the catalogue.
  for (const char* bad : {"abc", "0", "-1", "3x", "99999"}) {
    // Cleared for each entry, so the message found below belongs to this entry and not to an
    // earlier one.
    log.Clear();
    f.OnClickSwitchWeapon(bad);
    EXPECT_EQ(f.currentVehicleData.equipWeaponList[0].weaponID, before) << bad;
    EXPECT_TRUE(log.Contains("debug weapon switch ignores")) << bad;
  }
  f.OnClickSwitchWeapon("");
  EXPECT_EQ(f.currentVehicleData.equipWeaponList[0].weaponID, before);

  // Ids count from 1: the weapon with id n stands at index n - 1, so the size of the list is the
  // id of its last entry.
  int id = static_cast<int>(c.allWeaponList.size());
  const WeaponData& definition = c.allWeaponList.back();
  f.OnClickSwitchWeapon(std::to_string(id));
  const PlayerWeaponData& w = f.currentVehicleData.equipWeaponList[0];
  EXPECT_EQ(w.weaponID, id);
  // Compares addresses: the record has to point at the catalogue's own entry, not at a copy of it.
  EXPECT_EQ(w.weaponData, &definition);
  // A switched weapon needs one level for each upgrade item of its new definition; a list kept
  // from the old weapon could have the wrong length.
  EXPECT_EQ(w.upgradeItemLvList.size(), definition.upgradeWeaponItemList.size());
  // The vehicle keeps its own weapon list beside the battle record, and the switch has to change
  // both.
  EXPECT_EQ(Vehicle().weaponInfoList[0].playerWeaponData.weaponID, id);
  Ember::Vec2 limits = definition.weaponSlotType == WeaponSlotType::大型   ? c.largeVerticalRotateLimit
                       : definition.weaponSlotType == WeaponSlotType::中型 ? c.mediumVerticalRotateLimit
                                                                           : c.smallVerticalRotateLimit;
  EXPECT_EQ(Vehicle().GetPlayerWeapon()->curVerticalRotateLimit, limits);
  EXPECT_EQ(Vehicle().curShootMode, definition.shootMode);
}

}  // namespace
}  // namespace Vesmark::Testing
