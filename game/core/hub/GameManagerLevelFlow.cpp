// The hub's level flow: starting levels, their ends, the ways back to the start scene, the
// carrying of battle damage, the analytics reports and the small lookups of cards and popups.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/TweenManager.h"
#include "game/core/config/ChallengeAreaData.h"
#include "game/core/config/EndlessLevelData.h"
#include "game/core/config/FightAreaData.h"
#include "game/core/config/GlobalData.h"
#include "game/core/config/PrefabCategory.h"
#include "game/core/config/WeaponData.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/save/PlayerVehicleData.h"
#include "game/foundation/device/TimeManager.h"
#include "game/foundation/sdk/SDKManager.h"

namespace Vesmark {

namespace {

PlayerData& Data() { return DataManager::PlayerData(); }

// The slow motion is only for show: without a TimeManager the end of the level goes on with one
// warning line.
void StartSlowMotion() {
  if (TimeManager* time = TimeManager::Instance()) {
    time->StartBulletTime();
  } else {
    Ember::Log::Warningf("no TimeManager in this scene: the end of the level plays without its slow motion");
  }
}

}  // namespace

// ---- starting a level ---------------------------------------------------------------------------

bool GameManager::CanStartLevel() {
  // Without the armament module there is no vehicle to check.
  const IEquipmentManager* equipment = equipmentManager.Get();
  if (!equipment) return true;
  const PrefabCategory& texts = DataManager::PrefabCategory();
  // Null means the level may start; otherwise it points at the configured text of the one tip to
  // show.
  const std::string* refusal = nullptr;
  if (!equipment->GetIsEquipWeapon()) {
    refusal = &texts.firstEquipWeaponTip;  // asked first, also of a wrecked vehicle
  } else if (equipment->GetCurrentVehicleData().curHp <= 0) {
    refusal = &texts.vehicleDestroyedTip;
  }
  if (!refusal) return true;
  // Without a UI root the tip is left out, but the start is refused all the same.
  if (IUIRoot* ui = UIRoot()) ui->PopNotifyInfoTip(*refusal);
  return false;
}

void GameManager::OnClickStartMainLvBtn() {
  if (!CanStartLevel()) return;
  // The full save has already written the file, so the next call gets false and does not write it
  // a second time.
  SaveGameData();
  EnterCurrentMainLevel(false);
}

void GameManager::EnterCurrentMainLevel(bool isSave) {
  // Copies the area, level and armament into the saved state before the scene changes. Callers
  // that have not saved yet pass true to have the file written too.
  SaveFightData(isSave, true);
  if (ILevelManager* campaign = levelManager.Get()) campaign->LoadCurrentMainLvScene();
}

void GameManager::OnClickStartChallengeLvGameBtn() {
  if (!CanStartLevel()) return;
  SaveGameData();
  EnterCurChallengeLevel();
}

void GameManager::EnterCurChallengeLevel() {
  ILevelManager* campaign = levelManager.Get();
  if (!campaign) return;
  // Only the endless type has its own scene; any other type is taken as a chapter challenge.
  if (campaign->CurLevelType() == LevelType::无尽挑战) {
    campaign->LoadEndlessScene();
  } else {
    campaign->LoadCurChallengeScene();
  }
}

void GameManager::EnterGameSceneSetting() {
  // The services get the player's stored settings again for this scene. They have not changed, so
  // nothing is written.
  SetHasHaptic(PlayerManager::GetHasHaptic(), false);
  SetHasSound(PlayerManager::GetHasSound(), false);
  // Must be read before the next line may turn the background green; otherwise switching the green
  // screen off later would restore green instead of the scene's own colour.
  if (Ember::Camera* camera = Ember::Camera::Main()) originBackGroundColor = camera->backgroundColor;
  if (Data().enabledGreenScreen) SetEnableGreenScreen(true);
}

// ---- the end of a level -------------------------------------------------------------------------

void GameManager::CloseGameInteract() {
  // Both ends of a level come through here to stop the player's vehicle, its impulses and its
  // fire. Outside a battle there is nothing to stop.
  IFightManager* fight = fightManager.Get();
  if (!fight) return;
  fight->StopPlayerVehicle();
  fight->CloseImpulse();
  fight->CloseFire();
}

void GameManager::LevelSuccess() {
  // Reported first, while the campaign manager still stands on the level just won;
  // PassCurMainLevel and PassCurChallengeLevel come later.
  LevelSuccessDoPoint();
  CloseGameInteract();
  StartSlowMotion();

  ILevelManager* campaign = levelManager.Get();
  if (!campaign) return;
  IUIRoot* ui = UIRoot();
  IGamePage* page = ui ? ui->GamePage() : nullptr;
  const LevelType type = campaign->CurLevelType();
  if (type == LevelType::章节挑战) {
    // The challenge's rewards are its bonuses; the popup pays nothing.
    if (page)
      page->OpenSuccessPage(0, 0, campaign->GetCurrentLevelIdName(), false, campaign->CurChallengeAreaIndex(), 0);
    // The battle's hit points go to the equipment manager first, because SaveFightData copies the
    // armament section from there. Swapped, the file would hold the vehicle as it was before the
    // battle.
    SavePlayerVehicleData();
    SaveFightData(true, true);
    campaign->PassCurChallengeLevel();
    return;
  }
  if (type == LevelType::无尽挑战) return;  // an endless run ends only by its loss

  PlayerData& data = Data();
  // True only for a win on the first level of the first area with nothing passed yet, which is
  // reported as the finished tutorial. It is tested before PassCurMainLevel, so the counts are
  // those from before this win.
  if (data.passAreaCount == 0 && data.passLevelCount == 0 && campaign->CurrentAreaIndex() == 0 &&
      campaign->CurrentLevelIndex() == 0)
    SDKManager::Instance().CompleteTutorial("0", GetCurTimeString());

  const LevelData* level = campaign->GetCurrentLevelData();
  const FightAreaData* area = campaign->GetCurrentAreaData();
  // Missing level data counts as no reward, and the popup still opens with 0.
  const int gold = level ? level->passGoldCoin : 0;
  // The page is filled before PassCurMainLevel, so the level name, the new-area flag and the area
  // index describe the level just won and not the one after it.
  if (page) {
    page->OpenSuccessPage(gold, level ? level->passDevelopPoint : 0, campaign->GetCurrentLevelIdName(),
                          campaign->GetNextLevelIsNewArea(), campaign->CurrentAreaIndex(),
                          area ? static_cast<int>(area->fightAreaGrade) : 0);
  }
  // The level's gold is also reported to the sundry manager, with or without a page to show it.
  if (ISundryManager* sundry = sundryManager.Get()) sundry->AddOffshoreCoin(gold);
  SavePlayerVehicleData();
  campaign->PassCurMainLevel();
  // The guide's level hooks are a separate interface on the same child, so they are looked up here
  // and not through noviceManager. They are called after PassCurMainLevel and receive the indices
  // as it left them.
  if (auto* hooks = FindManager<INoviceLevelHooks>("NoviceGuideManager"))
    hooks->PassGameLevel(campaign->CurrentAreaIndex(), campaign->CurrentLevelIndex());
}

// Handles a lost battle in two ways. An endless run is over and is saved at once with what it
// earned; any other level opens the fail page with a possible revive and saves nothing yet, since
// ContinueCurrentLevel may still resume it. Giving up goes through BackToStartSceneInFail, which
// does the saving.
void GameManager::LevelFail() {
  LevelFailedDoPoint();
  CloseGameInteract();
  IFightManager* fight = fightManager.Get();
  if (fight) fight->IgnoreEnemyPhysic(true);
  StartSlowMotion();

  ILevelManager* campaign = levelManager.Get();
  if (!campaign) return;
  IUIRoot* ui = UIRoot();
  IGamePage* page = ui ? ui->GamePage() : nullptr;
  // Losing is the normal end of an endless run, so it gets the success page with the gold and
  // development points of the battle, or 0 when no battle is linked.
  if (campaign->CurLevelType() == LevelType::无尽挑战) {
    if (page) {
      page->OpenSuccessPage(fight ? fight->EndlessGoldCoin() : 0, fight ? fight->EndlessDevelopPoint() : 0,
                            campaign->GetCurrentLevelName(), false, 0, 0);
    }
    SavePlayerVehicleData();
    SaveFightData(true, true);
    return;
  }
  // May be null, without a battle or when the roll gives none, and goes to the page as it is.
  const LevelSupplyData* buff = fight ? fight->RollReviveBuff() : nullptr;
  if (page) page->OpenFailPage(campaign->GetCurrentLevelIdName(), campaign->CurLevelType(), buff);
}

void GameManager::ContinueCurrentLevel() {
  // The counterpart of LevelFail for a player who goes on: the battle is revived, and the page's
  // scene mask is hidden even when no battle is linked.
  if (IFightManager* fight = fightManager.Get()) {
    fight->Revive();
    fight->IgnoreEnemyPhysic(true);
  }
  IUIRoot* ui = UIRoot();
  if (IGamePage* page = ui ? ui->GamePage() : nullptr) page->HideSceneMask();
}

// ---- leaving a level ----------------------------------------------------------------------------

void GameManager::CompleteAllTweens() {
  Ember::TweenManager& tweens = GetEngine().GetModule<Ember::TweenManager>();
  // Completed before they are killed, so that no tween is dropped halfway, and none is left
  // running when the start scene is loaded.
  tweens.CompleteAll();
  tweens.KillAll();
}

void GameManager::BackToStartSceneInPass() {
  CompleteAllTweens();
  // LevelSuccess writes no file for a main level; its progress and the vehicle's damage reach the
  // disk here, before the scene is left.
  SaveFightData(true, true);
  if (ILevelManager* campaign = levelManager.Get()) campaign->LoadStartScene();
}

void GameManager::BackToStartSceneInFail() {
  // Comes first so that the check below sees the vehicle with the hit points it has left from this
  // battle, not those it entered with.
  SavePlayerVehicleData();
  IEquipmentManager* equipment = equipmentManager.Get();
  ILevelManager* campaign = levelManager.Get();
  if (equipment && campaign) {
    const auto& owned = equipment->OwnedVehicles();
    // One vehicle with more than 0 hit points is enough to go on. An empty list has none and
    // counts as all wrecked.
    const bool anyLeft =
        std::any_of(owned.begin(), owned.end(), [](const PlayerVehicleData& v) { return v.curHp > 0; });
    if (!anyLeft) {
      campaign->SetCurrentLevelIndex(0);
      // The passed count belongs to the frontier chapter: wrecking every vehicle in a chapter
      // already passed restarts that chapter, not the frontier's progress.
      PlayerData& data = Data();
      // With passAreaCount 2 the frontier chapter has index 2: losing everything there sets
      // passLevelCount to 0, while the same loss in chapter index 1 leaves the count alone.
      if (campaign->CurrentAreaIndex() >= data.passAreaCount) data.passLevelCount = 0;
      equipment->RecoveryAllVehicleAllHp();
    }
  }
  // After the reset and the repair above, so the file holds the first level and the restored hit
  // points together.
  SaveFightData(true, true);
  CompleteAllTweens();
  if (campaign) campaign->LoadStartScene();
}

// Leaving in mid-battle: the hit points are not carried back and nothing is saved, so the owned
// vehicle stays as it was before the battle.
void GameManager::BackToStartSceneInGame() {
  CompleteAllTweens();
  if (ILevelManager* campaign = levelManager.Get()) campaign->LoadStartScene();
}

void GameManager::SavePlayerVehicleData() {
  // While the tutorial's fight gate is closed, battle damage has no effect on the owned vehicle.
  if (!CanSaveFight()) return;
  IFightManager* fight = fightManager.Get();
  IEquipmentManager* equipment = equipmentManager.Get();
  if (!fight || !equipment) return;
  const PlayerVehicleData& battle = fight->CurrentVehicleData();
  const auto& owned = equipment->OwnedVehicles();
  // The battle's vehicle data and the owned entry are matched by vehicleDataId.
  const auto it = std::find_if(owned.begin(), owned.end(), [&battle](const PlayerVehicleData& v) {
    return v.vehicleDataId == battle.vehicleDataId;
  });
  if (it == owned.end()) {
    Ember::Log::Errorf("the battle's vehicle {} is not among the owned vehicles; its damage is not kept",
                       battle.vehicleDataId);
    return;
  }
  // The owned list is read-only here, so the entry is copied, changed and handed back. Only the
  // hit points come from the battle; every other field keeps its owned value.
  PlayerVehicleData stored = *it;
  // A last hit may take the battle's value below zero; -15 is stored as 0.
  stored.curHp = std::max(0, battle.curHp);
  equipment->SetOwnedVehicleData(stored);
}

bool GameManager::IsAllVehicleDestroy() {
  IFightManager* fight = fightManager.Get();
  const IEquipmentManager* equipment = equipmentManager.Get();
  // Without the armament module no vehicle can be called wrecked, so the answer is false.
  if (!equipment) return false;
  const int inBattle = fight ? fight->CurrentVehicleData().vehicleDataId : 0;
  const auto& owned = equipment->OwnedVehicles();
  // The vehicle in battle passes whatever its hit points. With vehicle 3 in battle, 3 at 40 and 5
  // at 0 give true; 5 at 10 gives false. An empty list gives true.
  return std::all_of(owned.begin(), owned.end(),
                     [inBattle](const PlayerVehicleData& v) { return v.vehicleDataId == inBattle || v.curHp <= 0; });
}

// ---- analytics ----------------------------------------------------------------------------------

GameManager::LevelPoint GameManager::CurrentLevelPoint() {
  // Starts with "0" in all five texts, and each step below replaces only what it can find, so a
  // missing manager, level or weapon still leaves a complete report.
  LevelPoint point;
  if (const ILevelManager* campaign = levelManager.Get()) {
    switch (campaign->CurLevelType()) {
      case LevelType::主线关卡:
        if (const LevelData* level = campaign->GetCurrentLevelData())
          point.mainLevelId = std::to_string(level->mainLvPointId);
        break;
      case LevelType::章节挑战:
        if (const ChallengeLevelData* level = campaign->GetCurChallengeLvData())
          point.challengeLvId = std::to_string(level->challengeLvPointId);
        break;
      case LevelType::无尽挑战:
        // An endless run shares the challenge field, with its id taken from the global
        // configuration, as it has no level entry of its own here.
        point.challengeLvId = std::to_string(DataManager::GlobalData().endlessLevelData.levelPointId);
        break;
    }
  }
  if (IFightManager* fight = fightManager.Get()) {
    const auto& slots = fight->CurrentVehicleData().equipWeaponList;
    // Bounded by the three report fields and by the list itself. The position is kept: with slot 1
    // empty, weaponIds[1] stays "0" and the weapon of slot 2 still goes to weaponIds[2].
    for (size_t i = 0; i < 3 && i < slots.size(); ++i) {
      if (slots[i].weaponID != 0 && slots[i].weaponData)
        point.weaponIds[i] = std::to_string(slots[i].weaponData->weaponPointId);
    }
  }
  return point;
}

void GameManager::LevelSuccessDoPoint() {
  const LevelPoint p = CurrentLevelPoint();
  SDKManager::Instance().LevelVictory(p.mainLevelId, p.challengeLvId, p.weaponIds[0], p.weaponIds[1], p.weaponIds[2]);
}

void GameManager::LevelFailedDoPoint() {
  const LevelPoint p = CurrentLevelPoint();
  SDKManager::Instance().LevelFailed(p.mainLevelId, p.challengeLvId, p.weaponIds[0], p.weaponIds[1], p.weaponIds[2]);
}

int GameManager::GoldCostPlaceId(int place) {
  const GlobalData& config = DataManager::GlobalData();
  // `place` is the number of a BaseSDK::GoldCostPlace. The ids come from the configuration, and a
  // number outside the listed places falls through to 0.
  switch (static_cast<BaseSDK::GoldCostPlace>(place)) {
    case BaseSDK::GoldCostPlace::oneDraw:
      return config.oneDrawPointID;
    case BaseSDK::GoldCostPlace::tenDraw:
      return config.tenDrawPointID;
    case BaseSDK::GoldCostPlace::dailyShop:
      return config.dailyItemPointID;
    case BaseSDK::GoldCostPlace::goldShop:
      return config.goldItemPointID;
    case BaseSDK::GoldCostPlace::fixVehicle:
      return config.fixVehiclePointID;
  }
  return 0;
}

void GameManager::SpendGoldCoinDoPoint(int place, int money) {
  // Zero or negative amounts are no spending and are not reported.
  if (money < 1) return;
  SDKManager::Instance().SpendMoney(std::to_string(GoldCostPlaceId(place)), std::to_string(money), "0",
                                    GetCurTimeString());
}

// ---- lookups ------------------------------------------------------------------------------------

std::string GameManager::GetRarityHtmlColor(ItemRarity rarity) {
  // Six hex digits for red, green and blue, without a leading # and without the alpha. Red 1,
  // green 0.5 and blue 0 give "FF8000".
  const Ember::Color c = GetRarityColor(rarity);
  // Clamping keeps each channel within 0 to 255 and so within two hex digits. The product is
  // rounded, not cut: 0.5 * 255 = 127.5 becomes 128, which is 80 in hex.
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("{:02X}{:02X}{:02X}", channel(c.r), channel(c.g), channel(c.b));
}

std::string GameManager::GetWeaponTypeTagSprite(int slotType) {
  const auto& icons = DataManager::PrefabCategory().weaponTypeIconList;
  // Slot types run from 0 to 2, and the configured list may be shorter. Either miss gives an empty
  // name instead of a read past the end, and the sign is tested before the cast to an unsigned
  // index.
  return slotType >= 0 && slotType <= 2 && static_cast<size_t>(slotType) < icons.size()
             ? icons[static_cast<size_t>(slotType)]
             : std::string();
}

std::string GameManager::GetEquipTypeTagSprite(int slotType) {
  const auto& icons = DataManager::PrefabCategory().equipTypeIconList;
  // The same limits as for the weapon tags, applied to the equipment's own icon list.
  return slotType >= 0 && slotType <= 2 && static_cast<size_t>(slotType) < icons.size()
             ? icons[static_cast<size_t>(slotType)]
             : std::string();
}

}  // namespace Vesmark
