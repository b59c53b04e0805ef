/*
 * Finds the battle's neighbours afresh on each call and keeps no pointer: the HUD page through the
 * UI root, the flow and the guide through the GameManager hub. A missing link gives null, which
 * callers must test.
 */
#include "game/battle/BattleViews.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

IGameHud* FindGamePage(Ember::Engine& engine) {
  Ember::GameObject* root = engine.Find(kBattleUIRootName);
  return root ? root->GetComponentInChildren<IGameHud>(true) : nullptr;
}

IBattleFlow* FindBattleFlow() {
  GameManager* hub = GameManager::Instance();
  return hub ? hub->GetGameObject().GetComponent<IBattleFlow>() : nullptr;
}

IBattleGuide* FindBattleGuide() {
  GameManager* hub = GameManager::Instance();
  Ember::GameObject* guide = hub ? hub->GetGameObject().Find(kBattleGuideName) : nullptr;
  return guide ? guide->GetComponent<IBattleGuide>() : nullptr;
}

}  // namespace Vesmark
