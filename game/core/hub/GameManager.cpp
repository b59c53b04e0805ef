/*
 * Logs the player in once for the run and then passes state between the managers on the hub's
 * children and the one saved PlayerData. Register finds the managers and calls GameLogIn, which
 * loads the save, moves the log-in stamps, has the managers initialise or load themselves, pays
 * idle income and writes the file. After that the save sections copy manager state into
 * PlayerData, and WriteSaveFile puts it on disk. A manager that was not found is skipped, and
 * without the tutorial manager its gates count as open.
 */
#include "game/core/hub/GameManager.h"

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "game/core/hub/GameClock.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DebugOperations.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/device/HapticManager.h"

namespace Vesmark {

namespace {

constexpr const char* kStartScene = "SC Start";
// Opaque green with no red or blue, the camera background while the green screen is on.
constexpr Ember::Color kGreenScreen{0, 1, 0, 1};

// Returns a reference, so what one method changes is at once seen by the others, and by the next
// WriteSaveFile.
PlayerData& Data() { return DataManager::PlayerData(); }

}  // namespace

// ---- creation and log-in ----------------------------------------------------------------------

void GameManager::Register() {
  Singleton::Register();
  if (!IsRegistered()) return;  // a copy that came with a reload: already gone
  // Past this point the object is the one hub of the run, so it must outlive the scene that
  // brought it.
  GetEngine().KeepAcrossLoads(&GetGameObject());
  if (isLog) return;

  // Without its configuration the log-in would hold the save against a new asset's version and
  // start the player over. The start-up refuses such content; should it come this far anyway, the
  // save is left untouched and the run ends.
  if (!DataManager::AssetsRead()) {
    Ember::Log::Errorf(
        "cannot log in: the configuration could not be read; the save is left as it is and the game ends");
    // Must come before the quit request, so that nothing on the way out replaces the player's
    // file.
    SaveManager::KeepUntouched("the configuration could not be read");
    GetEngine().RequestQuit();
    return;
  }
  // GameLogIn reaches the managers only through these links, so they have to be filled first.
  FindManagers();
  if (!SaveManager::IsOpen()) {
    Ember::Log::Errorf("no save file is open: the log-in runs, but nothing of this run is kept");
  }
  GetEngine().GetTime().SetTargetFrameRate(kTargetFrameRate);
  GameLogIn();
  isLog = true;
  // The stored settings are pushed to the haptics and audio services. Nothing is written, since
  // GameLogIn has just saved and the values are the ones already stored.
  SetHasHaptic(PlayerManager::GetHasHaptic(), false);
  SetHasSound(PlayerManager::GetHasSound(), false);
  // The player plays on, so they are told that nothing they do is kept, not only the log.
  if (SaveManager::IsOpen() && !SaveManager::Writable()) {
    if (IUIRoot* ui = UIRoot()) ui->PopInfoTip(kCannotSaveTip);
  }
}

// Fills the five links from the hub's children by name. A missing child or component leaves its
// link empty, and the callers then skip that manager; none of this stops the log-in.
void GameManager::FindManagers() {
  // The interface type is deduced from the link passed in. `built` says whether a child without
  // its component deserves an error line.
  auto link = [this]<typename I>(ManagerLink<I>& field, const char* childName, bool built) {
    Ember::GameObject* child = GetGameObject().Find(childName);
    if (!child) {
      Ember::Log::Errorf(
          "scene \"{}\": object \"{}\" has no child \"{}\"; its manager is left out of the log-in and "
          "the saves",
          GetGameObject().GetScene() ? GetGameObject().GetScene()->Name() : std::string("?"), GetGameObject().Path(),
          childName);
      field.Set(nullptr, nullptr);
      return;
    }
    I* manager = child->GetComponent<I>();
    if (!manager && built) {
      Ember::Log::Errorf("scene object \"{}\" carries no manager component; it is left out of the log-in and the saves",
                         child->Path());
    }
    // The link needs both views of one object: the interface to call, and the Component whose Ref
    // notices when it is destroyed. The interface pointer alone could not tell. Should the cast
    // give null, the owner is empty and Get() reads as none.
    field.Set(manager ? dynamic_cast<Ember::Component*>(manager) : nullptr, manager);
  };
  // The campaign manager lands with its own module; until then its child carries nothing and is
  // skipped without a line.
  link(shopManager, "ShopManager", true);
  link(equipmentManager, "EquipmentManager", true);
  link(levelManager, "LevelManager", false);
  link(sundryManager, "SundryManager", true);
  link(noviceManager, "NoviceGuideManager", true);
}

// Brings the saved state and the managers to the start of a session. It runs at the first log-in
// and again after a debug reset, when the emptied save sends it down the new player's path. The
// order of its steps matters: tutorial, clock, managers, idle income, shop refresh, file.
void GameManager::GameLogIn() {
  PlayerData& data = Data();
  const GlobalData& config = DataManager::GlobalData();

  // Loaded before the version check, because the version compared below is the one the save
  // carries.
  data.Load(config, GameClock::Now());
  if (data.versionId != config.versionId) {
    Ember::Log::Infof("save version \"{}\" differs from \"{}\": the saved state starts over", data.versionId,
                      config.versionId);
    // The new player's saves would replace the only copy of the old progress, and then its backup.
    SaveManager::KeepAsideBeforeReset("v" + data.versionId);
    data.Reset();
  }
  enableGreenScreen = data.enabledGreenScreen;  // the camera is set when a level applies it

  // Kept in a local because the flag in the saved state is cleared further down, while the choice
  // of path and firstRunAtLogIn still depend on it.
  const bool firstRun = data.isFirstEnterGame;
  // The tutorial comes before the rest: the clock, the idle income and the save sections below all
  // ask its gates, which must already reflect the player's stage.
  if (INoviceManager* novice = noviceManager.Get()) {
    if (firstRun) {
      novice->InitManager();
    } else {
      novice->LoadData();
    }
  }

  // Has to run while isFirstEnterGame is still set, since that flag makes it start all three
  // stamps at the same moment.
  SaveLogTimeData();

  if (firstRun) {
    PlayerManager::SetCoin(config.initMoney);
    data.isFirstEnterGame = false;
    // While the tutorial holds the clock, SaveLogTimeData computes no week or day, so a new
    // player's first ones are set here. With the clock running it has already arrived at the same
    // 1 and 1.
    data.curWeekID = 1;
    data.curDayID = 1;
    if (auto* m = shopManager.Get()) m->InitManager();
    if (auto* m = equipmentManager.Get()) m->InitManager();
    if (auto* m = levelManager.Get()) m->InitManager();
    if (auto* m = sundryManager.Get()) m->InitManager();
    // Copies what the managers have just initialised into the saved state, section by section, as
    // far as the tutorial's gates allow.
    SaveGameData();
  } else {
    if (auto* m = sundryManager.Get()) m->LoadData();
    if (auto* m = levelManager.Get()) m->LoadData();
    if (auto* m = shopManager.Get()) m->LoadData();
    if (auto* m = equipmentManager.Get()) m->LoadData();
  }

  // The only idle income the log-in adds; 0 minutes on a first run.
  if (auto* m = sundryManager.Get()) m->AddHangUpIncome(GetHangUpSpanMinutes());
  // Must follow the idle income. A refresh runs SaveLogTimeData again, which moves lastLogInTime
  // up to this log-in, and the minutes away could no longer be measured.
  if (IsRefreshDailyShop()) RefreshDailyShop();
  // Written once more so that the idle income and the shop's changes reach the file, also on a
  // first run that saved above.
  WriteSaveFile();

  firstRunAtLogIn = firstRun;
}

// ---- clock --------------------------------------------------------------------------------------

void GameManager::SaveLogTimeData() {
  // Moves the log-in stamps on by one: the previous log-in becomes lastLogInTime and now becomes
  // logInTime. A second call soon after therefore leaves almost no span between the two, which
  // RefreshDailyShop relies on.
  PlayerData& data = Data();
  const Ember::DateTime now = GameClock::Now();
  // Taken before logInTime is overwritten below; the other way round the time away would be lost.
  data.lastLogInTime = data.logInTime;
  // A clock set back leaves the stamp where it was: the time since it counts as none, and the
  // week and day cannot go back to an earlier day.
  if (data.isFirstEnterGame || now >= GameClock::ToDateTime(data.logInTime)) data.logInTime = GameClock::ToStamp(now);
  if (data.isFirstEnterGame) {
    data.firstLogInTime = data.logInTime;
    data.lastLogInTime = data.logInTime;
  }

  if (IsStartRecordTime()) {
    // Both stamps are cut to their dates, so days change at midnight and not 24 hours after the
    // first log-in. A first log-in at 23:50 and another at 00:10 the next night are 1 day apart.
    const int days =
        GetSubDays(GameClock::ToDateTime(data.firstLogInTime).Date(), GameClock::ToDateTime(data.logInTime).Date());
    const int previousWeek = data.curWeekID;
    // Weeks and days count from 1. The first day has days = 0 and gives week 1, day 1; days = 13
    // gives 13 / 7 + 1 = week 2 and 13 % 7 + 1 = day 7.
    data.curWeekID = days / 7 + 1;
    data.curDayID = days % 7 + 1;
    // Only a later week starts a new sign-in round, so further log-ins in the same week leave it
    // alone. Several weeks missed at once still make a single call.
    if (data.curWeekID > previousWeek) {
      if (auto* m = sundryManager.Get()) m->StartNewSignInWeek();
    }
  } else {
    // The clock stands still until the tutorial lets it run.
    data.logInTime = data.firstLogInTime;
    // With both stamps at the first log-in, the span between them is 0, and the shop refresh sees
    // no time passed.
    data.lastLogInTime = data.firstLogInTime;
  }
}

// Starts the log-in clock afresh: the week and day will be counted from this moment and no time
// away remains. One reading serves all three stamps, so they cannot differ by a second.
void GameManager::ReSaveLogTimeData() {
  PlayerData& data = Data();
  const TIME now = GameClock::NowStamp();
  data.logInTime = now;
  data.lastLogInTime = now;
  data.firstLogInTime = now;
}

// Minutes away for idle income, measured from the previous log-in to the present moment and not to
// logInTime. A closed sundry gate gives 0, and so does a clock set back.
int GameManager::GetHangUpSpanMinutes() const {
  if (!CanSaveSundry()) return 0;
  return GetSubMinutes(GameClock::ToDateTime(Data().lastLogInTime), GameClock::Now());
}

// Tells whether the daily shop is due, but is more than a question: each call that returns false
// hands the time away to the shop's timer, so calling it again hands the same span over again.
bool GameManager::IsRefreshDailyShop() {
  const PlayerData& data = Data();
  const Ember::DateTime last = GameClock::ToDateTime(data.lastLogInTime);
  const Ember::DateTime logIn = GameClock::ToDateTime(data.logInTime);
  const int minutes = GetSubMinutes(last, logIn);
  // The interval is compared in minutes, while the timer below gets seconds. Away for 1 h 30 min
  // 30 s, the comparison sees 90 and the timer gets 5430. An interval exactly reached counts as
  // due.
  if (DataManager::GlobalData().dailyShopRefreshInterval <= static_cast<float>(minutes)) return true;
  if (auto* m = shopManager.Get()) m->AddRefreshTimer(static_cast<float>(GetSubSeconds(last, logIn)));
  return false;
}

// Renews the shop and then moves the stamps on, so the span that made the refresh due is used up.
// With log-ins at 10:00 and 12:00, lastLogInTime becomes 12:00 and the next check at this log-in
// finds about 0 minutes.
void GameManager::RefreshDailyShop() {
  if (auto* m = shopManager.Get()) m->RefreshDailyShop();
  SaveLogTimeData();
}

int GameManager::GetSubDays(const Ember::DateTime& start, const Ember::DateTime& end) {
  return GameClock::GetSubDays(start, end);
}
int GameManager::GetSubMinutes(const Ember::DateTime& start, const Ember::DateTime& end) {
  return GameClock::GetSubMinutes(start, end);
}
int GameManager::GetSubSeconds(const Ember::DateTime& start, const Ember::DateTime& end) {
  return GameClock::GetSubSeconds(start, end);
}
// Whole minutes, the seconds dropped: at 22:15:30 there are 104 left, shown as "01 : 44". Exactly
// at midnight the span is 1440 minutes, which shows as "00 : 00".
std::string GameManager::GetNextDayMidnightSpan() { return GameClock::NextDayMidnightSpan(GameClock::Now()); }
std::string GameManager::ConvertMinToHM(int totalMinutes) { return GameClock::ConvertMinToHM(totalMinutes); }
std::string GameManager::GetCurTimeString() { return GameClock::CurTimeString(GameClock::Now()); }

// ---- gates --------------------------------------------------------------------------------------

bool GameManager::CanSaveShop() const {
  // Each gate asks the tutorial manager at the moment of the call, so the answer can change as the
  // guide moves on.
  const INoviceManager* novice = noviceManager.Get();
  return !novice || novice->CanSaveShop();
}
bool GameManager::CanSaveFight() const {
  const INoviceManager* novice = noviceManager.Get();
  return !novice || novice->CanSaveFight();
}
bool GameManager::CanSaveSundry() const {
  const INoviceManager* novice = noviceManager.Get();
  return !novice || novice->CanSaveSundry();
}
bool GameManager::IsStartRecordTime() const {
  const INoviceManager* novice = noviceManager.Get();
  return !novice || novice->IsStartRecordTime();
}

// ---- save sections ------------------------------------------------------------------------------

void GameManager::SaveShopData(bool isSave, bool openNovice) {
  if (openNovice && !CanSaveShop()) return;
  // Without `isSave` the copy stays in memory, and a later WriteSaveFile carries it to disk.
  if (auto* m = shopManager.Get()) m->CopyShopSection(Data());
  if (isSave) WriteSaveFile();
}

void GameManager::SaveFightData(bool isSave, bool openNovice) {
  if (openNovice && !CanSaveFight()) return;
  PlayerData& data = Data();
  if (auto* m = levelManager.Get()) {
    // The campaign manager counts areas and levels from 0 and the saved IDs from 1: area index 2
    // is stored as currentAreaID 3.
    data.currentAreaID = m->CurrentAreaIndex() + 1;
    data.currentLevelID = m->CurrentLevelIndex() + 1;
  }
  // The fight section takes the sundry section along, under the sundry gate even when this call
  // ignores its own. No write here, so that the file is written once at the end.
  SaveSundryData(false, true);
  if (auto* m = equipmentManager.Get()) m->CopyArmamentSection(data);
  if (isSave) WriteSaveFile();
}

void GameManager::SaveSundryData(bool isSave, bool openNovice) {
  if (openNovice && !CanSaveSundry()) return;
  PlayerData& data = Data();
  // The challenge areas come from the campaign manager but are saved with the sundry section, and
  // so follow the sundry gate rather than the fight gate.
  if (auto* m = levelManager.Get()) m->CopyChallengeAreas(data);
  if (auto* m = sundryManager.Get()) m->CopySundrySection(data);
  if (isSave) WriteSaveFile();
}

// The sundry section is reached through SaveFightData, so a closed fight gate leaves it out as
// well. The file is written even when the gates let no section through.
void GameManager::SaveGameData() {
  SaveShopData(false, true);
  SaveFightData(false, true);
  WriteSaveFile();
}

void GameManager::SaveNoviceGuideData(bool isSave) {
  SaveShopData(false, false);
  // Called on its own because the copy inside SaveFightData stays gated; without this line a
  // closed sundry gate would keep that section out of the tutorial's save.
  SaveSundryData(false, false);
  SaveFightData(false, false);
  if (const INoviceManager* novice = noviceManager.Get()) {
    PlayerData& data = Data();
    data.noviceGuideState = novice->Stage();
    data.newVehicleGuide = novice->NewVehicleGuide();
    data.fixVehicleGuide = novice->FixVehicleGuide();
    data.unlockOffshore = novice->UnlockOffshore();
  }
  if (isSave) WriteSaveFile();
}

// Writes the saved state as it stands and asks no manager first. Changes still held by a manager
// need their save section before this call.
void GameManager::WriteSaveFile() { Data().Save(); }

// Hands over just the two balances, without copying any section.
void GameManager::SaveCurrency() {
  const PlayerData& data = Data();
  SaveManager::SaveCurrency(data.goldCoin, data.developPoint);
}

// ---- settings -----------------------------------------------------------------------------------

void GameManager::SetHasSound(bool has, bool isSave) {
  // The player's setting is stored first and does not depend on the service: without an
  // AudioManager it is still kept, and Register or EnterGameSceneSetting applies it later.
  PlayerManager::SetHasSound(has);
  if (AudioManager* audio = AudioManager::Instance()) {
    const float volume = has ? 1.0f : 0.0f;
    audio->SetMusicVolume(volume);
    audio->SetSfxVolume(volume);
    audio->SetEnabled(has);
  }
  if (isSave) WriteSaveFile();
}

void GameManager::SetHasHaptic(bool has, bool isSave) {
  PlayerManager::SetHasHaptic(has);
  if (HapticManager* haptics = HapticManager::Instance()) haptics->SetEnabled(has);
  if (isSave) WriteSaveFile();
}

void GameManager::SetHasGreenScreen(bool has) {
  // Changes the stored setting, applies it to the loaded scene and writes the file in every case,
  // unlike the sound and haptic setters with their `isSave`.
  PlayerManager::SetEnabledGreenScreen(has);
  SetEnableGreenScreen(has);
  WriteSaveFile();
}

void GameManager::SetEnableGreenScreen(bool value) {
  // Applies the look without touching the player's stored setting. The flag is set first, so it
  // also holds outside a level scene, where the method stops at the missing base object.
  enableGreenScreen = value;
  Ember::GameObject* base = GetEngine().Find("PF Base Scene");
  if (!base) return;  // not a level scene: nothing to key out
  if (Ember::GameObject* ground = base->Find("Ground")) {
    // Only the renderers are switched, so the ground vanishes from the picture while its object
    // and other components stay as they are.
    for (Ember::MeshRenderer* renderer : ground->GetComponents<Ember::MeshRenderer>()) renderer->SetEnabled(!value);
  }
  // Switching off puts back the colour EnterGameSceneSetting took on entering the level, which is
  // why that must happen before the first switch to green.
  if (Ember::Camera* camera = Ember::Camera::Main())
    camera->backgroundColor = value ? kGreenScreen : originBackGroundColor;
}

Ember::Color GameManager::GetRarityColor(ItemRarity rarity) {
  const std::vector<Ember::Color>& colours = DataManager::GlobalData().itemRarityColorArray;
  const int i = ToInt(rarity);
  // The negative case is tested first, since the cast to an unsigned size would turn it into a
  // huge index.
  if (i < 0 || static_cast<std::size_t>(i) >= colours.size()) {
    Ember::Log::Warningf(
        "config/GlobalData.json: itemRarityColorArray has no entry {} (it holds {}); the card is clear", i,
        colours.size());
    return Ember::Color::Clear();
  }
  return colours[static_cast<std::size_t>(i)];
}

// ---- quitting and debug -------------------------------------------------------------------------

void GameManager::QuitGame() {
  WriteSaveFile();
  GetEngine().RequestQuit();
}

void GameManager::Update() {
  // Without an event system in the scene there is no key to read and the back key does nothing.
  Ember::EventSystem* events = Ember::EventSystem::Current();
  if (!events || !events->GetKeyDown("back")) return;
  OpenQuitPage();
}

void GameManager::OpenQuitPage() {
  if (IUIRoot* ui = UIRoot()) ui->OpenQuitPage();
}

// Looked up by name on each call and not stored, so the result always belongs to the scenes loaded
// now. Callers must allow for null.
IUIRoot* GameManager::UIRoot() const {
  Ember::GameObject* root = GetEngine().Find(kUIRootName);
  return root ? root->GetComponent<IUIRoot>() : nullptr;
}

// The save is emptied first, then the log-in, the settings, the scene and the popups follow from
// it in that order. `data` is read only after GameLogIn, when it holds the new player's values.
void GameManager::OnClickResetGameBtn() {
  DataManager::PlayerData().DeleteGameData();
  // The managers and the saved state in memory still hold the old progress, and the next save
  // would write it back. Logging in again on the emptied save makes every one of them a new
  // player's, as the next launch would.
  GameLogIn();
  // The services still play as the old settings said; the emptied save says otherwise.
  const PlayerData& data = Data();
  SetHasHaptic(data.enableHaptic, false);
  SetHasSound(data.enableSound, false);
  DataManager::QualityData().SetQualityLevel(data.qualityLevel);
  if (ILevelManager* campaign = levelManager.Get()) {
    campaign->LoadStartScene();
  } else {
    // Without a campaign manager the hub loads the start scene itself.
    GetEngine().Scenes().LoadSceneAsync(kStartScene);
  }
  if (IUIRoot* ui = UIRoot()) ui->CloseBattlePageSonPages();
}

// Finds or makes the console. The template's component is preferred; a template without one gets
// it added, and with no template at all a plain object carries it. Each way ends with a console
// that has both commands. Null comes back only when no engine runs.
Ember::DeveloperConsole* GameManager::Console() {
  if (Ember::DeveloperConsole* live = console.Get()) return live;
  Ember::Engine* engine = Ember::Engine::Current();
  if (!engine) return nullptr;

  const std::string& templateName = DataManager::PrefabCategory().consolePrefab;
  Ember::GameObject* made = nullptr;
  if (templateName.empty()) {
    Ember::Log::Warningf(
        "config/PrefabCategory.json: consolePrefab is \"\"; the developer console is made without a "
        "template");
  } else {
    made = engine->GetResources().Instantiate(templateName);  // logs when the template is missing
  }
  Ember::DeveloperConsole* madeConsole = made ? made->GetComponent<Ember::DeveloperConsole>() : nullptr;
  if (made && !madeConsole) {
    Ember::Log::Warningf(
        "config/PrefabCategory.json: consolePrefab \"{}\" has no DeveloperConsole component; one is "
        "added",
        templateName);
    madeConsole = made->AddComponent<Ember::DeveloperConsole>();
  }
  if (!made) {
    made = engine->CreateObject("Developer Console");
    madeConsole = made->AddComponent<Ember::DeveloperConsole>();
  }
  // The stored reference is meant to serve the whole run, so the object must not go with the scene
  // it was made in.
  engine->KeepAcrossLoads(made);

  // The command captures nothing and looks the hub up when it is run, so it holds no pointer that
  // could outlive the hub.
  madeConsole->RegisterCommand("reset", "deletes the save and starts over as a new player",
                               [](const std::vector<std::string>&) -> std::string {
                                 GameManager* hub = GameManager::Instance();
                                 if (!hub) return "no game hub in this run";
                                 hub->OnClickResetGameBtn();
                                 return "the save was deleted; a new player starts";
                               });
  madeConsole->RegisterCommand("gold", "adds 10000000 gold coins and development points",
                               [](const std::vector<std::string>&) -> std::string {
                                 DebugOperations::GetLotGoldCoin();
                                 return fmt::format("gold {}, development points {}", PlayerManager::GetCoin(),
                                                    PlayerManager::GetDevelopPoint());
                               });
  // Stored once the commands are registered. Later calls return at the top and do not register
  // them again; if the object is destroyed, the reference reads as none and a new console is
  // built.
  console = madeConsole;
  return madeConsole;
}

}  // namespace Vesmark
