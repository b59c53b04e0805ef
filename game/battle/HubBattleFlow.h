#pragma once
// The level flow's steps around a battle, as the battle calls them: a component beside the hub on
// the "GameManager" object, where the battle looks for IBattleFlow. The hub sits below the battle
// and does not know its interface, so the battle adapts to it: each call goes to the same step of
// the GameManager on this object. Tests put their own recorder there instead.
#include "engine/object/Component.h"
#include "game/battle/BattleViews.h"

namespace Vesmark {

class HubBattleFlow : public Ember::Component, public IBattleFlow {
  EMBER_COMPONENT(HubBattleFlow)
 public:
  void EnterGameSceneSetting() override;
  void LevelSuccess() override;
  void LevelFail() override;
};

}  // namespace Vesmark
