// The save sections: what each copies, when its tutorial gate skips it, and when it writes.
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/device/HapticManager.h"
#include "tests/game/core/hub/StartupTestSupport.h"

namespace Vesmark::Testing {
namespace {

using S = NoviceGuideState;

// Drives the real hub against recording managers and a counted file system, so a test can tell
// copying into the live player data apart from writing the file. A test logs a returning player in
// through Hub, calls one of the hub's save, settings, quit or reset methods, then reads the
// journal for the manager calls, Writes() for the file and LivePlayerData() for memory. The table
// covers the three sections one by one; the tests after it cover the calls that combine sections
// or go round them. Hub has to come first, since it sets the baseline that Writes() subtracts.
class SaveSectionsTest : public StartupTest {
 protected:
  // A logged-in returning player at `stage`, with the journal and the file-write count cleared.
  GameManager& Hub(S stage) {
    // The last log-in is the very time the clock reads in the log-in tests, so no idle minutes lie
    // between the two.
    WriteReturningSave(stage, Stamp(2026, 3, 1), Stamp(2026, 3, 10, 9, 30));
    GameManager* hub = MakeHub();
    // Cleared only after MakeHub, because the log-in itself calls the managers and may write;
    // otherwise its entries would mix with those of the call under test.
    journal.clear();
    writesBefore = fs.CountCalls(FsOp::Write);
    return *hub;
  }
  // Writes since Hub returned, not since the last check: a test that saves several times sees the
  // running total.
  int Writes() const { return fs.CountCalls(FsOp::Write) - writesBefore; }

  int writesBefore = 0;
};

enum class Section { Shop, Fight, Sundry };

// One call of a section method: the tutorial stage it runs at, its two arguments and the manager
// calls it should leave in the journal.
struct SectionCase {
  const char* name;
  Section section;
  S stage;
  // True asks the tutorial gate; false passes it by, which is how the shop is copied even at stage
  // 0. It covers only the section called, not the sundry copy inside the fight section.
  bool openNovice;
  // Asks for a write after the copy. It has no effect behind a closed gate: ShopClosedAtStage6
  // passes true and still expects no write.
  bool isSave;
  Journal copies;  // empty: skipped
};

// Each gate opens one stage later than the one named: shop above 6, fight above 7, sundry above 4.
const SectionCase kSectionCases[] = {
    {.name = "ShopClosedAtStage6",
     .section = Section::Shop,
     .stage = S::解锁商店,
     .openNovice = true,
     .isSave = true,
     .copies = {}},
    {.name = "ShopOpenAtStage7",
     .section = Section::Shop,
     .stage = S::解锁载具界面,
     .openNovice = true,
     .isSave = true,
     .copies = {"shop.Copy"}},
    {.name = "ShopUngatedAtStage0",
     .section = Section::Shop,
     .stage = S::第一次战斗,
     .openNovice = false,
     .isSave = false,
     .copies = {"shop.Copy"}},
    {.name = "SundryClosedAtStage4",
     .section = Section::Sundry,
     .stage = S::解锁挂机,
     .openNovice = true,
     .isSave = true,
     .copies = {}},
    {.name = "SundryOpenAtStage5",
     .section = Section::Sundry,
     .stage = S::第三次战斗,
     .openNovice = true,
     .isSave = true,
     .copies = {"level.CopyChallenge", "sundry.Copy"}},
    {.name = "FightClosedAtStage7",
     .section = Section::Fight,
     .stage = S::解锁载具界面,
     .openNovice = true,
     .isSave = true,
     .copies = {}},
    // The fight section carries the sundry section under its own gate, then the armament.
    {.name = "FightOpenAtStage8",
     .section = Section::Fight,
     .stage = S::解锁挑战界面,
     .openNovice = true,
     .isSave = true,
     .copies = {"level.CopyChallenge", "sundry.Copy", "equip.Copy"}},
    // Ungated, the fight section still asks the sundry gate for its inner sundry copy.
    {.name = "FightUngatedAtStage3",
     .section = Section::Fight,
     .stage = S::第二次战斗,
     .openNovice = false,
     .isSave = true,
     .copies = {"equip.Copy"}},
    {.name = "FightUngatedAtStage5",
     .section = Section::Fight,
     .stage = S::第三次战斗,
     .openNovice = false,
     .isSave = false,
     .copies = {"level.CopyChallenge", "sundry.Copy", "equip.Copy"}},
};

// The fixture already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class SaveSectionTable : public SaveSectionsTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SaveSectionTable, CopiesAndWritesOnlyThroughAnOpenGate) {
  const SectionCase& c = GetParam();
  GameManager& hub = Hub(c.stage);
  switch (c.section) {
    case Section::Shop:
      hub.SaveShopData(c.isSave, c.openNovice);
      break;
    case Section::Fight:
      hub.SaveFightData(c.isSave, c.openNovice);
      break;
    case Section::Sundry:
      hub.SaveSundryData(c.isSave, c.openNovice);
      break;
  }
  // The whole journal is compared, so an extra call or a changed order fails as well as a missing
  // one.
  EXPECT_EQ(journal, c.copies);
  const bool copied = !c.copies.empty();
  // ShopOpenAtStage7 copies and saves, giving 1; FightUngatedAtStage5 copies with isSave false,
  // giving 0; FightClosedAtStage7 asks to save but copies nothing, giving 0.
  EXPECT_EQ(Writes(), copied && c.isSave ? 1 : 0);
  if (c.section == Section::Fight) {
    // Chapter 2 and level 4 (0-based) are stored 1-based.
    EXPECT_EQ(LivePlayerData().currentAreaID, copied ? 3 : 1);
    // Level 4 becomes 4 + 1 = 5; behind a closed gate the id stays at the 1 it had after the
    // log-in.
    EXPECT_EQ(LivePlayerData().currentLevelID, copied ? 5 : 1);
  }
  // Compared only when a write was due: after a copy without a save, memory is rightly ahead of
  // the file.
  if (copied && c.isSave) EXPECT_EQ(*SaveManager::LoadGameData(), LivePlayerData().ToSaveData());
}

// These names become part of the gtest test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SaveSectionTable, ::testing::ValuesIn(kSectionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stage 6 closes shop and fight but is past the sundry gate. The journal still stays empty,
// because SaveGameData reaches the sundry section only through the fight section.
TEST_F(SaveSectionsTest, SaveGameDataSkipsClosedSectionsButAlwaysWrites) {
  GameManager& hub = Hub(S::解锁商店);
  hub.SaveGameData();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(Writes(), 1);
}

TEST_F(SaveSectionsTest, SaveGameDataPastTheGuideCopiesShopThenFight) {
  GameManager& hub = Hub(S::引导结束);
  hub.SaveGameData();
  EXPECT_EQ(journal, (Journal{"shop.Copy", "level.CopyChallenge", "sundry.Copy", "equip.Copy"}));
  // Two sections are copied but the file is replaced once: the sections run without saving and a
  // single write follows.
  EXPECT_EQ(Writes(), 1);
}

TEST_F(SaveSectionsTest, TheTutorialSaveWritesEverySectionAndTheGuideState) {
  GameManager& hub = Hub(S::第一次战斗);
  NoviceManager& novice = Novice(hub);
  // Set on the tutorial manager and not in the live player data, so the values found in the file
  // below must have been carried over by the save.
  novice.noviceGuideState = S::解锁签到;
  novice.fixVehicleGuide = true;
  novice.unlockOffshore = true;

  // With false the sections are copied and nothing is written. The journal is checked before the
  // second call, which would add its own entries.
  hub.SaveNoviceGuideData(false);
  EXPECT_EQ(journal, (Journal{"shop.Copy", "level.CopyChallenge", "sundry.Copy", "equip.Copy"}));
  EXPECT_EQ(Writes(), 0);

  hub.SaveNoviceGuideData(true);
  EXPECT_EQ(Writes(), 1);
  const SaveManager::SaveData saved = *SaveManager::LoadGameData();
  EXPECT_EQ(saved.noviceGuideState, S::解锁签到);
  EXPECT_TRUE(saved.fixVehicleGuide);
  // Left unset while the other two flags are set, so a save that mixed up the flags would show
  // here.
  EXPECT_FALSE(saved.newVehicleGuide);
  EXPECT_TRUE(saved.unlockOffshore);
  EXPECT_EQ(saved.curTotalDrawCount, 11);
  EXPECT_EQ(saved.curOffshoreCoin, 33);
  EXPECT_EQ(saved.currentVehicleIndex, 2);
}

TEST_F(SaveSectionsTest, SaveCurrencyWritesOnlyTheTwoCurrencies) {
  GameManager& hub = Hub(S::引导结束);
  const SaveManager::SaveData before = *SaveManager::LoadGameData();
  LivePlayerData().goldCoin = 77;
  LivePlayerData().developPoint = 8;
  LivePlayerData().curOffshoreCoin = 999;  // not a currency: stays unsaved
  hub.SaveCurrency();
  EXPECT_EQ(SaveManager::LoadGoldCoin(), 77);
  EXPECT_EQ(SaveManager::LoadDevelopPoint(), 8);
  // The currencies have keys of their own beside GameData, so the whole of GameData must equal the
  // snapshot; a full save would have brought in the 999.
  EXPECT_EQ(*SaveManager::LoadGameData(), before);
}

TEST_F(SaveSectionsTest, SettingsStoreApplyAndWriteWhenAsked) {
  GameManager& hub = Hub(S::引导结束);
  hub.SetHasSound(false, false);
  EXPECT_FALSE(PlayerManager::GetHasSound());
  EXPECT_FALSE(AudioManager::Registered()->Enabled());
  // The second argument decides only about the file: the setting is already stored and applied at
  // this point.
  EXPECT_EQ(Writes(), 0);
  hub.SetHasSound(true, true);
  EXPECT_TRUE(AudioManager::Registered()->Enabled());
  EXPECT_EQ(AudioManager::Registered()->MusicVolume(), 1);
  EXPECT_TRUE(SaveManager::LoadGameData()->enableSound);

  hub.SetHasHaptic(false, true);
  EXPECT_FALSE(HapticManager::Registered()->Enabled());
  EXPECT_FALSE(SaveManager::LoadGameData()->enableHaptic);

  // Outside a level scene the green screen is only stored.
  hub.SetHasGreenScreen(true);
  EXPECT_TRUE(hub.EnableGreenScreen());
  EXPECT_TRUE(SaveManager::LoadGameData()->enabledGreenScreen);
  // One write each for sound switched on, haptics and the green screen; the first sound call
  // passed false and adds none.
  EXPECT_EQ(Writes(), 3);
}

// Calls the applying step directly, since SetHasGreenScreen only stores the setting outside a
// level scene. The hub is handed neither the ground nor the camera, so the object names, the
// parenting and the camera tag have to stay as they are.
TEST_F(SaveSectionsTest, GreenScreenHidesTheGroundAndKeysTheCamera) {
  GameManager& hub = Hub(S::引导结束);
  Ember::GameObject* base = engine.CreateObject("PF Base Scene");
  Ember::GameObject* ground = engine.CreateObject("Ground", base);
  auto* renderer = ground->AddComponent<Ember::MeshRenderer>();
  Ember::GameObject* cameraGo = engine.CreateObject("Main Camera");
  cameraGo->SetTag(Ember::kMainCameraTag);
  auto* camera = cameraGo->AddComponent<Ember::Camera>();
  // The colour that switching off goes back to. The test sets it by hand, and the last check
  // expects exactly this value.
  hub.originBackGroundColor = Ember::Color{0.2f, 0.3f, 0.4f, 1};

  hub.SetEnableGreenScreen(true);
  EXPECT_FALSE(renderer->Enabled());
  EXPECT_EQ(camera->backgroundColor, (Ember::Color{0, 1, 0, 1}));
  hub.SetEnableGreenScreen(false);
  EXPECT_TRUE(renderer->Enabled());
  EXPECT_EQ(camera->backgroundColor, (Ember::Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST_F(SaveSectionsTest, QuitGameWritesTheStateAndEndsTheApp) {
  GameManager& hub = Hub(S::引导结束);
  // Changed in memory only, so finding 555 in the file proves that quitting wrote it.
  LivePlayerData().curHangUpCoin = 555;
  hub.QuitGame();
  EXPECT_EQ(SaveManager::LoadGameData()->curHangUpCoin, 555);
  EXPECT_TRUE(engine.QuitRequested());
}

// The reset takes the managers through the same calls as a first log-in, then loads the start
// scene. The values changed beforehand are never saved, so emptying the file alone would not
// remove them.
TEST_F(SaveSectionsTest, TheDebugResetAlsoStartsTheStateInMemoryOver) {
  GameManager& hub = Hub(S::引导结束);
  LivePlayerData().curHangUpCoin = 555;
  LivePlayerData().goldCoin = 99999;
  Novice(hub).noviceGuideState = S::解锁挑战界面;

  hub.OnClickResetGameBtn();
  // The old progress is gone from memory as well as from the file, so no later save brings it back.
  EXPECT_EQ(LivePlayerData().curHangUpCoin, 0);
  // A new player starts with the configured gold, not with zero.
  EXPECT_EQ(LivePlayerData().goldCoin, Config().initMoney);
  EXPECT_EQ(Novice(hub).noviceGuideState, S::第一次战斗);
  // The start scene comes back through the campaign manager, behind its load page.
  EXPECT_EQ(journal, (Journal{"shop.Init", "equip.Init", "level.Init", "sundry.Init", "sundry.HangUp:0", "shop.Timer:0",
                              "level.LoadStart"}));
  // A later ordinary save is the real proof: it writes whatever memory holds, so leftovers of the
  // old player would reach the file here.
  hub.SaveGameData();
  EXPECT_EQ(SaveManager::LoadGameData()->curHangUpCoin, 0);
  EXPECT_EQ(SaveManager::LoadGoldCoin(), Config().initMoney);
}

// Whatever the old player had reached and set, the reset leaves a new player's tutorial, and the
// services play as the emptied save says: sound and haptics on, quality Medium.
struct ResetCase {
  // Shown only through SCOPED_TRACE, so unlike the section cases it may hold spaces and commas.
  const char* name;
  S stage;
  bool newVehicleGuide, fixVehicleGuide, unlockOffshore;
  bool sound, haptic;
  QualityData::QualityLevelType quality;
};

TEST_F(SaveSectionsTest, TheDebugResetClearsTheGuideAndAppliesTheEmptiedSavesSettings) {
  using Q = QualityData::QualityLevelType;
  // Each flag and setting is true in at least one row and false in another, and no row uses
  // Medium, so the Medium expected afterwards can only come from the reset.
  const ResetCase cases[] = {
      {.name = "mid-tutorial, everything off",
       .stage = S::解锁商店,
       .newVehicleGuide = true,
       .fixVehicleGuide = false,
       .unlockOffshore = true,
       .sound = false,
       .haptic = false,
       .quality = Q::Low},
      {.name = "guide finished, every flag set",
       .stage = S::引导结束,
       .newVehicleGuide = true,
       .fixVehicleGuide = true,
       .unlockOffshore = true,
       .sound = true,
       .haptic = false,
       .quality = Q::Ultra},
      {.name = "first stage, sound off only",
       .stage = S::第一次战斗,
       .newVehicleGuide = false,
       .fixVehicleGuide = true,
       .unlockOffshore = false,
       .sound = false,
       .haptic = true,
       .quality = Q::High},
  };
  // One hub serves all the rows, so each later row also shows that the hub still works after a
  // reset.
  GameManager& hub = Hub(S::引导结束);
  auto& quality = engine.GetModule<Ember::QualitySettings>();
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.name);
    NoviceManager& novice = Novice(hub);
    novice.noviceGuideState = c.stage;
    novice.newVehicleGuide = c.newVehicleGuide;
    novice.fixVehicleGuide = c.fixVehicleGuide;
    novice.unlockOffshore = c.unlockOffshore;
    // Saved as well as applied, so the reset has to overcome the old settings in the file and not
    // just those in memory.
    hub.SetHasSound(c.sound, true);
    hub.SetHasHaptic(c.haptic, true);
    LivePlayerData().qualityLevel = c.quality;
    DataManager::QualityData().SetQualityLevel(c.quality);
    // Makes sure the old quality reached the engine before the reset; the cast relies on the enum
    // values matching the engine's level numbers.
    ASSERT_EQ(quality.Level(), static_cast<int>(c.quality));

    hub.OnClickResetGameBtn();

    EXPECT_EQ(novice.noviceGuideState, S::第一次战斗);
    EXPECT_FALSE(novice.newVehicleGuide);
    EXPECT_FALSE(novice.fixVehicleGuide);
    EXPECT_FALSE(novice.unlockOffshore);
    // The services agree with the flags a new player's save holds.
    EXPECT_TRUE(LivePlayerData().enableSound);
    EXPECT_TRUE(LivePlayerData().enableHaptic);
    EXPECT_TRUE(AudioManager::Registered()->Enabled());
    EXPECT_EQ(AudioManager::Registered()->MusicVolume(), 1);
    EXPECT_EQ(AudioManager::Registered()->SfxVolume(), 1);
    EXPECT_TRUE(HapticManager::Registered()->Enabled());
    // The quality is held in three places, the player data, the quality asset and the engine
    // module, and a reset that missed one would leave them disagreeing.
    EXPECT_EQ(LivePlayerData().qualityLevel, Q::Medium);
    EXPECT_EQ(DataManager::QualityData().QualityLevel(), Q::Medium);
    EXPECT_EQ(quality.Level(), static_cast<int>(Q::Medium));

    // The tutorial's save writes the new player's stage and flags, not the old ones.
    hub.SaveNoviceGuideData(true);
    std::optional<SaveManager::SaveData> saved = SaveManager::LoadGameData();
    // Stops the test here if nothing could be loaded, because the checks below dereference the
    // optional.
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->noviceGuideState, S::第一次战斗);
    EXPECT_FALSE(saved->newVehicleGuide);
    EXPECT_FALSE(saved->fixVehicleGuide);
    EXPECT_FALSE(saved->unlockOffshore);
    EXPECT_TRUE(saved->enableSound);
    EXPECT_TRUE(saved->enableHaptic);
  }
}

}  // namespace
}  // namespace Vesmark::Testing
