/*
 * Converts the live player state to the save record and back. Saving copies the plain fields,
 * rebuilds the nested lists as record types and hands the result to SaveManager together with the
 * two currencies. Loading reads the currencies, then the record; without a record the state is
 * reset, otherwise its ranges are repaired and the lists are rebuilt against the current
 * configuration. Catalogue ids are positions counted from 1, and an id that no longer fits costs
 * its record, slot or offer, with a warning in the log.
 */
#include "game/core/save/PlayerData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/SaveRanges.h"
#include "game/core/save/SaveRecordFields.h"

namespace Vesmark {

namespace {

using SM = SaveManager;

using SaveFields::CopyToLive;
using SaveFields::CopyToRecord;

// keepEmptyList is true for warehouse weapons, whose list is written even when empty, and false
// for weapons in a vehicle's slots, where a missing list has to stay missing.
SM::SavePlayerWeaponData ToSave(const PlayerWeaponData& w, bool keepEmptyList) {
  SM::SavePlayerWeaponData s;
  CopyToRecord(w, s);
  // An empty vehicle slot has no upgrade list at all, nor a mounted weapon loaded without one;
  // every other weapon has one, even if empty.
  if (keepEmptyList || (w.weaponID >= 1 && !w.savedWithoutUpgradeList)) s.upgradeItemLvList = w.upgradeItemLvList;
  return s;
}

// For records that CopyToRecord fills completely. The caller names Saved, which cannot be deduced
// from the argument.
template <typename Saved, typename Live>
Saved ToSave(const Live& live) {
  Saved s;
  CopyToRecord(live, s);
  return s;
}

// In a catalogue of 12, ids 1 to 12 pass. The test against 1 comes before the cast, so a negative
// id never turns into a huge unsigned number.
bool InCatalogue(int id, std::size_t size) { return id >= 1 && static_cast<std::size_t>(id) <= size; }

// Only logs; the caller carries out the outcome it describes. With no file path the message speaks
// of the saved record instead.
void LogBadID(const std::string& where, std::string_view kind, int id, std::size_t size, std::string_view outcome) {
  const std::filesystem::path file = SaveManager::FilePath();
  Ember::Log::Warningf("{}: {}: {} id {} is not in the catalogue (1 to {}); {}",
                       file.empty() ? std::string("saved record") : "save file " + file.string(), where, kind, id, size,
                       outcome);
}

// The saved weapon rebuilt on its current definition: one upgrade line per line of the
// definition, in its order, at the saved level of the same position or 1 for a line added since
// the save; saved levels beyond the definition's lines are dropped. `weaponID` must be in the
// catalogue.
PlayerWeaponData RebuildWeapon(const SM::SavePlayerWeaponData& s, const GlobalData& config) {
  PlayerWeaponData w;
  CopyToLive(s, w);
  // Ids count from 1, hence the minus 1. The pointer leads into the configuration's own list, so
  // that list must stay in place as long as the weapon is used.
  w.weaponData = &config.allWeaponList[static_cast<std::size_t>(s.weaponID - 1)];
  if (s.upgradeItemLvList) {
    const auto& lines = w.weaponData->upgradeWeaponItemList;
    const auto& saved = *s.upgradeItemLvList;
    w.upgradeItemLvList.reserve(lines.size());
    // With three lines in the definition and saved levels 4 and 2, the result is 4, 2, 1. The type
    // of each line comes from the definition, not from the save.
    for (std::size_t k = 0; k < lines.size(); ++k) {
      w.upgradeItemLvList.push_back({lines[k].upgradeItemType, k < saved.size() ? saved[k].upgradeItemLv : 1});
    }
  } else {
    // Remembered so that ToSave leaves the list out again for a mounted weapon, rather than
    // writing an empty one.
    w.savedWithoutUpgradeList = true;
  }
  return w;
}

std::vector<PlayerVehicleData> LoadVehicles(const SM::SaveData& r, const GlobalData& config, int& currentIndex) {
  std::vector<PlayerVehicleData> vehicles;
  vehicles.reserve(r.playerVehicleList.size());
  // The original index is kept for comparing with positions in the saved list, because
  // currentIndex itself moves as vehicles are dropped. With index 2 saved, dropping vehicle 0
  // makes it 1; if vehicle 2 is dropped as well, it becomes 0. Vehicles dropped after the selected
  // one change nothing.
  const int savedCurrent = currentIndex;
  for (std::size_t i = 0; i < r.playerVehicleList.size(); ++i) {
    const SM::SavePlayerVehicleData& s = r.playerVehicleList[i];
    const std::string where = fmt::format("playerVehicleList[{}]", i);
    if (!InCatalogue(s.vehicleDataId, config.allVehicleList.size())) {
      LogBadID(where, "vehicle", s.vehicleDataId, config.allVehicleList.size(), "the vehicle is dropped");
      // The selection follows its vehicle; a dropped selection falls back to the first.
      const int position = static_cast<int>(i);
      if (position < savedCurrent) {
        --currentIndex;
      } else if (position == savedCurrent) {
        currentIndex = 0;
      }
      continue;
    }
    PlayerVehicleData v;
    CopyToLive(s, v);
    v.equipWeaponList.reserve(s.equipWeaponList.size());
    for (std::size_t k = 0; k < s.equipWeaponList.size(); ++k) {
      const SM::SavePlayerWeaponData& w = s.equipWeaponList[k];
      // Every branch adds exactly one entry, so the remaining weapons keep their slot positions.
      // An id below 1 is a normal empty slot and is not logged.
      if (w.weaponID < 1) {
        v.equipWeaponList.emplace_back();  // an empty slot
      } else if (!InCatalogue(w.weaponID, config.allWeaponList.size())) {
        LogBadID(fmt::format("{}.equipWeaponList[{}]", where, k), "weapon", w.weaponID, config.allWeaponList.size(),
                 "the slot is emptied");
        v.equipWeaponList.emplace_back();
      } else {
        v.equipWeaponList.push_back(RebuildWeapon(w, config));
      }
    }
    v.equipEquipmentList.reserve(s.equipEquipmentList.size());
    for (std::size_t k = 0; k < s.equipEquipmentList.size(); ++k) {
      const SM::SavePlayerEquipData& e = s.equipEquipmentList[k];
      PlayerEquipData equip;
      // Here only 0 counts as a normal empty slot; a negative id is logged like one past the end.
      // A rejected id leaves the default record, which still takes up its slot.
      if (e.equipmentID == 0 || InCatalogue(e.equipmentID, config.allEquipList.size())) {
        CopyToLive(e, equip);
      } else {
        LogBadID(fmt::format("{}.equipEquipmentList[{}]", where, k), "equipment", e.equipmentID,
                 config.allEquipList.size(), "the slot is emptied");
      }
      v.equipEquipmentList.push_back(equip);
    }
    vehicles.push_back(std::move(v));
  }
  return vehicles;
}

// Reads a warehouse list in order: the list ends at the first id below 1; an id past the end of
// the catalogue drops that record only.
template <typename Saved, typename Live, typename Make>
std::vector<Live> LoadWarehouse(const std::vector<Saved>& saved, int Saved::*id, std::string_view listName,
                                std::string_view kind, std::size_t catalogueSize, Make make) {
  std::vector<Live> out;
  out.reserve(saved.size());
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // The member pointer lets one function read the weapon, equipment or fragment id. With a
    // catalogue of 10, the ids 3, 99, 5, 0, 7 load as 3 and 5: 99 is skipped, and 0 ends the list,
    // so the warning counts two dropped records, the 0 and the 7.
    const int value = saved[i].*id;
    if (value < 1) {
      const std::filesystem::path file = SaveManager::FilePath();
      Ember::Log::Warningf("{}: {}[{}]: {} id {} ends the list; the {} record(s) from it on are dropped",
                           file.empty() ? std::string("saved record") : "save file " + file.string(), listName, i, kind,
                           value, saved.size() - i);
      break;
    }
    if (!InCatalogue(value, catalogueSize)) {
      LogBadID(fmt::format("{}[{}]", listName, i), kind, value, catalogueSize, "the record is dropped");
      continue;
    }
    out.push_back(make(saved[i]));
  }
  return out;
}

// Whether a saved offer's item id can be linked to its catalogue by the shop (only weapon,
// equipment and fragment offers carry one).
bool DailyOfferIDFits(const SM::SaveDailyShopItem& s, const GlobalData& config, std::size_t position) {
  std::size_t size = 0;
  std::string_view kind;
  // Goes by the saved offer's type, not the template's, since LoadDailyShop keeps the saved type
  // along with the id.
  switch (s.itemType) {
    case ShopItemType::武器:
      size = config.allWeaponList.size();
      kind = "weapon";
      break;
    case ShopItemType::装备:
      size = config.allEquipList.size();
      kind = "equipment";
      break;
    case ShopItemType::碎片:
      size = config.allFragmentList.size();
      kind = "fragment";
      break;
    default:
      return true;
  }
  // 0 is an offer no refresh has drawn yet (a template copy); the shop draws it at its refresh.
  if (s.itemDataId == 0 || InCatalogue(s.itemDataId, size)) return true;
  LogBadID(fmt::format("dailyShopItemList[{}]", position), kind, s.itemDataId, size,
           "the offer is taken fresh from its template");
  return false;
}

std::vector<DailyShopItem> LoadDailyShop(const std::vector<SM::SaveDailyShopItem>& saved, const GlobalData& config) {
  std::vector<DailyShopItem> offers;
  offers.reserve(config.initDailyShopItemList.size());
  // The templates decide how many offers there are, and saved offers are matched to them by
  // position. Saved offers beyond the last template are ignored; a missing or rejected one starts
  // from its template with a full count.
  for (std::size_t i = 0; i < config.initDailyShopItemList.size(); ++i) {
    const DailyShopItem& t = config.initDailyShopItemList[i];
    if (i < saved.size() && DailyOfferIDFits(saved[i], config, i)) {
      const SM::SaveDailyShopItem& s = saved[i];
      DailyShopItem o;
      // The terms follow the current configuration, even though the record holds them too. What
      // was drawn, its price and discount, and the remaining count come from the save.
      o.buyMode = t.buyMode;
      o.everyRefreshCount = t.everyRefreshCount;
      o.itemCount = t.itemCount;
      o.minDiscount = t.minDiscount;
      o.maxDiscount = t.maxDiscount;
      o.itemType = s.itemType;
      o.currentName = s.currentName;
      o.restCount = s.restAdCount;
      o.currentDiscount = s.currentDiscount;
      o.currentPrice = s.currentPrice;
      o.itemDataId = s.itemDataId;
      // The slot type means something only for equipment; other offers get one fixed value, here
      // and when saving.
      o.equipType = s.itemType == ShopItemType::装备 ? s.equipType : EquipSlotType::装甲;
      offers.push_back(std::move(o));
    } else {
      DailyShopItem o = t;
      o.restCount = t.everyRefreshCount;
      if (t.itemType != ShopItemType::装备) o.equipType = EquipSlotType::装甲;
      offers.push_back(std::move(o));
    }
  }
  return offers;
}

std::vector<DollarShopItem> LoadCoinShop(const std::vector<int>& counts, const GlobalData& config) {
  std::vector<DollarShopItem> entries;
  entries.reserve(config.initDollarShopItemList.size());
  for (std::size_t i = 0; i < config.initDollarShopItemList.size(); ++i) {
    DollarShopItem e = config.initDollarShopItemList[i];
    // Counts are matched by position alone, so reordering the configured entries would hand them
    // to other items. With saved counts 2 and 0 and a third, new advert entry allowing 5 a day,
    // the result is 2, 0, 5. A new entry of another buy mode keeps its configured count.
    if (i < counts.size()) {
      e.restAdCount = counts[i];
    } else if (e.buyMode == BuyMode::广告) {
      // An entry added to the configuration since the save starts as a new player's does.
      e.restAdCount = e.everyDayAdCount;
    }
    entries.push_back(e);
  }
  return entries;
}

}  // namespace

void PlayerData::Reset() { Reset(DataManager::GlobalData()); }

void PlayerData::Reset(const GlobalData& config) {
  // These three values outlive a reset, so they are copied out before the assignment below
  // replaces every field, and put back after it. The object is overwritten in place, so references
  // to it stay valid.
  const int keptDevelopPoint = developPoint;
  const int keptWeekBonusIndex = curWeekBonusIndex;
  const int keptVehicleIndex = currentVehicleIndex;
  *this = PlayerData{};
  developPoint = keptDevelopPoint;
  curWeekBonusIndex = keptWeekBonusIndex;
  currentVehicleIndex = keptVehicleIndex;

  versionId = config.versionId;
  currentAreaID = 1;
  currentLevelID = 1;
  curDrawPoolID = 1;
  enableSound = true;
  enableHaptic = true;
}

SaveManager::SaveData PlayerData::ToSaveData() const {
  SM::SaveData r;
  // Fills the plain fields; the nested lists need their own conversion below.
  CopyToRecord(*this, r);

  r.playerVehicleList.reserve(playerVehicleList.size());
  for (const PlayerVehicleData& v : playerVehicleList) {
    SM::SavePlayerVehicleData s;
    CopyToRecord(v, s);
    s.equipWeaponList.reserve(v.equipWeaponList.size());
    for (const PlayerWeaponData& w : v.equipWeaponList) s.equipWeaponList.push_back(ToSave(w, false));
    s.equipEquipmentList.reserve(v.equipEquipmentList.size());
    for (const PlayerEquipData& e : v.equipEquipmentList)
      s.equipEquipmentList.push_back(ToSave<SM::SavePlayerEquipData>(e));
    r.playerVehicleList.push_back(std::move(s));
  }
  r.playerWeaponList.reserve(playerWeaponList.size());
  for (const PlayerWeaponData& w : playerWeaponList) r.playerWeaponList.push_back(ToSave(w, true));
  r.playerEquipList.reserve(playerEquipList.size());
  for (const PlayerEquipData& e : playerEquipList) r.playerEquipList.push_back(ToSave<SM::SavePlayerEquipData>(e));
  r.playerFragmentList.reserve(playerFragmentList.size());
  for (const PlayerFragmentData& f : playerFragmentList)
    r.playerFragmentList.push_back(ToSave<SM::SavePlayerFragmentData>(f));

  // Just the bought count of each bag is recorded, in list order.
  for (const GiftBag& bag : giftBagList) r.giftBagBuyCountList.push_back(bag.buyCount);

  r.dailyShopItemList.reserve(dailyShopItemList.size());
  for (const DailyShopItem& o : dailyShopItemList) {
    SM::SaveDailyShopItem s;
    s.itemType = o.itemType;
    s.buyMode = o.buyMode;
    // The record names two counts differently: everyRefreshCount is stored as everyDayAdCount, and
    // restCount as restAdCount.
    s.everyDayAdCount = o.everyRefreshCount;
    s.itemCount = o.itemCount;
    s.minDiscount = o.minDiscount;
    s.maxDiscount = o.maxDiscount;
    s.currentName = o.currentName;
    s.restAdCount = o.restCount;
    s.currentDiscount = o.currentDiscount;
    s.currentPrice = o.currentPrice;
    // Always written as false; LoadDailyShop does not read it back.
    s.isBuy = false;
    s.itemDataId = o.itemDataId;
    s.equipType = o.itemType == ShopItemType::装备 ? o.equipType : EquipSlotType::装甲;
    r.dailyShopItemList.push_back(std::move(s));
  }
  r.dollarItemADCountList.reserve(dollarShopItemList.size());
  // Only the counts are stored, so an entry's position is its sole link to the configuration.
  for (const DollarShopItem& e : dollarShopItemList) r.dollarItemADCountList.push_back(e.restAdCount);
  return r;
}

// The currencies travel beside the record, just as Load reads them with calls of their own. A
// failure is returned to the caller.
Ember::Result<void> PlayerData::Save() const { return SaveManager::SaveAll(ToSaveData(), goldCoin, developPoint); }

void PlayerData::Load() { Load(DataManager::GlobalData()); }

void PlayerData::Load(const GlobalData& config) { Load(config, Ember::SystemClock().Now()); }

// The other overloads end here, filling in the live configuration and the system clock; passing
// both makes the repair independent of them.
void PlayerData::Load(const GlobalData& config, const Ember::DateTime& now) {
  const std::string file = SaveManager::FilePath().string();
  // The currencies are read before the record because the Reset below keeps developPoint: read any
  // later, a missing record would leave the old points from memory in place.
  goldCoin = RepairedCurrency(SaveManager::LoadGoldCoin(), SaveManager::kGoldCoinKey, file);
  developPoint = RepairedCurrency(SaveManager::LoadDevelopPoint(), SaveManager::kDevelopPointKey, file);
  std::optional<SaveManager::SaveData> record = SaveManager::LoadGameData();
  if (!record) {
    Reset(config);  // gold becomes 0; the development points just read stay
    return;
  }
  // Must come before FromSaveData, which checks catalogue ids but takes upgrade levels, prices and
  // remaining counts as they stand.
  RepairSavedRanges(*record, config, now, file);
  FromSaveData(*record, config);
}

void PlayerData::FromSaveData(const SaveManager::SaveData& r, const GlobalData& config) {
  // Comes first because LoadVehicles takes the loaded currentVehicleIndex by reference and
  // corrects it; copying afterwards would undo the correction.
  CopyToLive(r, *this);
  // The lists follow the current configuration (the load repairs); the vehicle list also moves
  // the selected index with its vehicle.
  playerVehicleList = LoadVehicles(r, config, currentVehicleIndex);

  // Weapons need the configuration to find their definition and upgrade lines; equipment and
  // fragments below are plain copies once their id has passed.
  playerWeaponList = LoadWarehouse<SM::SavePlayerWeaponData, PlayerWeaponData>(
      r.playerWeaponList, &SM::SavePlayerWeaponData::weaponID, "playerWeaponList", "weapon",
      config.allWeaponList.size(), [&config](const SM::SavePlayerWeaponData& s) { return RebuildWeapon(s, config); });
  playerEquipList = LoadWarehouse<SM::SavePlayerEquipData, PlayerEquipData>(
      r.playerEquipList, &SM::SavePlayerEquipData::equipmentID, "playerEquipList", "equipment",
      config.allEquipList.size(), [](const SM::SavePlayerEquipData& s) {
        PlayerEquipData e;
        CopyToLive(s, e);
        return e;
      });
  playerFragmentList = LoadWarehouse<SM::SavePlayerFragmentData, PlayerFragmentData>(
      r.playerFragmentList, &SM::SavePlayerFragmentData::fragmentID, "playerFragmentList", "fragment",
      config.allFragmentList.size(), [](const SM::SavePlayerFragmentData& s) {
        PlayerFragmentData f;
        CopyToLive(s, f);
        return f;
      });

  dailyShopItemList = LoadDailyShop(r.dailyShopItemList, config);
  dollarShopItemList = LoadCoinShop(r.dollarItemADCountList, config);
  // Gift bags are not restored: nothing in the game makes one.
}

// Static, so it has no live state to clear; that is left to the caller.
Ember::Result<void> PlayerData::DeleteGameData() { return SaveManager::DeleteGameData(); }

PlayerData& LivePlayerData() {
  // Built on the first call and kept until the program ends, so each caller gets the same object.
  // It holds default values until Load or Reset fills it.
  static PlayerData live;
  return live;
}

}  // namespace Vesmark
