/*
 * Connects the static getters and setters to the one live player state. The switch setters stop at
 * memory, while a currency setter goes on to the save file and then to the subscribers.
 */
#include "game/core/save/PlayerManager.h"

#include "game/core/save/PlayerData.h"
#include "game/core/save/SaveManager.h"

namespace Vesmark {

namespace {

// What the hub's currency save does: both currencies of the live state, in one replacement.
void WriteCurrencies() {
  // Both values are read back from the live state, so a setter must store its new value before
  // calling this, or the old one would be written.
  const PlayerData& data = LivePlayerData();
  SaveManager::SaveCurrency(data.goldCoin, data.developPoint);
}

}  // namespace

int PlayerManager::GetCoin() { return LivePlayerData().goldCoin; }

void PlayerManager::SetCoin(int value) {
  LivePlayerData().goldCoin = value;
  WriteCurrencies();
  // Published last, so a subscriber that calls GetCoin already sees the new value.
  coinSubject.OnNext(value);
}

int PlayerManager::GetDevelopPoint() { return LivePlayerData().developPoint; }

void PlayerManager::SetDevelopPoint(int value) {
  LivePlayerData().developPoint = value;
  WriteCurrencies();
  developPointSubject.OnNext(value);
}

bool PlayerManager::GetHasSound() { return LivePlayerData().enableSound; }
void PlayerManager::SetHasSound(bool value) { LivePlayerData().enableSound = value; }
bool PlayerManager::GetHasHaptic() { return LivePlayerData().enableHaptic; }
void PlayerManager::SetHasHaptic(bool value) { LivePlayerData().enableHaptic = value; }
bool PlayerManager::GetEnabledGreenScreen() { return LivePlayerData().enabledGreenScreen; }
void PlayerManager::SetEnabledGreenScreen(bool value) { LivePlayerData().enabledGreenScreen = value; }

}  // namespace Vesmark
