#pragma once
// A row of rarity stars: the row's first totalStarCount children are the stars (missing ones are
// made from starImgPrefab, extra children removed), and StarCount shows the first count of them.
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Vesmark {

class UIArmamentStars : public Ember::Component {
  EMBER_COMPONENT(UIArmamentStars)
 public:
  static void Fields(Ember::FieldList<UIArmamentStars>& f);

  int totalStarCount = 5;
  std::string starImgPrefab;  // template of one star
  std::vector<Ember::Ref<Ember::GameObject>> starArray;

  // Builds the row; runs when the widget is made, and again when a card reuses it.
  void InitStar();
  int StarCount() const { return starCount; }
  // Hides every star, then shows the first `count` (all of them when count is larger).
  void StarCount(int count);

  void Awake() override { InitStar(); }

 private:
  int starCount = 0;
};

}  // namespace Vesmark
