#include "game/foundation/sdk/SDKSettings.h"

#include <nlohmann/json.hpp>

#include "engine/content/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace Vesmark {

namespace {

const nlohmann::json* Find(const nlohmann::json& doc, std::initializer_list<const char*> path) {
  const nlohmann::json* at = &doc;
  for (const char* key : path) {
    if (!at->is_object() || !at->contains(key)) return nullptr;
    at = &(*at)[key];
  }
  return at;
}

std::string FieldPath(std::initializer_list<const char*> path) {
  std::string text;
  for (const char* key : path) {
    if (!text.empty()) text += '.';
    text += key;
  }
  return text;
}

void ReadText(const nlohmann::json& doc, std::initializer_list<const char*> path, std::string& out) {
  const nlohmann::json* value = Find(doc, path);
  if (!value) {
    Ember::Log::Errorf("{}: {} is missing; left empty", SDKSettings::kFile, FieldPath(path));
    return;
  }
  Ember::FieldReader reader;
  if (!Ember::FieldCodec<std::string>::Read(*value, out, reader))
    Ember::Log::Errorf("{}: {}: {}; left empty", SDKSettings::kFile, FieldPath(path), reader.Error());
}

}  // namespace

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
  if (!doc) return s;
  ReadText(*doc, {"adMediation", "appId"}, s.adAppId);
  ReadText(*doc, {"adMediation", "appName"}, s.appName);
  for (int i = 0; i < BaseSDK::kPlacementCount; ++i)
    ReadText(*doc, {"adMediation", "slots", PlacementName(static_cast<BaseSDK::Placement>(i))}, s.slotIds[i]);
  ReadText(*doc, {"storeLogin", "gameId"}, s.storeGameId);
  ReadText(*doc, {"adMediation", "request", "userId"}, s.requestUserId);
  ReadText(*doc, {"adMediation", "request", "scenarioId"}, s.requestScenarioId);

  const nlohmann::json* networks = Find(*doc, {"adMediation", "request", "customDataNetworks"});
  if (networks && networks->is_array() && networks->size() == s.customDataNetworks.size() &&
      (*networks)[0].is_string() && (*networks)[1].is_string()) {
    for (std::size_t i = 0; i < s.customDataNetworks.size(); ++i) s.customDataNetworks[i] = (*networks)[i];
  } else {
    Ember::Log::Errorf("{}: adMediation.request.customDataNetworks = {}: expected two texts; no custom data keys",
                       kFile, networks ? Ember::DescribeJson(*networks) : std::string("(missing)"));
  }
  const nlohmann::json* object = Find(*doc, {"adMediation", "request", "customData"});
  if (object && object->is_object()) {
    s.customDataObject = object->dump();
  } else {
    Ember::Log::Errorf("{}: adMediation.request.customData = {}: expected an object; using {{}}", kFile,
                       object ? Ember::DescribeJson(*object) : std::string("(missing)"));
  }
  return s;
}

std::string SDKSettings::CustomData() const {
  nlohmann::json data = nlohmann::json::object();
  nlohmann::json object = nlohmann::json::parse(customDataObject, nullptr, false);
  if (object.is_discarded()) object = nlohmann::json::object();
  for (const std::string& network : customDataNetworks)
    if (!network.empty()) data[network] = object;
  return data.dump();
}

}  // namespace Vesmark
