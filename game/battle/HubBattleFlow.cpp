/*
 * Passes each battle step to the GameManager found on the same object at the moment of the call;
 * when there is none, the step does nothing.
 */
#include "game/battle/HubBattleFlow.h"

#include "engine/object/GameObject.h"
#include "game/core/hub/GameManager.h"

namespace Vesmark {

void HubBattleFlow::EnterGameSceneSetting() {
  if (GameManager* hub = GetGameObject().GetComponent<GameManager>()) hub->EnterGameSceneSetting();
}

void HubBattleFlow::LevelSuccess() {
  if (GameManager* hub = GetGameObject().GetComponent<GameManager>()) hub->LevelSuccess();
}

void HubBattleFlow::LevelFail() {
  if (GameManager* hub = GetGameObject().GetComponent<GameManager>()) hub->LevelFail();
}

}  // namespace Vesmark
