// The armament's tips reach the player through the UI root of the start scene: the rules talk to
// their own interface, and the UI root, which knows nothing of it, shows them in its tip areas.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/armament/EquipmentManager.h"
#include "game/core/save/PlayerManager.h"
#include "game/foundation/ui/UIPopTip.h"
#include "tests/game/core/ui-root/UIRootFixture.h"

namespace Vesmark::Testing {
namespace {

std::vector<std::string> Texts(const UIPopTip& tips) {
  std::vector<std::string> out;
  for (const UIPopTip::Info& info : tips.infos) out.push_back(std::any_cast<PopTipText>(info.value).text);
  return out;
}

class ArmamentOnTheUIRoot : public UIRootFixture {};

TEST_F(ArmamentOnTheUIRoot, ARepairWithoutGoldShowsTheNoMoneyTipInTheGeneralArea) {
  LoadStart();
  auto* equipment = dynamic_cast<EquipmentManager*>(GameManager::Instance()->equipmentManager.Get());
  ASSERT_NE(equipment, nullptr);
  ASSERT_FALSE(equipment->playerVehicleList.empty());
  PlayerVehicleData& vehicle = equipment->playerVehicleList[static_cast<std::size_t>(equipment->currentVehicleIndex)];
  vehicle.curHp = vehicle.GetVehicleMaxHp() / 2;
  PlayerManager::SetCoin(0);
  root->popTipGeneral->infos.clear();

  equipment->UpdateFixVehiclePopupUI();

  EXPECT_EQ(Texts(*root->popTipGeneral), std::vector<std::string>{"金币不足"});
}

}  // namespace
}  // namespace Vesmark::Testing
