#pragma once
// The configuration half of the data service: the object made from the resource
// "SYS Data Manager", kept across scene loads, whose fields name the four assets. The assets are
// read once, when the object wakes, and serve the whole run.
//
// The component that resource carries is DataManager (game/core/save/), which is this service
// plus the live saved state. Configuration code, below the save, reaches the assets through this
// class; everything above reaches them through DataManager, which inherits these accessors. Both
// find the same object: the service is made once, on the first use from either side.
#include <string>

#include "engine/object/Component.h"
#include "game/core/config/ConfigAssets.h"
#include "game/foundation/base/ResourceService.h"

namespace Vesmark {

class ConfigService : public Ember::Component {
 public:
  // What the resource service names when the template lacks the component.
  static constexpr const char* kTypeName = "DataManager";

  // Asset names: content/config/<name>.json.
  std::string prefabCategory;
  std::string factionCategory;
  std::string globalData;
  std::string qualityData;

  // The live service, made from its resource on first use; none when it cannot be made.
  static ConfigService* Instance() { return instance.Instance(); }

  // The assets of Instance(). Without a service (no resource, no engine) they are the defaults
  // of new assets, with one error line, so a caller never holds a dangling reference.
  static Vesmark::PrefabCategory& PrefabCategory();
  static Vesmark::FactionCategory& FactionCategory();
  static Vesmark::GlobalData& GlobalData();
  static Vesmark::QualityData& QualityData();

  // Whether the live service read each of its four documents. False when there is no service or
  // a document was missing or unreadable, so that asset is a new one's defaults: nothing that
  // decides about the player's save may go on from it.
  static bool AssetsRead();

  const ConfigAssets& Assets() const { return assets_; }
  ConfigAssets& Assets() { return assets_; }

  void Awake() override;

  static inline ResourceService<ConfigService> instance{"Data Manager", ServiceLifetime::KeptAcrossLoads};

 private:
  static ConfigAssets& Served();

  ConfigAssets assets_;
  bool documentsRead_ = false;
};

}  // namespace Vesmark
