#pragma once
// The reward fly-in: every currency reward reaches the player as icons that pop up, fly to a
// counter and credit their share of the amount as each arrives (through the currency facade, so
// each arrival is saved at once and the counters follow). Items are granted by the caller; the
// panel only shows a card that flies to the armament tab.
//
// A reward that was claimed is never lost: an icon whose flight ends early (its tweens killed,
// the icon destroyed, the panel destroyed by a quit) credits its share at that moment, and no
// share is credited twice. The tweens follow the game's time scale.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/core/config/ConfigEnums.h"

namespace Ember {
class GameObject;
}

namespace Vesmark {

class UIGetItemPanel : public Ember::Component {
  EMBER_COMPONENT(UIGetItemPanel)
 public:
  static void Fields(Ember::FieldList<UIGetItemPanel>& f);

  Ember::Ref<Ember::GameObject> showItemPage;      // the layer the icons are made under
  Ember::Ref<Ember::GameObject> currencySpawnPos;  // centre of the currency icons' pop-up square
  Ember::Ref<Ember::GameObject> getItemSpawnPos;   // centre for item cards
  Ember::Ref<Ember::GameObject> armSavePos;        // where item cards fly: the armament tab
  std::string goldCoinUIPrefab;                    // icon templates, from the pool service
  std::string developUIPrefab;
  std::string showItemUIPrefab;  // the item card
  float itemEnlargeDuration = 0.3f;
  float moveDuration = 0.75f;
  int coinSpawnCount = 10;
  int developSpawnCount = 5;
  float coinSideLength = 100;  // half-width of the random pop-up square, canvas units
  float itemSideLength = 100;

  // The shares the icons of a reward carry, in order: n icons of count / n and, when it is above
  // 0, one more of count mod n. Empty for a count of 0 or less.
  static std::vector<int> SplitCurrency(CurrencyType type, int count, int coinSpawnCount, int developSpawnCount);

  // Shows and credits `count` units; the icons fly to the world position `savePos`.
  void GetCurrencyAnim(CurrencyType type, int count, Ember::Vec3 savePos);
  // Shows a card of the item (already granted by the caller); weapons, equipment and fragments
  // fly to the armament tab, other kinds stay where they grew.
  void GetItemAnim(ShopItemType type, const std::string& profile, Ember::Color slotColor);
  // spawnPos moved on x and y by random amounts from -side to side, both ends included.
  Ember::Vec3 GetRandomSpawnPos(Ember::Vec3 spawnPos, float side);
  // Destroys the children of showItemPage (no caller in the game).
  void ClearCurrencyGO();

  void OnDestroy() override;

 private:
  struct Flight {
    int id = 0;
    CurrencyType type = CurrencyType::金币;
    int share = 0;
    bool credited = false;
    Ember::Ref<Ember::GameObject> icon;
  };

  void FlyIcon(CurrencyType type, int share, Ember::Vec3 savePos);
  // Credits the flight's share unless it was; returns the icon to the pool on arrival.
  void Arrive(int flightId, bool returnIcon);
  void Credit(Flight& flight);

  std::vector<Flight> flights_;
  int nextFlightId_ = 1;
};

}  // namespace Vesmark
