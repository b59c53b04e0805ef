/*
 * Turns the platform settings file into an SDKSettings value and builds the custom-data text for
 * video requests. Load walks the JSON by key paths; each field is read on its own, so one bad
 * field is logged and keeps its default while the rest still load. Of keeps the loaded result in
 * an engine module, and CustomData later combines the network keys with the object text that Load
 * stored.
 */
#include "game/foundation/sdk/SDKSettings.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

namespace {

// The result points into doc and is valid only while doc lives and is unchanged. A missing key, or
// a step through something that is not an object, gives null.
const nlohmann::json* Find(const nlohmann::json& doc, std::initializer_list<const char*> path) {
  const nlohmann::json* at = &doc;
  for (const char* key : path) {
    // The contains check must come first: indexing a const JSON object with a key it lacks is
    // undefined behaviour, not an error that can be caught.
    if (!at->is_object() || !at->contains(key)) return nullptr;
    at = &(*at)[key];
  }
  return at;
}

// Joins the keys with dots for log messages, so {"adMediation", "appId"} becomes
// "adMediation.appId".
std::string FieldPath(std::initializer_list<const char*> path) {
  std::string text;
  for (const char* key : path) {
    if (!text.empty()) text += '.';
    text += key;
  }
  return text;
}

// The text at `path`, or why not, naming the path.
Ember::Result<std::string> ReadText(const nlohmann::json& doc, std::initializer_list<const char*> path) {
  const nlohmann::json* value = Find(doc, path);
  if (!value) return Ember::Error{fmt::format("{} is missing", FieldPath(path))};
  Ember::FieldReader reader;
  std::string text;
  if (!Ember::FieldCodec<std::string>::Read(*value, text, reader)) {
    return Ember::Error{fmt::format("{}: {}", FieldPath(path), reader.Error())};
  }
  return text;
}

// An account value: a problem logs and leaves it empty.
void ReadAccountText(const nlohmann::json& doc, std::initializer_list<const char*> path, std::string& out) {
  Ember::Result<std::string> text = ReadText(doc, path);
  if (text) {
    out = std::move(text).value();
  } else {
    // Nothing is assigned on failure; the field ends up empty because Load starts from a fresh
    // SDKSettings.
    Ember::Log::Errorf("{}: {}; left empty", SDKSettings::kFile, text.error());
  }
}

// How a local service answers: absent keeps the default quietly (the command line may set it),
// anything but a text logs and keeps it.
void ReadServiceText(const nlohmann::json& doc, const char* field, std::string& out) {
  // Tells an absent field from a wrong one, which ReadText would both report as errors. With
  // {"ads": 5} under localServices the check passes, ReadText fails, and "ok" stays with a log
  // line.
  if (!Find(doc, {"localServices", field})) return;
  Ember::Result<std::string> text = ReadText(doc, {"localServices", field});
  if (text) {
    out = std::move(text).value();
  } else {
    Ember::Log::Errorf("{}: {}; using \"{}\"", SDKSettings::kFile, text.error(), out);
  }
}

// Lives as long as the engine, so a test's engine never sees another's settings.
class SettingsHolder : public Ember::EngineModule {
 public:
  explicit SettingsHolder(Ember::Engine& engine) : settings(SDKSettings::Load(engine.GetResources())) {}
  SDKSettings settings;
};

}  // namespace

// These names are also the keys under adMediation.slots in the settings file, so changing one here
// means changing the file with it.
const char* PlacementName(BaseSDK::Placement placement) {
  switch (placement) {
    case BaseSDK::Placement::CoinX3:
      return "CoinX3";
    case BaseSDK::Placement::Revive:
      return "Revive";
    case BaseSDK::Placement::GiftBag:
      return "GiftBag";
    case BaseSDK::Placement::BuyGold:
      return "BuyGold";
    case BaseSDK::Placement::DailyShop:
      return "DailyShop";
    case BaseSDK::Placement::OffshoreAccount:
      return "OffshoreAccount";
  }
  return "?";
}

SDKSettings SDKSettings::Load(Ember::Resources& resources) {
  SDKSettings s;
  auto doc = resources.LoadJson(kFile);  // logs a missing or malformed file itself
  // Without a document the defaults are returned, and none of the fields below is logged as
  // missing.
  if (!doc) return s;
  ReadServiceText(*doc, "ads", s.localAds);
  ReadServiceText(*doc, "login", s.localLogin);
  ReadAccountText(*doc, {"adMediation", "appId"}, s.adAppId);
  ReadAccountText(*doc, {"adMediation", "appName"}, s.appName);
  // The placement's number is the index into slotIds, the same index InitializeAdMediation uses to
  // pick each slot's id.
  for (int i = 0; i < BaseSDK::kPlacementCount; ++i)
    ReadAccountText(*doc, {"adMediation", "slots", PlacementName(static_cast<BaseSDK::Placement>(i))}, s.slotIds[i]);
  ReadAccountText(*doc, {"storeLogin", "gameId"}, s.storeGameId);
  ReadAccountText(*doc, {"adMediation", "request", "userId"}, s.requestUserId);
  ReadAccountText(*doc, {"adMediation", "request", "scenarioId"}, s.requestScenarioId);

  const nlohmann::json* networks = Find(*doc, {"adMediation", "request", "customDataNetworks"});
  // The order matters: the size is checked before elements 0 and 1 are touched, and both must be
  // strings before the loop converts them, since converting another type throws. One bad entry
  // rejects the pair, so the keys are never half filled.
  if (networks && networks->is_array() && networks->size() == s.customDataNetworks.size() &&
      (*networks)[0].is_string() && (*networks)[1].is_string()) {
    for (std::size_t i = 0; i < s.customDataNetworks.size(); ++i) s.customDataNetworks[i] = (*networks)[i];
  } else {
    Ember::Log::Errorf("{}: adMediation.request.customDataNetworks = {}: expected two texts; no custom data keys",
                       kFile, networks ? Ember::DescribeJson(*networks) : std::string("(missing)"));
  }
  const nlohmann::json* object = Find(*doc, {"adMediation", "request", "customData"});
  if (object && object->is_object()) {
    // Kept as text, which lets the header do without the JSON library; CustomData parses it again.
    s.customDataObject = object->dump();
  } else {
    Ember::Log::Errorf("{}: adMediation.request.customData = {}: expected an object; using {{}}", kFile,
                       object ? Ember::DescribeJson(*object) : std::string("(missing)"));
  }
  return s;
}

const SDKSettings& SDKSettings::Of(Ember::Engine& engine) { return engine.GetModule<SettingsHolder>().settings; }

// Puts the same object under each network key. With networks "a" and "b" and the object {"k":1},
// the result is {"a":{"k":1},"b":{"k":1}}. Empty keys are skipped, so default settings give "{}".
std::string SDKSettings::CustomData() const {
  nlohmann::json data = nlohmann::json::object();
  // The false argument turns off exceptions: text that does not parse gives a discarded value,
  // which the next line replaces with an empty object.
  nlohmann::json object = nlohmann::json::parse(customDataObject, nullptr, false);
  if (object.is_discarded()) object = nlohmann::json::object();
  for (const std::string& network : customDataNetworks)
    if (!network.empty()) data[network] = object;
  return data.dump();
}

}  // namespace Vesmark
