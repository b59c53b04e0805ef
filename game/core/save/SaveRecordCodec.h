#pragma once
// The "GameData" record as JSON: an object with the record's 39 fields by name (the field lists
// are in SaveRecordFields.h). The records
// nested in it (stamps, upgrade lines, owned items, vehicles, offers, sign-in weeks, challenge
// areas) are arrays of their fields in declaration order, because a late-game save holds
// hundreds of them and repeating every field name made a save about twice as slow.
// Enumerations are their integer values; an empty weapon slot's upgrade list is null.
//
//   "logInTime": [2026, 12, 26, 8, 0, 1],
//   "playerWeaponList": [[7, [[0, 3], [1, 1]], 2, 3, 0.5, 0.25, 0.0, 1, 2.0, 1.0, 1.5], ...]
//
// The reader follows one fixed schema: it builds exactly a SaveData, whatever the document says
// about types, and rejects the whole record at the first field that is missing, has the wrong
// JSON type, or holds a number outside its range (an int outside 32 bits, a stamp field outside
// 16 bits, an enumeration value it does not have), and at a nested record with more or fewer
// fields than it has. Unknown top-level fields are ignored. A rejected record counts as an
// unreadable save: taking part of it could mix progress from different moments.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/core/save/SaveManager.h"

namespace Vesmark {

// The record as compact JSON text, the top-level fields in name order, byte for byte what
// dump() of the same document writes; an error naming the field when a value cannot be stored
// (a float that is not finite, a text that is not UTF-8), so no file is ever written that its
// reader would refuse.
Ember::Result<std::string> SaveDataToJsonText(const SaveManager::SaveData& record);

// The record, or an error naming the field path and what is wrong with it, for example
// "playerVehicleList[2].equipWeaponList[0].weaponID: expected an integer, found \"7\"".
// A record of an earlier format version (`formatVersion` below SaveManager::kFormatVersion) may
// lack top-level fields: each takes its SaveData default and its name is added to `defaulted`.
// In a record of this build's version a missing field is an error, as is a nested record of any
// version with fewer fields than its list (a field added to a nested record needs a reader of
// the older layout).
Ember::Result<SaveManager::SaveData> SaveDataFromJson(const nlohmann::json& document,
                                                      int formatVersion = SaveManager::kFormatVersion,
                                                      std::vector<std::string>* defaulted = nullptr);

}  // namespace Vesmark
