#pragma once
// The save file: three keys in one file of the engine's save-file store,
//   "GameData"      the SaveData record below (a JSON document read with a fixed schema),
//   "GoldCoin"      gold, an int,
//   "DevelopPoint"  development points, an int.
// A SaveManager object is the open save file: the application makes one at start-up with the
// data folder (a test, in a temporary folder) and the game reaches it through the static
// operations below while it lives. It registers itself when made and unregisters when
// destroyed, so nothing stays open after its owner is gone; making a second one while one lives
// is a bug of ours (asserts).
//
// Opening never loses a save silently. When the file (or the record in it) cannot be read, the
// store's backup is used if it reads; otherwise the game starts as a new player. Either way the
// unreadable file is first renamed beside the save as `<name>.unreadable` (then "-2", "-3"...)
// and one line says so. If the file cannot be moved aside, writes stay refused for the run.
//
// Writes replace the whole file atomically (engine store: temporary file, flush, backup, rename),
// and SaveAll puts the record and both currencies into one replacement, so after a crash the file
// holds all three from the same moment.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/store/FileSystem.h"
#include "engine/store/SaveFileStore.h"
#include "game/core/config/ConfigEnums.h"
#include "game/core/config/QualityData.h"
#include "game/core/save/NoviceGuideState.h"
#include "game/core/save/PlayerRecords.h"
#include "game/core/save/TIME.h"

namespace Vesmark {

class SaveManager {
 public:
  // The save records: plain values holding what the live state needs to be rebuilt.
  struct SavePlayerWeaponData {
    int weaponID = 0;  // 0: an empty vehicle slot
    // None for an empty slot; warehouse weapons always have a list.
    std::optional<std::vector<WeaponUpgradeItem>> upgradeItemLvList;
    int weaponStarLv = 0;
    int magazineCapacityRandom = 0;
    float shotOffsetRandom = 0;
    float reloadTimeRandom = 0;
    float fireIntervalRandom = 0;
    int bulletPerShotRandom = 0;
    float crossHairSizeRandom = 0;
    float crossHairExpandAmountRandom = 0;
    float bulletDamageRandom = 0;

    bool operator==(const SavePlayerWeaponData&) const = default;
  };

  struct SavePlayerEquipData {
    int equipmentID = 0;
    int rarityUpgradeLv = 0;

    bool operator==(const SavePlayerEquipData&) const = default;
  };

  struct SavePlayerFragmentData {
    int fragmentID = 0;
    int fragmentCount = 0;

    bool operator==(const SavePlayerFragmentData&) const = default;
  };

  struct SavePlayerVehicleData {
    int vehicleDataId = 0;
    int weaponSlotLv = 0;
    std::vector<WeaponSlotType> weaponSlotList;
    int equipSlotLv = 0;
    int attributeLv = 0;
    int curHp = 0;
    std::vector<SavePlayerWeaponData> equipWeaponList;  // one per weapon slot, empty slots included
    std::vector<SavePlayerEquipData> equipEquipmentList;

    bool operator==(const SavePlayerVehicleData&) const = default;
  };

  struct SaveDailyShopItem {
    ShopItemType itemType = ShopItemType::武器;
    BuyMode buyMode = BuyMode::广告;
    int everyDayAdCount = 0;  // the offer's purchases per refresh
    int itemCount = 0;
    int minDiscount = 0;
    int maxDiscount = 0;
    std::string currentName;
    int restAdCount = 0;  // purchases left
    float currentDiscount = 0;
    int currentPrice = 0;
    bool isBuy = false;  // always written false, never read
    int itemDataId = 0;
    EquipSlotType equipType = EquipSlotType::装甲;

    bool operator==(const SaveDailyShopItem&) const = default;
  };

  // The whole saved state but the currencies, in the file's field order.
  struct SaveData {
    std::string versionId = "0";
    bool isFirstEnterGame = true;
    TIME firstLogInTime;
    TIME lastLogInTime;
    TIME logInTime;
    int weekID = 0;
    int dayID = 0;
    std::vector<LogData> logDataStateList;
    int curWeekBonusIndex = 0;
    int curOffshoreCoin = 0;
    int curHangUpCoin = 0;
    std::vector<bool> chapterBonusGetStateList;
    bool enableSound = false;
    bool enableHaptic = false;
    bool enabledGreenScreen = false;
    QualityData::QualityLevelType qualityLevel = QualityData::QualityLevelType::Low;
    int currentAreaIndex = 0;  // 1-based, as PlayerData keeps it
    int currentLevelIndex = 0;
    int passAreaIndex = 0;
    int passLevelIndex = 0;
    std::vector<ChallengeLevelArea> challengeLevelAreaList;
    int endlessKillNum = 0;
    int gotEndlessBonusNum = 0;
    int currentVehicleIndex = 0;
    std::vector<SavePlayerVehicleData> playerVehicleList;
    std::vector<SavePlayerWeaponData> playerWeaponList;
    std::vector<SavePlayerEquipData> playerEquipList;
    std::vector<SavePlayerFragmentData> playerFragmentList;
    int curDrawPoolID = 0;
    int curTotalDrawCount = 0;
    int smallDrawCount = 0;
    int bigDrawCount = 0;
    std::vector<int> giftBagBuyCountList;
    std::vector<SaveDailyShopItem> dailyShopItemList;
    std::vector<int> dollarItemADCountList;
    NoviceGuideState noviceGuideState = NoviceGuideState::第一次战斗;
    bool newVehicleGuide = false;
    bool fixVehicleGuide = false;
    bool unlockOffshore = false;

    bool operator==(const SaveData&) const = default;
  };

  static constexpr const char* kGameDataKey = "GameData";
  static constexpr const char* kGoldCoinKey = "GoldCoin";
  static constexpr const char* kDevelopPointKey = "DevelopPoint";
  // The file's layout: written with every save. A file without it is version 1 (the layout before
  // the key existed). Raise it when the layout changes; a file of a later version than the build
  // knows is unreadable, never half read.
  static constexpr const char* kFormatVersionKey = "FormatVersion";
  static constexpr int kFormatVersion = 2;
  static constexpr const char* kFileName = "save.json";
  static constexpr const char* kUnreadableSuffix = "unreadable";

  enum class OpenOutcome {
    Fresh,                // no save yet: a new player
    Loaded,               // the save was read
    RecoveredFromBackup,  // the save could not be read; its backup was
    StartedOver,          // neither could be read: a new player, the old files kept aside
  };
  struct OpenResult {
    OpenOutcome outcome = OpenOutcome::Fresh;
    // Where the unreadable main file (or, when only the backup was broken, the backup) went.
    std::optional<std::filesystem::path> keptAs;
    // Fails, saying why, when an unreadable file could not be moved aside: nothing is written
    // this run.
    Ember::Result<void> writable;
  };

  // Opens `<folder>/save.json` through `fs` (kept by reference while this object lives) and
  // makes it the game's save file until this object is destroyed, recovering as described above.
  SaveManager(Ember::FileSystem& fs, const std::filesystem::path& folder);
  ~SaveManager();
  SaveManager(const SaveManager&) = delete;
  SaveManager& operator=(const SaveManager&) = delete;

  // How the open went.
  const OpenResult& Opened() const { return opened_; }

  // The game's save file, from anywhere:
  static bool IsOpen();
  // Open and not refusing writes (see KeepUntouched and the unreadable file kept aside).
  static bool Writable();
  static std::filesystem::path FilePath();  // empty when not open

  // Each write succeeds when it reached the disk; a failure is logged and its line is the error,
  // and the file keeps its previous contents. Without an open file they refuse.
  // The record is taken by value: it is kept as what the file holds, so a caller done with it
  // moves it in.
  static Ember::Result<void> SaveGameData(SaveData record);
  // "GoldCoin" then "DevelopPoint", in one replacement.
  static Ember::Result<void> SaveCurrency(int coin, int develop);
  // The record and both currencies in one replacement.
  static Ember::Result<void> SaveAll(SaveData record, int coin, int develop);
  // Removes the save and its backup (not files kept aside).
  static Ember::Result<void> DeleteGameData();
  // Before a returning player's saved state is replaced by a new player's (the version reset of
  // the log-in): keeps the file and its backup aside as `<name>.<label>` and `<name>.bak.<label>`
  // ("-2", "-3"... when taken, so an earlier kept pair is never replaced), where the label is
  // `reason` with anything but letters, digits, '.', '-' and '_' made '_' (it may come from the
  // file). The store then starts empty, so no save of the new state becomes the old one's backup.
  // Returns where the file went; an error, logged, when they cannot be moved: every later write
  // of the run is then refused, so the reset state never replaces them. Nothing is moved when
  // writes are already refused (the file stays as it is) or no file is there.
  static Ember::Result<std::filesystem::path> KeepAsideBeforeReset(std::string_view reason);
  // Leaves the file as it is for the rest of this run: every later write is refused, the refusal
  // naming `why`. For a run that must not touch a save it cannot judge.
  static void KeepUntouched(std::string why);

  // The record under "GameData", or none when the key is absent.
  static std::optional<SaveData> LoadGameData();
  // The value under the key, or 0 when it is absent.
  static int LoadGoldCoin();
  static int LoadDevelopPoint();

 private:
  OpenResult Recover();
  // Moves the files aside under kUnreadableSuffix; the error is logged.
  Ember::Result<std::filesystem::path> KeepAside(Ember::AsideFiles which);
  // The open store when writes are allowed; otherwise the refusal naming `what`, logged.
  static Ember::Result<Ember::SaveFileStore*> WritableStore(std::string_view what);
  // Keeps the record the file now holds for LoadGameData.
  void RememberRecord(const Ember::Result<void>& saved, SaveData record);

  static inline SaveManager* current_ = nullptr;

  Ember::FileSystem& fs_;
  std::filesystem::path folder_;
  Ember::SaveFileStore store_;
  Ember::Result<void> writable_;  // fails when nothing may be written, saying why
  bool useContents_ = true;       // false when what the store holds is not a save we can read
  // The record under "GameData" as last read or written, so a load does not parse it again.
  std::optional<SaveData> record_;
  OpenResult opened_;
};

}  // namespace Vesmark
