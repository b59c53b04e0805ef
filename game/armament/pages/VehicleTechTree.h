#pragma once
// The vehicle tab's trees: one VehicleTechTreeUI per vehicle of the chosen type in a vertical
// list (VehicleTechTreeScroll), each with its number, stars, name, picture and three rows of
// development nodes (VehicleDevelopItemUI) that scroll sideways. A node shows whether it is
// developed, can be developed now (a pulsing marker) or is locked; a tap asks the equipment
// manager for the node's popup. Trees are made as a type needs them and never destroyed.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/armament/ArmamentViews.h"

namespace Ember {
class Image;
class Label;
class ScrollRect;
}  // namespace Ember

namespace Vesmark {

class UIArmamentStars;
class UIButton;

class VehicleDevelopItemUI : public Ember::Component {
  EMBER_COMPONENT(VehicleDevelopItemUI)
 public:
  static void Fields(Ember::FieldList<VehicleDevelopItemUI>& f);
  static constexpr float kPulseScale = 0.25f;
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr int kPulseVibrato = 5;

  Ember::Ref<Ember::GameObject> lockGO;
  Ember::Ref<Ember::GameObject> canDevelopTip;
  Ember::Ref<Ember::GameObject> arrowTip;
  Ember::Ref<Ember::Label> itemTitleTMP;
  Ember::Ref<Ember::Label> itemNameTMP;
  Ember::Ref<Ember::Image> itemSlotBgIMG;
  Ember::Ref<Ember::Image> itemProfileIMG;
  Ember::Ref<UIButton> showItemDetailBTN;
  int vehicleIndex = -1;
  VehicleDevelopType developType = VehicleDevelopType::武器槽位;
  int developItemIndex = 0;
  bool canDevelop = false;
  bool isDeveloped = false;

  void UpdateUI(int vehicleIndex, const VehicleDevelopItem& node);
  void KillTween();
  void Start() override;
};

class VehicleTechTreeUI : public Ember::Component {
  EMBER_COMPONENT(VehicleTechTreeUI)
 public:
  static void Fields(Ember::FieldList<VehicleTechTreeUI>& f);
  Ember::Ref<Ember::Label> vehicleIdNameTMP;
  Ember::Ref<UIArmamentStars> vehicleStarUI;
  Ember::Ref<Ember::Label> vehicleNameTMP;
  Ember::Ref<Ember::Image> vehicleProfileIMG;
  Ember::Ref<Ember::GameObject> vehicleHighlightTip;
  Ember::Ref<Ember::ScrollRect> vehicleScrollView;  // horizontal, over the rows
  Ember::Ref<Ember::GameObject> unlockTipGO;
  Ember::Ref<Ember::Label> unlockTipTMP;
  Ember::Ref<Ember::GameObject> inProgressTipGO;
  std::vector<Ember::Ref<VehicleDevelopItemUI>> vehicleWeaponItemList;
  std::vector<Ember::Ref<VehicleDevelopItemUI>> vehicleEquipItemList;
  std::vector<Ember::Ref<VehicleDevelopItemUI>> vehicleAttributeItemList;

  void UpdateUI(const std::string& idName, const VehicleTechTreeBranch& branch);
  void ResetScrollView();
  void KillTween();
};

class VehicleTechTreeScroll : public Ember::Component {
  EMBER_COMPONENT(VehicleTechTreeScroll)
 public:
  static void Fields(Ember::FieldList<VehicleTechTreeScroll>& f);
  std::string vehicleTechTreeUIPrefab;
  Ember::Ref<Ember::GameObject> vehicleDevelopContainer;
  Ember::Ref<Ember::ScrollRect> vehicleTechScrollView;  // vertical
  std::vector<Ember::Ref<VehicleTechTreeUI>> vehicleTechTreeUIList;

  // "载具 01", "载具 02", ... "载具 10": the number with at least two digits.
  static std::string TreeNumber(int i);
  // Where the list stands so that tree `current` of `shown` is in view: the first at the top (1),
  // the last at the bottom (0); 1 when there is one tree or none.
  static float TreeListPosition(int current, int shown);

  void UpdateUI(const std::vector<VehicleTechTreeBranch>& branches);
  void ResetScrollView();
  void SetCurVehiclePos(int curVehicleIndex);
  void SlideScroll(float target, float duration);
  void SwitchInteract(bool on);
  void OpenWeaponInteract(int i);
  void OpenEquipInteract(int i);
  Ember::Vec3 GetWeaponDevelopItemPos(int i) const;
  Ember::Vec3 GetEquipDevelopItemPos(int i) const;
  void KillTween();

 private:
  VehicleTechTreeUI* FirstTree() const;
  int shownTrees_ = 0;
};

}  // namespace Vesmark
