#include "game/core/save/SaveRecordCodec.h"

#include <fmt/format.h>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Vesmark {

namespace {

using json = nlohmann::json;
using SM = SaveManager;

// Each record's fields, listed once for both directions, in the record's declaration order.
// `r` is never changed by the writing visitor; the lists take a non-const record so one list
// serves the reader too.
#define VISIT(field) v(#field, r.field)

template <typename V>
void Fields(V& v, TIME& r) {
  VISIT(year), VISIT(month), VISIT(day), VISIT(hour), VISIT(minute), VISIT(second);
}
template <typename V>
void Fields(V& v, WeaponUpgradeItem& r) {
  VISIT(upgradeType), VISIT(upgradeItemLv);
}
template <typename V>
void Fields(V& v, LogData& r) {
  VISIT(weekId), VISIT(oneWeekLogState);
}
template <typename V>
void Fields(V& v, ChallengeLevelArea& r) {
  VISIT(areaIndex), VISIT(levelPassStateList), VISIT(getBonusStateList);
}
template <typename V>
void Fields(V& v, SM::SavePlayerWeaponData& r) {
  VISIT(weaponID), VISIT(upgradeItemLvList), VISIT(weaponStarLv), VISIT(magazineCapacityRandom),
      VISIT(shotOffsetRandom), VISIT(reloadTimeRandom), VISIT(fireIntervalRandom), VISIT(bulletPerShotRandom),
      VISIT(crossHairSizeRandom), VISIT(crossHairExpandAmountRandom), VISIT(bulletDamageRandom);
}
template <typename V>
void Fields(V& v, SM::SavePlayerEquipData& r) {
  VISIT(equipmentID), VISIT(rarityUpgradeLv);
}
template <typename V>
void Fields(V& v, SM::SavePlayerFragmentData& r) {
  VISIT(fragmentID), VISIT(fragmentCount);
}
template <typename V>
void Fields(V& v, SM::SavePlayerVehicleData& r) {
  VISIT(vehicleDataId), VISIT(weaponSlotLv), VISIT(weaponSlotList), VISIT(equipSlotLv), VISIT(attributeLv),
      VISIT(curHp), VISIT(equipWeaponList), VISIT(equipEquipmentList);
}
template <typename V>
void Fields(V& v, SM::SaveDailyShopItem& r) {
  VISIT(itemType), VISIT(buyMode), VISIT(everyDayAdCount), VISIT(itemCount), VISIT(minDiscount), VISIT(maxDiscount),
      VISIT(currentName), VISIT(restAdCount), VISIT(currentDiscount), VISIT(currentPrice), VISIT(isBuy),
      VISIT(itemDataId), VISIT(equipType);
}
template <typename V>
void Fields(V& v, SM::SaveData& r) {
  VISIT(versionId), VISIT(isFirstEnterGame), VISIT(firstLogInTime), VISIT(lastLogInTime), VISIT(logInTime);
  VISIT(weekID), VISIT(dayID), VISIT(logDataStateList), VISIT(curWeekBonusIndex), VISIT(curOffshoreCoin);
  VISIT(curHangUpCoin), VISIT(chapterBonusGetStateList), VISIT(enableSound), VISIT(enableHaptic);
  VISIT(enabledGreenScreen), VISIT(qualityLevel), VISIT(currentAreaIndex), VISIT(currentLevelIndex);
  VISIT(passAreaIndex), VISIT(passLevelIndex), VISIT(challengeLevelAreaList), VISIT(endlessKillNum);
  VISIT(gotEndlessBonusNum), VISIT(currentVehicleIndex), VISIT(playerVehicleList), VISIT(playerWeaponList);
  VISIT(playerEquipList), VISIT(playerFragmentList), VISIT(curDrawPoolID), VISIT(curTotalDrawCount);
  VISIT(smallDrawCount), VISIT(bigDrawCount), VISIT(giftBagBuyCountList), VISIT(dailyShopItemList);
  VISIT(dollarItemADCountList), VISIT(noviceGuideState), VISIT(newVehicleGuide), VISIT(fixVehicleGuide);
  VISIT(unlockOffshore);
}

#undef VISIT

template <typename T>
concept Record = requires(T& r, int& v) {
  Fields(v, r);
};

// --- writing ---

json ToJson(std::int16_t v) { return v; }
json ToJson(int v) { return v; }
// Through double: the text form of a double round-trips, and every float is a double exactly.
json ToJson(float v) { return static_cast<double>(v); }
json ToJson(bool v) { return v; }
json ToJson(const std::string& v) { return v; }
template <NamedEnum E>
json ToJson(E v) {
  return ToInt(v);
}
template <typename T>
json ToJson(const std::vector<T>& list);
template <typename T>
json ToJson(const std::optional<T>& v);
template <Record R>
json ToJson(const R& record);

// The top-level record: an object by field name.
struct NamedWriter {
  json& out;
  template <typename T>
  void operator()(const char* name, const T& value) {
    out[name] = ToJson(value);
  }
};

// A nested record: an array of its fields in declaration order.
struct PositionalWriter {
  json& out;
  template <typename T>
  void operator()(const char*, const T& value) {
    out.push_back(ToJson(value));
  }
};

template <typename T>
json ToJson(const std::vector<T>& list) {
  json array = json::array();
  for (const auto& item : list) array.push_back(ToJson(static_cast<const T&>(item)));
  return array;
}

template <typename T>
json ToJson(const std::optional<T>& v) {
  return v ? ToJson(*v) : json(nullptr);
}

template <Record R>
json ToJson(const R& record) {
  json out = json::array();
  PositionalWriter writer{out};
  Fields(writer, const_cast<R&>(record));  // the writer only reads
  return out;
}

// --- reading ---

struct Problem {
  std::string why;
  bool Failed() const { return !why.empty(); }
};

std::string Shown(const json& v) {
  std::string text = v.dump();
  constexpr std::size_t kMax = 60;
  if (text.size() > kMax) text = text.substr(0, kMax) + "...";
  return text;
}

bool Fail(Problem& p, const std::string& path, std::string_view expected, const json& found) {
  if (!p.Failed()) p.why = fmt::format("{}: expected {}, found {}", path, expected, Shown(found));
  return false;
}

template <std::integral I>
bool ReadInteger(const json& v, const std::string& path, I& out, Problem& p) {
  constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<I>::min());
  constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<I>::max());
  const auto expected = fmt::format("an integer from {} to {}", kMin, kMax);
  if (!v.is_number_integer()) return Fail(p, path, expected, v);
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMax)) return Fail(p, path, expected, v);
  } else {
    const auto n = v.get<std::int64_t>();
    if (n < kMin || n > kMax) return Fail(p, path, expected, v);
  }
  out = static_cast<I>(v.get<std::int64_t>());
  return true;
}

bool Read(const json& v, const std::string& path, std::int16_t& out, Problem& p) {
  return ReadInteger(v, path, out, p);
}
bool Read(const json& v, const std::string& path, int& out, Problem& p) { return ReadInteger(v, path, out, p); }

bool Read(const json& v, const std::string& path, float& out, Problem& p) {
  if (!v.is_number()) return Fail(p, path, "a number", v);
  const auto f = static_cast<float>(v.get<double>());
  if (!std::isfinite(f)) return Fail(p, path, "a number within the float range", v);
  out = f;
  return true;
}

bool Read(const json& v, const std::string& path, bool& out, Problem& p) {
  if (!v.is_boolean()) return Fail(p, path, "true or false", v);
  out = v.get<bool>();
  return true;
}

bool Read(const json& v, const std::string& path, std::string& out, Problem& p) {
  if (!v.is_string()) return Fail(p, path, "a text", v);
  out = v.get<std::string>();
  return true;
}

template <NamedEnum E>
bool Read(const json& v, const std::string& path, E& out, Problem& p) {
  int n = 0;
  if (!v.is_number_integer() || !ReadInteger(v, path, n, p) || n < 0 || n >= EnumCount<E>()) {
    return Fail(p, path, fmt::format("a {} value from 0 to {}", EnumInfo<E>::typeName, EnumCount<E>() - 1), v);
  }
  out = static_cast<E>(n);
  return true;
}

template <typename T>
bool Read(const json& v, const std::string& path, std::vector<T>& out, Problem& p);
template <typename T>
bool Read(const json& v, const std::string& path, std::optional<T>& out, Problem& p);
template <Record R>
bool Read(const json& v, const std::string& path, R& out, Problem& p);

struct NamedReader {
  const json& object;
  Problem& p;
  template <typename T>
  void operator()(const char* name, T& value) {
    if (p.Failed()) return;
    auto it = object.find(name);
    if (it == object.end()) {
      p.why = fmt::format("{}: missing", name);
      return;
    }
    Read(*it, name, value, p);
  }
};

// Reads the fields of a nested record from its array, one position per field; the error path
// still names the field.
struct PositionalReader {
  const json& array;
  const std::string& path;
  Problem& p;
  std::size_t next = 0;
  template <typename T>
  void operator()(const char* name, T& value) {
    const std::size_t index = next++;
    if (p.Failed()) return;
    const std::string at = fmt::format("{}.{}", path, name);
    if (index >= array.size()) {
      p.why = fmt::format("{}: missing (the record has {} fields)", at, array.size());
      return;
    }
    Read(array[index], at, value, p);
  }
};

template <typename T>
bool Read(const json& v, const std::string& path, std::vector<T>& out, Problem& p) {
  if (!v.is_array()) return Fail(p, path, "a list", v);
  out.clear();
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    T item{};
    if (!Read(v[i], fmt::format("{}[{}]", path, i), item, p)) return false;
    out.push_back(std::move(item));
  }
  return true;
}

template <typename T>
bool Read(const json& v, const std::string& path, std::optional<T>& out, Problem& p) {
  if (v.is_null()) {
    out.reset();
    return true;
  }
  T value{};
  if (!Read(v, path, value, p)) return false;
  out = std::move(value);
  return true;
}

template <Record R>
bool Read(const json& v, const std::string& path, R& out, Problem& p) {
  if (!v.is_array()) return Fail(p, path, "a list of the record's fields", v);
  PositionalReader reader{v, path, p};
  Fields(reader, out);
  if (!p.Failed() && reader.next != v.size()) {
    p.why = fmt::format("{}: has {} fields, expected {}", path, v.size(), reader.next);
  }
  return !p.Failed();
}

}  // namespace

json SaveDataToJson(const SaveManager::SaveData& record) {
  json out = json::object();
  NamedWriter writer{out};
  Fields(writer, const_cast<SaveManager::SaveData&>(record));  // the writer only reads
  return out;
}

std::optional<SaveManager::SaveData> SaveDataFromJson(const json& document, std::string& why) {
  Problem problem;
  if (!document.is_object()) {
    Fail(problem, "GameData", "an object", document);
    why = problem.why;
    return std::nullopt;
  }
  SaveManager::SaveData record;
  NamedReader reader{document, problem};
  Fields(reader, record);
  if (problem.Failed()) {
    why = problem.why;
    return std::nullopt;
  }
  return record;
}

}  // namespace Vesmark
