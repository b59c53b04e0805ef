// Checks of the item catalogues of GlobalData: weapons, equipment, vehicles, fragments, supply
// buffs, the upgrade and development limits, and the tables indexed by an enumeration.
#include <fmt/format.h>

#include <algorithm>

#include "game/core/content-checks/ContentChecks.h"

namespace Vesmark::ContentChecks {

namespace {

// Builds the field path of a problem with the index counted from 0: entry 3 of the weapons gives
// "allWeaponList[3]", and with a field "allWeaponList[3].weaponId".
std::string At(std::string_view list, std::size_t i) { return fmt::format("{}[{}]", list, i); }
std::string At(std::string_view list, std::size_t i, std::string_view field) {
  return fmt::format("{}[{}].{}", list, i, field);
}

// Ids are positions plus one: every lookup reads the list at id - 1 and never searches.
template <typename T, typename IdOf>
void CheckIDs(Context& c, std::string_view list, const std::vector<T>& items, std::string_view field, IdOf id) {
  // The item at index 2 must have id 3. Since each item is compared with its own place, a gap, a
  // duplicate or a swap shows at each position that is off, and no set of seen ids is needed.
  for (std::size_t i = 0; i < items.size(); ++i) {
    int expected = static_cast<int>(i) + 1;
    if (id(items[i]) != expected)
      c.Global(At(list, i, field), Show(id(items[i])), fmt::format("must equal its position + 1 ({})", expected));
  }
}

// Written as a negated comparison so that a value that is not a number fails as well; "value <= 0"
// would let it pass. The text in `what` gives the designer the reason.
void CheckPositive(Context& c, const std::string& field, float value, std::string_view what) {
  if (!(value > 0)) c.Global(field, Show(value), fmt::format("must be above 0 ({})", what));
}
// Zero passes, as it stands for no bonus, no wait or no income.
void CheckNotNegative(Context& c, const std::string& field, float value) {
  if (value < 0) c.Global(field, Show(value), "must not be negative");
}

// Sets the weapon count of the report, then checks each weapon by itself. An empty catalogue gives
// one problem and the loops have nothing to do.
void CheckWeapons(Context& c) {
  const auto& weapons = c.global.allWeaponList;
  c.report.weapons = static_cast<int>(weapons.size());
  if (weapons.empty()) c.Global("allWeaponList", Entries(0), "the weapon catalogue is empty");
  CheckIDs(c, "allWeaponList", weapons, "weaponId", [](const WeaponData& w) { return w.weaponId; });
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    const WeaponData& w = weapons[i];
    // Captures the index by value and turns a member name into the full path of this weapon's
    // field.
    auto field = [i](std::string_view name) { return At("allWeaponList", i, name); };
    if (w.weaponName.empty()) c.Global(field("weaponName"), "\"\"", "a weapon needs a name");
    if (w.weaponRarity == ItemRarity::测试中)
      c.Global(field("weaponRarity"), Show(w.weaponRarity), "is not for players");
    // Every copy rolls its own variation in [-r, r); a range as large as the base value could
    // roll an empty magazine, no projectile or a zero interval.
    if (w.magazineCapacity - w.magazineCapacityRandom < 1)
      c.Global(field("magazineCapacityRandom"), Show(w.magazineCapacityRandom),
               fmt::format("a copy could roll a magazine of {} (magazineCapacity {})",
                           w.magazineCapacity - w.magazineCapacityRandom, w.magazineCapacity));
    // The lowest roll is the base minus the whole range. With 8 projectiles a range of 7 can still
    // give 1 and passes, while a range of 8 could give 0 and is reported.
    if (w.bulletPerShot - w.bulletPerShotRandom < 1)
      c.Global(field("bulletPerShotRandom"), Show(w.bulletPerShotRandom),
               fmt::format("a copy could roll {} projectiles per shot (bulletPerShot {})",
                           w.bulletPerShot - w.bulletPerShotRandom, w.bulletPerShot));
    // The low end of the roll is included, so an interval equal to its range could become exactly
    // 0 and is reported too.
    if (!(w.fireInterval - w.fireIntervalRandom > 0))
      c.Global(field("fireInterval"), Show(w.fireInterval),
               fmt::format("must stay above 0 after its roll of up to {}", Show(w.fireIntervalRandom)));
    // Only a negative result is reported: a reload time that can roll down to 0 is accepted,
    // unlike the fire interval.
    if (w.reloadTime - w.reloadTimeRandom < 0)
      c.Global(field("reloadTimeRandom"), Show(w.reloadTimeRandom), "a copy could roll a negative reload time");
    // The problem is filed under the base value and its message names the range, as changing
    // either one can cure it.
    if (!(w.bulletDamage - w.bulletDamageRandom > 0))
      c.Global(field("bulletDamage"), Show(w.bulletDamage),
               fmt::format("must stay above 0 after its roll of up to {}", Show(w.bulletDamageRandom)));
    CheckPositive(c, field("bulletSpeed"), w.bulletSpeed, "projectiles must move");
    if (w.upgradeWeaponItemList.empty())
      c.Global(field("upgradeWeaponItemList"), Entries(0), "a weapon needs an upgrade line");
    // An empty name is a problem here because each weapon needs its projectile. A name whose file
    // is missing is merely counted until the battle content has shipped.
    c.Reference(c.globalFile, field("bulletPrefab"), w.bulletPrefab, RefKind::Template, RefScope::Battle,
                RefNeed::Required);
    // These two effects may be left empty; once named, they are looked up like the projectile.
    c.Reference(c.globalFile, field("muzzleFlarePrefab"), w.muzzleFlarePrefab, RefKind::Template, RefScope::Battle,
                RefNeed::Optional);
    c.Reference(c.globalFile, field("firingPrefab"), w.firingPrefab, RefKind::Template, RefScope::Battle,
                RefNeed::Optional);
    // Holds pointers to the weapon's own strings, so nothing is copied, and the first part of each
    // pair is the field name shown in the problem.
    const std::pair<const char*, const std::string*> sounds[] = {
        {"audioFireStart", &w.audioFireStart},
        {"audioFireLoop", &w.audioFireLoop},
        {"audioFire", &w.audioFire},
        {"audioFireEnd", &w.audioFireEnd},
        {"bulletEmptyAudio", &w.bulletEmptyAudio},
        {"reloadAudio", &w.reloadAudio},
        {"reloadOverAudio", &w.reloadOverAudio},
    };
    for (const auto& [name, sound] : sounds)
      c.Reference(c.globalFile, field(name), *sound, RefKind::Sound, RefScope::Battle, RefNeed::Optional);
    // Sprites are shared with the menus, so a missing one is a problem whether or not the battle
    // content has shipped.
    c.Reference(c.globalFile, field("imageSprite"), w.imageSprite, RefKind::Sprite, RefScope::Shared,
                RefNeed::Optional);
  }
}

// Checks each piece of equipment by itself and its link to the next rarity. As each link must go
// up by exactly one rarity within the same type, the chains cannot form a loop.
void CheckEquipment(Context& c) {
  const auto& items = c.global.allEquipList;
  c.report.equipment = static_cast<int>(items.size());
  if (items.empty()) c.Global("allEquipList", Entries(0), "the equipment catalogue is empty");
  CheckIDs(c, "allEquipList", items, "equipId", [](const EquipData& e) { return e.equipId; });
  for (std::size_t i = 0; i < items.size(); ++i) {
    const EquipData& e = items[i];
    auto field = [i](std::string_view name) { return At("allEquipList", i, name); };
    if (e.equipName.empty()) c.Global(field("equipName"), "\"\"", "equipment needs a name");
    // Raising the rarity reads allEquipList[upgradeEquipId - 1]: below 神话 the chain must go on,
    // to the same kind one rarity up; at the top (and for special rarities, which never rise) it
    // ends.
    int rarity = ToInt(e.equipRarity);
    // Relies on the order of ItemRarity: values below 神话 can rise, while 神话 and the special
    // rarities after it cannot.
    bool canRise = rarity < ToInt(ItemRarity::神话);
    if (!canRise) {
      // At the end of a chain 0 is the mark for no successor; another id would suggest an upgrade
      // that never happens.
      if (e.upgradeEquipId != 0)
        c.Global(field("upgradeEquipId"), Show(e.upgradeEquipId),
                 fmt::format("is never used at rarity {}; write 0", Show(e.equipRarity)));
    } else if (const EquipData* next = c.global.FindEquip(e.upgradeEquipId); !next) {
      // The id leads to no item. An id of 0 ends up here as well when the rarity can still rise,
      // since ids start at 1.
      c.Global(field("upgradeEquipId"), Show(e.upgradeEquipId),
               fmt::format("names no equipment (ids 1 to {}); rarity {} must rise to something", items.size(),
                           Show(e.equipRarity)));
    } else if (next->equipType != e.equipType || ToInt(next->equipRarity) != rarity + 1) {
      // The successor exists but has another type or the wrong rarity. From rarity value 1 it must
      // be value 2; staying at 1 or jumping to 3 is reported, with the expected type and rarity in
      // the message.
      c.Global(field("upgradeEquipId"), Show(e.upgradeEquipId),
               fmt::format("names {} {} {}; expected {} equipment of rarity {}", Show(next->equipName),
                           Show(next->equipType), Show(next->equipRarity), Show(e.equipType),
                           Show(static_cast<ItemRarity>(rarity + 1))));
    }
    // Whole-number fields are converted to float so that one loop can check them all; their values
    // in a problem are therefore printed as floats.
    const std::pair<const char*, float> bonuses[] = {
        {"hpValue", static_cast<float>(e.hpValue)},
        {"defValue", static_cast<float>(e.defValue)},
        {"hpMul", e.hpMul},
        {"defMul", e.defMul},
        {"immuneBombCount", static_cast<float>(e.immuneBombCount)},
        {"loadSpMul", e.loadSpMul},
        {"shootSpMul", e.shootSpMul},
        {"bulletCapacityMul", e.bulletCapacityMul},
        {"autoShootAccuracyMul", e.autoShootAccuracyMul},
    };
    for (const auto& [name, value] : bonuses) CheckNotNegative(c, field(name), value);
    c.Reference(c.globalFile, field("imageSprite"), e.imageSprite, RefKind::Sprite, RefScope::Shared,
                RefNeed::Optional);
  }
}

// A slot takes weapons of its own size or smaller. This compares enumeration values, so
// WeaponSlotType must stay ordered from small to large.
bool Fits(WeaponSlotType slot, WeaponSlotType weapon) { return ToInt(weapon) <= ToInt(slot); }

// The index matters beyond the field paths: the vehicle at index 0 is the one a new player starts
// with, so it is excused from a development price and has its second default weapon checked for
// size.
void CheckVehicle(Context& c, std::size_t i, const VehicleData& v) {
  const GlobalData& g = c.global;
  auto field = [i](std::string_view name) { return At("allVehicleList", i, name); };
  if (v.vehicleName.empty()) c.Global(field("vehicleName"), "\"\"", "a vehicle needs a name");
  if (v.vehicleHp <= 0) c.Global(field("vehicleHp"), Show(v.vehicleHp), "must be above 0");
  if (v.fixPrice < 0) c.Global(field("fixPrice"), Show(v.fixPrice), "must not be negative");
  CheckPositive(c, field("vehicleSpeed"), v.vehicleSpeed, "the vehicle drives its track");
  // The results are not used: a wrong slot count is reported and the checks go on, so the code
  // below tests the list sizes itself before it reads a slot.
  c.ExactCount(c.globalFile, field("weaponSlotList"), v.weaponSlotList, 3, "three weapon slots");
  c.ExactCount(c.globalFile, field("equipSlotList"), v.equipSlotList, 3, "three equipment slots");
  // The last weapon node enlarges slot canUpgradeWeaponSlotId - 1 by one size.
  int slot = v.canUpgradeWeaponSlotId;
  // Slot ids count from 1: with three slots, id 3 reads index 2. The range test must come first,
  // as the next branch reads the list at id - 1.
  if (slot < 1 || slot > static_cast<int>(v.weaponSlotList.size()))
    c.Global(field("canUpgradeWeaponSlotId"), Show(slot),
             fmt::format("must name a weapon slot (1 to {})", v.weaponSlotList.size()));
  else if (v.weaponSlotList[static_cast<std::size_t>(slot - 1)] == WeaponSlotType::大型)
    c.Global(field("canUpgradeWeaponSlotId"), Show(slot), "names a slot that is 大型 already and cannot grow");
  // Level 1 is where a vehicle starts, so a limit of 4 means 3 nodes to pay for. Limits of 1 or
  // less give 0; without the max a negative number would turn into a huge size and each list would
  // seem too short.
  auto nodes = [](int levels) { return static_cast<std::size_t>(std::max(0, levels - 1)); };
  // Reports lists that are too short and accepts longer ones, because the nodes read entries from
  // the front.
  auto atLeast = [&](std::string_view name, std::size_t have, std::size_t need, std::string_view why) {
    if (have < need) c.Global(field(name), Entries(have), fmt::format("needs at least {} ({})", need, why));
  };
  // The effects and the costs of the attribute row are two lists read side by side, so both need
  // an entry for each node.
  atLeast("upgradeAttributeItemList", v.upgradeAttributeItemList.size(), nodes(g.maxAttributeDevelopLv),
          "one per attribute node");
  atLeast("vehicleAttributeUpCostList", v.vehicleAttributeUpCostList.size(), nodes(g.maxAttributeDevelopLv),
          "one per attribute node");
  atLeast("vehicleWeaponUpCostList", v.vehicleWeaponUpCostList.size(), nodes(g.maxWeaponDevelopLv),
          "one per weapon node");
  // The equipment row's last node develops the next vehicle at its unlockDevelopPoint; the
  // new-slot nodes before it cost entries 0 and 1.
  atLeast("vehicleEquipUpCostList", v.vehicleEquipUpCostList.size(), 2, "one per new equipment slot");
  // The loop goes over pointers to the vehicle's own lists, and comparing the addresses finds the
  // name to show. A fourth list would need its own branch here, or it would be reported under the
  // last name.
  for (const auto* list : {&v.vehicleWeaponUpCostList, &v.vehicleEquipUpCostList, &v.vehicleAttributeUpCostList}) {
    std::string_view name = list == &v.vehicleWeaponUpCostList  ? "vehicleWeaponUpCostList"
                            : list == &v.vehicleEquipUpCostList ? "vehicleEquipUpCostList"
                                                                : "vehicleAttributeUpCostList";
    for (std::size_t k = 0; k < list->size(); ++k)
      if ((*list)[k] <= 0)
        c.Global(fmt::format("{}.{}[{}]", At("allVehicleList", i), name, k), Show((*list)[k]), "must be above 0");
  }
  // The first vehicle is owned from the start and is not developed from another, so its unlock
  // price does not matter.
  if (i > 0 && v.unlockDevelopPoint <= 0)
    c.Global(field("unlockDevelopPoint"), Show(v.unlockDevelopPoint), "a developed vehicle must cost something");
  // Each id must name a weapon, but the size is compared only where a weapon goes straight into a
  // slot: entry 0 of each vehicle, and entry 1 of the first one. Other entries may be of any size.
  // Entry k is compared with slot k, so the size of the slot list is tested before it is read.
  for (std::size_t k = 0; k < v.defaultWeaponDataIdList.size(); ++k) {
    int id = v.defaultWeaponDataIdList[k];
    std::string path = fmt::format("{}.defaultWeaponDataIdList[{}]", At("allVehicleList", i), k);
    const WeaponData* weapon = g.FindWeapon(id);
    if (!weapon) {
      c.Global(path, Show(id), fmt::format("names no weapon (ids 1 to {})", g.allWeaponList.size()));
    } else if ((k == 0 || (k == 1 && i == 0)) && k < v.weaponSlotList.size() &&
               !Fits(v.weaponSlotList[k], weapon->weaponSlotType)) {
      // The first default weapon goes into slot 0, and a new game moves the first vehicle's
      // second one into slot 1 without asking whether it fits.
      c.Global(path, Show(id),
               fmt::format("is {} and does not fit weapon slot {} ({})", Show(weapon->weaponSlotType), k,
                           Show(v.weaponSlotList[k])));
    }
  }
  // One of the two effects is enough: a step may add a percentage, a fixed value or both, and is
  // reported only when neither is above 0.
  for (std::size_t k = 0; k < v.upgradeAttributeItemList.size(); ++k) {
    const auto& step = v.upgradeAttributeItemList[k];
    if (!(step.upgradeEffectPercent > 0) && !(step.upgradeEffectValue > 0))
      c.Global(fmt::format("{}.upgradeAttributeItemList[{}]", At("allVehicleList", i), k), "0",
               "the step adds nothing");
  }
  c.Reference(c.globalFile, field("vehiclePrefab"), v.vehiclePrefab, RefKind::Template, RefScope::Battle,
              RefNeed::Required);
  c.Reference(c.globalFile, field("imageSprite"), v.imageSprite, RefKind::Sprite, RefScope::Shared, RefNeed::Optional);
}

// A player owns the first vehicle and gets each further one only by developing the vehicle
// before it, on the vehicle page, which shows the type lists. The armament's rule gives the
// vehicles with the last two ids no next vehicle, so the last definition is never obtained: it
// may only end the chain, unlisted. Every vehicle a type list shows must be obtainable, and every
// obtainable one shown, or its tree (and everything after it) cannot be developed.
void CheckVehicleRoute(Context& c, const std::vector<int>& listed) {
  const GlobalData& g = c.global;
  // Stands for both the number of vehicles and the highest id, which is right as long as ids are
  // positions plus one; CheckIDs reports where they are not.
  const int count = static_cast<int>(g.allVehicleList.size());
  // The armament's IsHaveNextVehicle.
  auto hasNext = [&g, count](int id) {
    // With 5 vehicles, id 3 leads to 4, but id 4 leads nowhere because 4 + 1 equals the count, and
    // id 5 leads nowhere because there is no vehicle 6. So vehicle 5 is never reached.
    return id + 1 != count && std::any_of(g.allVehicleList.begin(), g.allVehicleList.end(),
                                          [id](const VehicleData& v) { return v.vehicleId == id + 1; });
  };
  auto isListed = [&listed](int id) {
    // The list is indexed by id and its entry 0 is unused; the bounds are tested first, so any id
    // may be asked for.
    return id >= 1 && id < static_cast<int>(listed.size()) && listed[static_cast<std::size_t>(id)] > 0;
  };
  // One entry more than there are vehicles, so that an id can be used as the index directly.
  std::vector<bool> obtainable(static_cast<std::size_t>(count) + 1, false);
  int id = g.initialVehicle.vehicleId;
  if (id < 1 || id > count) return;  // reported with the initial vehicle
  obtainable[static_cast<std::size_t>(id)] = true;
  // Walks the development order from the initial vehicle and marks each one reached. The current
  // vehicle must be listed, since its tree is opened from the type lists. With 5 vehicles and 1 to
  // 4 listed, the walk marks 1 to 4 and stops there.
  while (id < count && isListed(id) && hasNext(id)) {
    ++id;
    obtainable[static_cast<std::size_t>(id)] = true;
  }
  // Compares the two sets for each id. Listed and obtainable agree with each other, and so do
  // neither of the two, which is the expected state of the closing vehicle.
  for (int v = 1; v <= count; ++v) {
    const std::string field = At("allVehicleList", static_cast<std::size_t>(v - 1), "vehicleId");
    if (isListed(v) && !obtainable[static_cast<std::size_t>(v)]) {
      // Picks the message. With 4 vehicles, all listed, the walk ends at 3, so vehicle 4 fails
      // merely because it is the last and the advice is to add one more. When the chain broke
      // earlier, the general message is given.
      const bool last = v == count && v > 1 && obtainable[static_cast<std::size_t>(v - 1)];
      c.Global(field, Show(v),
               last ? "is shown under its type but can never be obtained: the vehicle before it develops no next "
                      "vehicle when this is the catalogue's last; end the chain with one more vehicle, unlisted"
                    : "is shown under its type but can never be obtained: the vehicles before it do not develop "
                      "into it");
    } else if (!isListed(v) && obtainable[static_cast<std::size_t>(v)]) {
      // The walk reached this vehicle and had to stop. If vehicle 3 is unlisted it is reported
      // here, and a listed vehicle 4 behind it is reported by the branch above.
      c.Global(field, Show(v),
               "can be obtained but is listed under no type, so its tree (and every vehicle after it) cannot be "
               "developed");
    }
  }
}

// Works in three steps: each vehicle by itself, then the new player's vehicle, then the type
// lists. The last step counts how often each id is listed, and CheckVehicleRoute needs that count
// complete.
void CheckVehicles(Context& c) {
  const GlobalData& g = c.global;
  c.report.vehicles = static_cast<int>(g.allVehicleList.size());
  if (g.allVehicleList.empty()) c.Global("allVehicleList", Entries(0), "the vehicle catalogue is empty");
  CheckIDs(c, "allVehicleList", g.allVehicleList, "vehicleId", [](const VehicleData& v) { return v.vehicleId; });
  for (std::size_t i = 0; i < g.allVehicleList.size(); ++i) CheckVehicle(c, i, g.allVehicleList[i]);

  // A new player's vehicle is the first of the development order and brings two weapons (one
  // goes into slot 1 at once) and a third for the warehouse lesson.
  if (g.initialVehicle.vehicleId != 1)
    c.Global("initialVehicle", Show(g.initialVehicle.vehicleId), "must be the first vehicle (id 1)");
  // Looks at the initialVehicle entry itself, which holds its own vehicle data, and not at the
  // first entry of allVehicleList.
  if (g.initialVehicle.defaultWeaponDataIdList.size() < 2)
    c.Global("initialVehicle", Entries(g.initialVehicle.defaultWeaponDataIdList.size()),
             "the first vehicle needs at least 2 default weapons");

  // Each vehicle is listed under the tab of its own type, at most once.
  const std::pair<const char*, const std::vector<VehicleData>*> tabs[] = {
      {"armorVehicleList", &g.armorVehicleList},
      {"fightArmorVehicleList", &g.fightArmorVehicleList},
      {"tankVehicleList", &g.tankVehicleList},
      {"rocketVehicleList", &g.rocketVehicleList},
  };
  const std::size_t count = g.allVehicleList.size();
  // Counts the listings by vehicle id; entry 0 stays unused so that ids need no shift.
  std::vector<int> listed(count + 1, 0);
  // The tab's place in the array is compared with the numeric value of the vehicle's type, so the
  // array above must keep the order of the vehicle type enumeration.
  for (int type = 0; type < 4; ++type) {
    const auto& [name, list] = tabs[type];
    for (std::size_t k = 0; k < list->size(); ++k) {
      const VehicleData& v = (*list)[k];
      // A vehicle under the wrong tab is reported but still counted below, so it does not also
      // appear as unlisted.
      if (ToInt(v.vehicleType) != type)
        c.Global(At(name, k), Show(v.vehicleId),
                 fmt::format("is a {} and belongs under its own type", Show(v.vehicleType)));
      // Keeps the index inside the counters: an id below 1 or above the catalogue's size has no
      // entry to raise.
      if (v.vehicleId >= 1 && v.vehicleId < static_cast<int>(listed.size()))
        ++listed[static_cast<std::size_t>(v.vehicleId)];
    }
  }
  // Reports only ids listed more than once. Not being listed can be right for the last vehicle, so
  // that case is left to the route check.
  for (std::size_t id = 1; id < listed.size(); ++id)
    if (listed[id] > 1)
      c.Global(At("allVehicleList", id - 1, "vehicleId"), Show(static_cast<int>(id)),
               fmt::format("is listed {} times in the type lists; expected once", listed[id]));
  CheckVehicleRoute(c, listed);
}

void CheckFragments(Context& c) {
  const auto& fragments = c.global.allFragmentList;
  c.report.fragments = static_cast<int>(fragments.size());
  // Read both by id - 1 and by FragmentType: exactly one per type, in the enumeration's order.
  c.ExactCount(c.globalFile, "allFragmentList", fragments, EnumCount<FragmentType>(), "one per FragmentType");
  // Together with the count above and the type test below, this lets one fragment be found either
  // by its id or by its type, with the same result.
  CheckIDs(c, "allFragmentList", fragments, "fragmentId", [](const FragmentData& f) { return f.fragmentId; });
  // Runs over the entries that are there, even when the count is wrong, so each misplaced type is
  // named. The fragment at index 2 must have the type with value 2 and the id 3.
  for (std::size_t i = 0; i < fragments.size(); ++i) {
    if (ToInt(fragments[i].fragmentType) != static_cast<int>(i))
      c.Global(At("allFragmentList", i, "fragmentType"), Show(fragments[i].fragmentType),
               fmt::format("must be {} (the list follows FragmentType)",
                           Show(static_cast<FragmentType>(static_cast<int>(i)))));
    if (fragments[i].fragmentName.empty()) c.Global(At("allFragmentList", i, "fragmentName"), "\"\"", "needs a name");
    c.Reference(c.globalFile, At("allFragmentList", i, "fragmentSprite"), fragments[i].fragmentSprite, RefKind::Sprite,
                RefScope::Shared, RefNeed::Optional);
  }
}

// Covers two lists: the buffs a battle can offer and the chances of their rarities.
void CheckSupplies(Context& c) {
  const auto& supplies = c.global.allLevelSupplyList;
  c.report.supplies = static_cast<int>(supplies.size());
  if (supplies.empty()) c.Global("allLevelSupplyList", Entries(0), "battles need supply buffs to offer");
  for (std::size_t i = 0; i < supplies.size(); ++i) {
    CheckPositive(c, At("allLevelSupplyList", i, "modifyPercent"), supplies[i].modifyPercent, "a buff must help");
    if (supplies[i].levelSupplyName.empty())
      c.Global(At("allLevelSupplyList", i, "levelSupplyName"), "\"\"", "needs a name");
  }
  // The supply chances are read by rarity value.
  const auto& rates = c.global.drawLvSupplyList;
  // The entry at index i must carry the rarity with value i. Two swapped entries would give each
  // rarity the other's chance, so both are reported.
  for (std::size_t i = 0; i < rates.size(); ++i) {
    if (ToInt(rates[i].itemRarity) != static_cast<int>(i))
      c.Global(At("drawLvSupplyList", i, "itemRarity"), Show(rates[i].itemRarity),
               fmt::format("must be {} (the list is read by rarity value)",
                           Show(static_cast<ItemRarity>(static_cast<int>(i)))));
    // Both ends are allowed: 0 means the rarity is not drawn and 100 that it is certain.
    if (rates[i].drawRate < 0 || rates[i].drawRate > 100)
      c.Global(At("drawLvSupplyList", i, "drawRate"), Show(rates[i].drawRate), "must be a percentage (0 to 100)");
  }
}

// The tables of limits and of per-enumeration values.
void CheckLimits(Context& c) {
  // Tables read by a fixed index must have the right length and order. Cost tables need an entry
  // for each step, one fewer than the levels: a maxWeaponLv of 10 needs 9 entries in
  // weaponUpFragList. The level limits are checked last.
  const GlobalData& g = c.global;
  const auto& vehicleMax = g.maxVehicleUpValueList;
  // The order is checked only when the count is right; with an entry missing, each one behind the
  // gap would be reported as well.
  if (c.ExactCount(c.globalFile, "maxVehicleUpValueList", vehicleMax, EnumCount<UpgradeAttributeType>(),
                   "one per UpgradeAttributeType"))
    for (std::size_t i = 0; i < vehicleMax.size(); ++i) {
      if (ToInt(vehicleMax[i].upgradeType) != static_cast<int>(i))
        c.Global(At("maxVehicleUpValueList", i, "upgradeType"), Show(vehicleMax[i].upgradeType),
                 "must follow the order of UpgradeAttributeType");
      if (vehicleMax[i].maxValue <= 0)
        c.Global(At("maxVehicleUpValueList", i, "maxValue"), Show(vehicleMax[i].maxValue), "must be above 0");
    }
  const auto& weaponMax = g.maxUpgradeValueList;
  // The same pattern for the weapon limits: first the count, then at each index the type with that
  // value and a limit above 0.
  if (c.ExactCount(c.globalFile, "maxUpgradeValueList", weaponMax, EnumCount<UpgradeType>(), "one per UpgradeType"))
    for (std::size_t i = 0; i < weaponMax.size(); ++i) {
      if (ToInt(weaponMax[i].upgradeItemType) != static_cast<int>(i))
        c.Global(At("maxUpgradeValueList", i, "upgradeItemType"), Show(weaponMax[i].upgradeItemType),
                 "must follow the order of UpgradeType");
      if (weaponMax[i].maxUpgradeItemValue <= 0)
        c.Global(At("maxUpgradeValueList", i, "maxUpgradeItemValue"), Show(weaponMax[i].maxUpgradeItemValue),
                 "must be above 0");
    }
  // Resolving covers the five base rarities, while the colours below need an entry for each member
  // of ItemRarity, special ones included.
  c.ExactCount(c.globalFile, "itemResolveFragList", g.itemResolveFragList, 5, "one per base rarity 普通 to 神话");
  c.ExactCount(c.globalFile, "itemRarityColorArray", g.itemRarityColorArray, EnumCount<ItemRarity>(),
               "one per ItemRarity");
  // Upgrades read entry level - 1 for every level below the top; the equipment manager pins the
  // top rarity level at 5.
  if (g.weaponUpFragList.size() + 1 < static_cast<std::size_t>(std::max(1, g.maxWeaponLv)))
    c.Global("weaponUpFragList", Entries(g.weaponUpFragList.size()),
             fmt::format("needs {} (one per level below maxWeaponLv {})", g.maxWeaponLv - 1, g.maxWeaponLv));
  // A minimum, not an exact count: five rarity levels have four steps between them, and further
  // entries are accepted.
  if (g.equipRarityUpFragList.size() < 4)
    c.Global("equipRarityUpFragList", Entries(g.equipRarityUpFragList.size()),
             "needs 4 (one per rarity level below 5)");
  // Pairs each list with its name by pointer, so the lists are not copied. Each price must be
  // above 0, or the step or the resolved item would be worth nothing.
  for (const auto& [name, list] :
       {std::pair{"itemResolveFragList", &g.itemResolveFragList}, std::pair{"weaponUpFragList", &g.weaponUpFragList},
        std::pair{"equipRarityUpFragList", &g.equipRarityUpFragList}})
    for (std::size_t i = 0; i < list->size(); ++i)
      if ((*list)[i] <= 0) c.Global(At(name, i), Show((*list)[i]), "must be above 0");
  // The tech tree has three slots per row and prices the new-vehicle node by a fixed index.
  if (g.maxEquipDevelopLv != 4)
    c.Global("maxEquipDevelopLv", Show(g.maxEquipDevelopLv), "must be 4 (two new slots, then the new vehicle)");
  // The level starts at 1, so 2 to 4 gives one to three nodes. This limit also sets how many
  // entries CheckVehicle asks of vehicleWeaponUpCostList.
  if (g.maxWeaponDevelopLv < 2 || g.maxWeaponDevelopLv > 4)
    c.Global("maxWeaponDevelopLv", Show(g.maxWeaponDevelopLv), "must be 2 to 4 (a vehicle has three weapon slots)");
  // At 1 the attribute row has no nodes, which is allowed, and the vehicles then need no attribute
  // entries.
  if (g.maxAttributeDevelopLv < 1)
    c.Global("maxAttributeDevelopLv", Show(g.maxAttributeDevelopLv), "must be at least 1");
  if (g.maxWeaponLv < 2) c.Global("maxWeaponLv", Show(g.maxWeaponLv), "must be at least 2");
}

// Checks single values that have no list behind them. Several are also required fields: leaving
// one out of the document stops the start, while a value that was written but is unusable is
// reported here as an ordinary problem.
void CheckTuning(Context& c) {
  const GlobalData& g = c.global;
  // Catches a version that was written as "" as well as one that was left out and kept its
  // default.
  if (g.versionId.empty()) c.Global("versionId", "\"\"", "saves are matched by it; it must be set");
  if (g.initMoney < 0) c.Global("initMoney", Show(g.initMoney), "must not be negative");
  CheckPositive(c, "dailyShopRefreshInterval", g.dailyShopRefreshInterval, "minutes between refreshes");
  CheckPositive(c, "aimSensitivity", g.aimSensitivity, "the crosshair must follow the finger");
  CheckPositive(c, "crossHairRotateMul", g.crossHairRotateMul, "the turret must turn");
  CheckNotNegative(c, "loadMaskDuration", g.loadMaskDuration);
  CheckNotNegative(c, "autoSwitchWeaponTime", g.autoSwitchWeaponTime);
  if (g.maxOffshoreCoin <= 0) c.Global("maxOffshoreCoin", Show(g.maxOffshoreCoin), "must be above 0");
  if (g.maxHangUpCoin <= 0) c.Global("maxHangUpCoin", Show(g.maxHangUpCoin), "must be above 0");
  CheckNotNegative(c, "eachMinuteCoinCount", g.eachMinuteCoinCount);
  CheckNotNegative(c, "increasePercentage", g.increasePercentage);
  // In each pair x is the lower and y the upper limit. Equal limits are reported too, because the
  // turret would have no room to move between them.
  for (const auto& [name, limit] : {std::pair{"smallVerticalRotateLimit", g.smallVerticalRotateLimit},
                                    std::pair{"mediumVerticalRotateLimit", g.mediumVerticalRotateLimit},
                                    std::pair{"largeVerticalRotateLimit", g.largeVerticalRotateLimit}})
    if (!(limit.x < limit.y))
      c.Global(name, fmt::format("[{}, {}]", Show(limit.x), Show(limit.y)), "the lower limit must be below the upper");
  // A mask without a bit set selects no layer, so what it is used for could never find anything.
  for (const auto& [name, mask] :
       {std::pair{"playerAimLayerMask", g.playerAimLayerMask}, std::pair{"bulletLayerMask", g.bulletLayerMask},
        std::pair{"enemyInAirLayer", g.enemyInAirLayer}})
    if (mask.bits == 0) c.Global(name, "[]", "holds no layer");
  if (g.falloffCurve.KeyCount() == 0) c.Global("falloffCurve", "no keys", "explosions need a fall-off");
}

}  // namespace

// The groups read the same catalogue and do not depend on each other's results; their order
// decides only the order of the problems in the report. A new group of item checks must be called
// here to run.
void CheckItems(Context& c) {
  CheckWeapons(c);
  CheckEquipment(c);
  CheckVehicles(c);
  CheckFragments(c);
  CheckSupplies(c);
  CheckLimits(c);
  CheckTuning(c);
}

}  // namespace Vesmark::ContentChecks
