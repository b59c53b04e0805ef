#pragma once
// The armament as the run's report shows it (the "armament" key of the "state" section): the
// vehicle in use with its slots, hit points and bonus fields, and the sizes of the warehouse and
// the fragment stacks, so a scenario can check an equip from outside. Null without a manager.
#include <nlohmann/json.hpp>

namespace Vesmark {

class EquipmentManager;

nlohmann::json ArmamentReport(const EquipmentManager* manager);
// The live run's manager, through the hub; none before the log-in.
const EquipmentManager* LiveEquipmentManager();

}  // namespace Vesmark
