#pragma once
// The platform settings file (settings/platform.json), read in this one place: the publisher's
// account values with the ad-mediation and store services, the fixed values of a video request,
// and how the local services answer. They are content, never literals in code, so a store build
// swaps them without touching the game. An engine reads the file once (Of) and every user of it
// (the SDK, the app configuring the services) takes its values from there.
#include <array>
#include <string>

#include "game/foundation/sdk/BaseSDK.h"

namespace Ember {
class Engine;
class Resources;
}  // namespace Ember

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
  // How the local services answer (`localServices`), as AdBehaviour and LoginBehaviour texts,
  // before the command line overrides them; "ok" where the file says nothing.
  std::string localAds = "ok";
  std::string localLogin = "ok";

  // Reads the file; a missing file or account field logs the file and field and keeps an empty
  // value (a service given an empty id simply does not answer with a video). A `localServices`
  // field that is not a text logs and keeps "ok"; a missing one is silent.
  static SDKSettings Load(Ember::Resources& resources);
  // The engine's settings: read from its content on first use and kept while it runs, so the
  // file's problems are logged once.
  static const SDKSettings& Of(Ember::Engine& engine);
  // The custom-data JSON text of a request.
  std::string CustomData() const;
};

// The name content uses for a placement ("CoinX3").
const char* PlacementName(BaseSDK::Placement placement);

}  // namespace Vesmark
