// The log-in: which path it takes, what it leaves in the saved state and the file, and the order
// in which it calls the managers.
#include <nlohmann/json.hpp>

#include "game/core/save/PlayerManager.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/device/HapticManager.h"
#include "tests/game/core/hub/StartupTestSupport.h"
#include "tests/support/TempContent.h"

namespace Vesmark::Testing {
namespace {

using S = NoviceGuideState;

struct LogInCase {
  const char* name;
  bool hasSave;
  const char* savedVersion;  // with a save
  S stage;                   // the saved tutorial stage
  // Expected afterwards.
  bool firstRun;
  int gold;  // -1: initMoney
  TIME first, last, logIn;
  int week, day;
  S stageAfter;
  Journal calls;
};

// The clock reads 2026-03-10 09:30:00; a returning player first logged in on 2026-03-01 08:00
// and last on 2026-03-09 20:00 (810 minutes ago), was in week 1 day 1, and has 4321 gold.
const TIME kNow = Stamp(2026, 3, 10, 9, 30, 0);
const TIME kFirst = Stamp(2026, 3, 1, 8, 0, 0);
const TIME kLast = Stamp(2026, 3, 9, 20, 0, 0);

const LogInCase kCases[] = {
    // Nothing saved: the first-run path, every stamp now, the managers set up for a new player
    // in order; the early tutorial closes both gated sections of the first save.
    {.name = "NewPlayer",
     .hasSave = false,
     .savedVersion = "",
     .stage = S::第一次战斗,
     .firstRun = true,
     .gold = -1,
     .first = kNow,
     .last = kNow,
     .logIn = kNow,
     .week = 1,
     .day = 1,
     .stageAfter = S::第一次战斗,
     .calls = {"shop.Init", "equip.Init", "level.Init", "sundry.Init", "sundry.HangUp:0", "shop.Timer:0"}},
    // A save of another version starts over as a new player; its gold does not survive.
    {.name = "VersionMismatch",
     .hasSave = true,
     .savedVersion = "0.9",
     .stage = S::解锁商店,
     .firstRun = true,
     .gold = -1,
     .first = kNow,
     .last = kNow,
     .logIn = kNow,
     .week = 1,
     .day = 1,
     .stageAfter = S::第一次战斗,
     .calls = {"shop.Init", "equip.Init", "level.Init", "sundry.Init", "sundry.HangUp:0", "shop.Timer:0"}},
    // Stage 2: the clock stands still at the first log-in; no idle income, no refresh.
    {.name = "StageBelowClock",
     .hasSave = true,
     .savedVersion = "1.0",
     .stage = S::解锁装备界面,
     .firstRun = false,
     .gold = 4321,
     .first = kFirst,
     .last = kFirst,
     .logIn = kFirst,
     .week = 1,
     .day = 1,
     .stageAfter = S::解锁装备界面,
     .calls = {"sundry.Load", "level.Load", "shop.Load", "equip.Load", "sundry.HangUp:0", "shop.Timer:0"}},
    // Stage 4: the clock runs (day 9 after the first: week 2 day 3, a new sign-in week) but idle
    // income is still held back; 810 minutes refresh the daily shop, which moves the stamps again.
    {.name = "StageAboveClock",
     .hasSave = true,
     .savedVersion = "1.0",
     .stage = S::解锁挂机,
     .firstRun = false,
     .gold = 4321,
     .first = kFirst,
     .last = kNow,
     .logIn = kNow,
     .week = 2,
     .day = 3,
     .stageAfter = S::解锁挂机,
     .calls = {"sundry.NewWeek", "sundry.Load", "level.Load", "shop.Load", "equip.Load", "sundry.HangUp:0",
               "shop.Refresh"}},
    // Stage 5: idle income for the 810 minutes since the last log-in, counted before the refresh.
    {.name = "StageWithIdleIncome",
     .hasSave = true,
     .savedVersion = "1.0",
     .stage = S::第三次战斗,
     .firstRun = false,
     .gold = 4321,
     .first = kFirst,
     .last = kNow,
     .logIn = kNow,
     .week = 2,
     .day = 3,
     .stageAfter = S::第三次战斗,
     .calls = {"sundry.NewWeek", "sundry.Load", "level.Load", "shop.Load", "equip.Load", "sundry.HangUp:810",
               "shop.Refresh"}},
};

class GameLogInTable : public StartupTest, public ::testing::WithParamInterface<LogInCase> {};

TEST_P(GameLogInTable, LeavesTheStateTheCaseExpects) {
  const LogInCase& c = GetParam();
  if (c.hasSave) {
    WriteReturningSave(c.stage, kFirst, kLast);
    if (std::string(c.savedVersion) != Config().versionId) {
      // Rewrite the same save under another version.
      LivePlayerData().Load();
      LivePlayerData().versionId = c.savedVersion;
      ASSERT_TRUE(LivePlayerData().Save());
      LivePlayerData() = PlayerData{};
    }
  }

  GameManager* hub = MakeHub();
  ASSERT_NE(hub, nullptr);
  ASSERT_TRUE(hub->isLog);

  const PlayerData& data = LivePlayerData();
  EXPECT_EQ(hub->firstRunAtLogIn, c.firstRun);
  EXPECT_FALSE(data.isFirstEnterGame);
  EXPECT_EQ(data.goldCoin, c.gold < 0 ? Config().initMoney : c.gold);
  EXPECT_EQ(data.firstLogInTime, c.first);
  EXPECT_EQ(data.lastLogInTime, c.last);
  EXPECT_EQ(data.logInTime, c.logIn);
  EXPECT_EQ(data.curWeekID, c.week);
  EXPECT_EQ(data.curDayID, c.day);
  EXPECT_EQ(Novice(*hub).noviceGuideState, c.stageAfter);
  EXPECT_EQ(journal, c.calls);
  EXPECT_EQ(engine.GetTime().TargetFrameRate(), 60);

  // What the file holds is what memory holds.
  ASSERT_TRUE(SaveManager::LoadGameData().has_value());
  EXPECT_EQ(*SaveManager::LoadGameData(), data.ToSaveData());
  EXPECT_EQ(SaveManager::LoadGoldCoin(), data.goldCoin);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameLogInTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, FirstRunWritesTheFileWithItsThreeKeys) {
  MakeHub(/*withManagers=*/false);
  const nlohmann::json file = nlohmann::json::parse(ReadBytes(dir / SaveManager::kFileName));
  ASSERT_TRUE(file.is_object());
  for (const char* key : {"GameData", "GoldCoin", "DevelopPoint"}) EXPECT_TRUE(file.contains(key)) << key;
  EXPECT_EQ(SaveManager::LoadGoldCoin(), Config().initMoney);
}

TEST_F(StartupTest, FirstRunWritesOnceForTheGoldThenTwiceForTheWholeState) {
  const int before = fs.CountCalls(FsOp::Write);
  MakeHub(/*withManagers=*/false);
  // The gold through the currency facade, SaveGameData, then the end of the log-in: one
  // replacement of the file each.
  EXPECT_EQ(fs.CountCalls(FsOp::Write) - before, 3);
}

TEST_F(StartupTest, ASecondHubRemovesItselfAndLogsInNoMore) {
  GameManager* first = MakeHub();
  journal.clear();
  Ember::Ref<GameManager> second = MakeHub();
  EXPECT_FALSE(second);
  EXPECT_EQ(GameManager::Instance(), first);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(first->GetGameObject().IsKeptAcrossLoads());
}

TEST_F(StartupTest, TheSavedSettingsAreAppliedAfterTheLogIn) {
  WriteReturningSave(S::引导结束, kFirst, kLast);
  LivePlayerData().Load();
  LivePlayerData().enableSound = false;
  LivePlayerData().enableHaptic = false;
  ASSERT_TRUE(LivePlayerData().Save());
  LivePlayerData() = PlayerData{};

  MakeHub();
  AudioManager* audio = AudioManager::Registered();
  ASSERT_NE(audio, nullptr);
  EXPECT_FALSE(audio->Enabled());
  EXPECT_EQ(audio->MusicVolume(), 0);
  EXPECT_EQ(audio->SfxVolume(), 0);
  ASSERT_NE(HapticManager::Registered(), nullptr);
  EXPECT_FALSE(HapticManager::Registered()->Enabled());
}

TEST_F(StartupTest, AMissingTutorialChildIsNamedAndCountsAsTheGuideOff) {
  Ember::Scene* scene = &engine.ActiveScene();
  Ember::GameObject* root = engine.CreateUnbornObject("GameManager", nullptr, scene);
  GameManager* hub = root->AddComponent<GameManager>();
  engine.Birth(*root);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "has no child \"NoviceGuideManager\""));
  EXPECT_TRUE(hub->CanSaveShop());
  EXPECT_TRUE(hub->IsStartRecordTime());
}

// The version reset replaces a returning player's state; their file and its backup are kept
// under the version they were saved with, and nothing of the new player's lands on them.
class VersionReset : public StartupTest {
 protected:
  // A returning player's file of version `version`, saved twice so it has a backup.
  void WriteOldSave(const std::string& version) {
    WriteReturningSave(S::解锁挂机, kFirst, kLast);
    LivePlayerData().Load();
    LivePlayerData().versionId = version;
    ASSERT_TRUE(LivePlayerData().Save());
    LivePlayerData().goldCoin = 5000;
    ASSERT_TRUE(LivePlayerData().Save());
    LivePlayerData() = PlayerData{};
    oldMain = ReadBytes(Main());
    oldBackup = ReadBytes(Backup());
    ASSERT_NE(oldBackup, "<missing>");
  }
  std::filesystem::path Main() const { return dir / SaveManager::kFileName; }
  std::filesystem::path Backup() const { return dir / (std::string(SaveManager::kFileName) + ".bak"); }

  std::string oldMain;
  std::string oldBackup;
};

TEST_F(VersionReset, KeepsTheOldFileAndItsBackupUnderTheirVersionBesideTheNewPlayersSave) {
  WriteOldSave("0.9");
  MakeHub();
  EXPECT_EQ(ReadBytes(dir / "save.json.v0.9"), oldMain);
  EXPECT_EQ(ReadBytes(dir / "save.json.bak.v0.9"), oldBackup);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Info, "kept as"));
  EXPECT_EQ(LivePlayerData().goldCoin, Config().initMoney);
  EXPECT_NE(ReadBytes(Backup()), oldBackup) << "the backup is the new player's";
  EXPECT_NE(ReadBytes(Backup()), oldMain);
  ASSERT_TRUE(SaveManager::LoadGameData());
  EXPECT_EQ(SaveManager::LoadGameData()->versionId, Config().versionId);
}

TEST_F(VersionReset, NeverReplacesAnEarlierKeptFileAndNamesItOnlyWithPlainCharacters) {
  WriteOldSave("0.9/../x y");
  WriteBytes(dir / "save.json.v0.9_.._x_y", "an earlier kept file");
  MakeHub();
  EXPECT_EQ(ReadBytes(dir / "save.json.v0.9_.._x_y"), "an earlier kept file");
  EXPECT_EQ(ReadBytes(dir / "save.json.v0.9_.._x_y-2"), oldMain);
  EXPECT_EQ(ReadBytes(dir / "save.json.bak.v0.9_.._x_y-2"), oldBackup);
}

TEST_F(VersionReset, WhenTheFilesCannotBeKeptAsideNothingOfTheRunIsWritten) {
  WriteOldSave("0.9");
  fs.Inject({.op = FsOp::Rename, .pathEnding = ".v0.9", .times = -1});
  MakeHub();
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "cannot keep it aside before the reset"));
  EXPECT_EQ(ReadBytes(Main()), oldMain);
  EXPECT_EQ(ReadBytes(Backup()), oldBackup);
  EXPECT_FALSE(SaveManager::SaveCurrency(1, 1)) << "every write of the run is refused";
  EXPECT_EQ(ReadBytes(Main()), oldMain);
}

// Without its configuration the log-in would hold a returning player's save against a new
// asset's version ("") and start them over. The hub leaves the save as it is and ends the run.
TEST(GameLogInRefused, WithoutItsConfigurationTheSaveStaysAsItIsAndTheRunEnds) {
  auto& registry = Ember::ComponentRegistry::Global();
  Ember::RegisterEngineComponents(registry);
  RegisterSaveComponents(registry);
  RegisterHubComponents(registry);
  TempDataDir dir;
  FaultyFs fs;
  SaveManager save(fs, dir.Path());
  PlayerData& data = LivePlayerData();
  data = PlayerData{};
  data.Reset(SmallCatalogue());
  data.isFirstEnterGame = false;
  data.goldCoin = 4321;
  ASSERT_TRUE(data.Save());
  ASSERT_TRUE(data.Save());  // the second replacement keeps the first as the backup
  data = PlayerData{};
  const std::string saved = ReadBytes(dir / SaveManager::kFileName);
  const std::string backup = ReadBytes(dir / (std::string(SaveManager::kFileName) + ".bak"));
  ASSERT_NE(backup, "<missing>");
  const int writes = fs.CountCalls(FsOp::Write);

  Ember::Testing::TempContent content;
  content.CopyFrom(VESMARK_CONTENT_DIR);
  content.Remove("config/GlobalData.json");
  Ember::LogCapture log;
  {
    Ember::Engine engine{Ember::EngineOptions{.contentDir = content.Path()}};
    Ember::GameObject* root = engine.CreateUnbornObject("GameManager", nullptr, &engine.ActiveScene());
    GameManager* hub = root->AddComponent<GameManager>();
    engine.Birth(*root);
    EXPECT_FALSE(hub->isLog);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_FALSE(SaveManager::SaveCurrency(1, 1)) << "a write after the refused log-in";
    EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "cannot log in: the configuration could not be read"));
  }
  EXPECT_EQ(fs.CountCalls(FsOp::Write), writes);
  EXPECT_EQ(ReadBytes(dir / SaveManager::kFileName), saved);
  EXPECT_EQ(ReadBytes(dir / (std::string(SaveManager::kFileName) + ".bak")), backup);
  LivePlayerData() = PlayerData{};
}

}  // namespace
}  // namespace Vesmark::Testing
