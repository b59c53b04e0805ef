#pragma once
// The publisher's account values with the ad-mediation and store services, and the fixed values
// of a video request. They are content (settings/platform.json), never literals in code, so a
// store build swaps them without touching the game.
#include <array>
#include <string>

#include "game/foundation/sdk/BaseSDK.h"

namespace Ember {
class Resources;
}

namespace Vesmark {

struct SDKSettings {
  static constexpr const char* kFile = "settings/platform.json";

  std::string adAppId;
  std::string appName;
  std::array<std::string, BaseSDK::kPlacementCount> slotIds;  // by Placement
  std::string storeGameId;
  std::string requestUserId;
  std::string requestScenarioId;
  // The ad networks' keys in a request's custom data; each holds the same small object.
  std::array<std::string, 2> customDataNetworks;
  std::string customDataObject = "{}";  // JSON text

  // Reads the file; a missing file or field logs the file and field and keeps an empty value
  // (a service given an empty id simply does not answer with a video).
  static SDKSettings Load(Ember::Resources& resources);
  // The custom-data JSON text of a request.
  std::string CustomData() const;
};

// The name content uses for a placement ("CoinX3").
const char* PlacementName(BaseSDK::Placement placement);

}  // namespace Vesmark
