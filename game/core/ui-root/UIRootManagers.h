#pragma once
// What the UI root asks of the managers that fill its pages, and of the pages themselves. The
// managers (campaign, daily rewards, shop, armament, tutorial) and the tab pages live in modules
// above this one, so the router reaches each through the interface its component implements: a
// manager on the hub's child of that name ("LevelManager", "SundryManager", "ShopManager",
// "EquipmentManager", "NoviceGuideManager"), a page's interface on the page's own object. A
// manager or page that has not landed yet implements nothing and is skipped; the tests put
// recording ones there.
#include <string>

#include "engine/core/Math.h"
#include "game/core/config/ConfigEnums.h"

namespace Ember {
class ScrollRect;
}

namespace Vesmark {

// "LevelManager": the battle and challenge tabs' contents.
class ILevelPages {
 public:
  virtual ~ILevelPages() = default;
  virtual void UpdateBattlePageUI() = 0;
  virtual void UpdateChallengePageUI() = 0;
};

// "SundryManager": the sign-in and offshore popups that may follow the battle tab.
class ISundryPages {
 public:
  virtual ~ISundryPages() = default;
  virtual void EnterBattlePage() = 0;
};

// "ShopManager".
class IShopPages {
 public:
  virtual ~IShopPages() = default;
  virtual void UpdateShopPageUI() = 0;
};

// "EquipmentManager": the equipment and vehicle tabs.
class IEquipmentPages {
 public:
  virtual ~IEquipmentPages() = default;
  virtual void EnterEquipPage() = 0;
  virtual void UpdateVehiclePage() = 0;
};

// "NoviceGuideManager": the tutorial's hooks after each tab opens; each tests its own stage.
class INoviceTabHooks {
 public:
  virtual ~INoviceTabHooks() = default;
  virtual void EnterBattlePageOver() = 0;
  virtual void EnterChallengePageOver() = 0;
  virtual void EnterShopPageOver() = 0;
  virtual void EnterEquipPageOver() = 0;
  virtual void EnterEquipPageOver2() = 0;
  virtual void EnterVehiclePageOver() = 0;
};

// A tab page or the battle HUD page: closing it closes the popups it opened.
class ISonPages {
 public:
  virtual ~ISonPages() = default;
  virtual void CloseAllSonPage() = 0;
};

// A page with a list: back to its first entry, and the list itself (the shop's ends in the coin
// shop).
class IListPage {
 public:
  virtual ~IListPage() = default;
  virtual void ResetScrollPos() = 0;
  virtual Ember::ScrollRect* ListScrollView() = 0;
};

// The item card of the reward fly-in: shows the item's kind, picture and rarity colour.
class IShowItemCard {
 public:
  virtual ~IShowItemCard() = default;
  virtual void ShowItem(ShopItemType type, const std::string& profile, Ember::Color slotColor) = 0;
};

}  // namespace Vesmark
