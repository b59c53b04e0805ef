/*
 * Loads materials by name from JSON files and keeps each result for later requests. Get answers
 * from the cache or calls Load, which checks the name, the file and the document in turn, then
 * reads the fields. A failure at any of those checks yields a copy of the default material, and a
 * bad field costs only a warning, so callers of Get need no error path.
 */
#include "engine/render/Material.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/content/FieldCodec.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace Ember {

MaterialLibrary::MaterialLibrary(Engine& engine) : engine_(engine), default_(std::make_unique<Material>()) {
  default_->name = "Default";
  default_->isDefault = true;
}

const Material& MaterialLibrary::Get(std::string_view name, std::string_view requester) {
  if (name.empty()) return *default_;
  auto it = cache_.find(name);
  // Fallbacks are cached too, so a missing material warns once, naming only its first requester,
  // and a file added later is not picked up under that name.
  if (it == cache_.end()) it = cache_.emplace(std::string(name), Load(name, requester)).first;
  return *it->second;
}

std::unique_ptr<Material> MaterialLibrary::Load(std::string_view name, std::string_view requester) {
  auto fallback = [&] {
    // The copy carries the requested name but keeps isDefault set.
    auto m = std::make_unique<Material>(*default_);
    m->name = std::string(name);
    return m;
  };
  const std::string askedBy = requester.empty() ? std::string() : fmt::format(" (asked for by {})", requester);
  Resources& resources = engine_.GetResources();
  // Checked before the name becomes part of a path.
  if (!IsPlainAssetName(name)) {
    Log::Warningf("{}/{}: material name \"{}\"{} is not a file name in the folder; using the default material",
                  resources.ContentDir().string(), kFolder, name, askedBy);
    return fallback();
  }
  const std::string relative = fmt::format("{}/{}.json", kFolder, name);
  const std::filesystem::path file = resources.ContentDir() / relative;
  std::error_code ec;
  // The error code overload reports a failed file query as false instead of throwing.
  if (resources.ContentDir().empty() || !std::filesystem::is_regular_file(file, ec)) {
    Log::Warningf("{}: material \"{}\"{} not found; using the default material", file.string(), name, askedBy);
    return fallback();
  }
  std::shared_ptr<const nlohmann::json> doc = resources.LoadJson(relative);
  if (!doc) {
    // LoadJson has logged why the file does not read; this line says what it costs.
    Log::Warningf("{}: material \"{}\"{} does not read; using the default material", file.string(), name, askedBy);
    return fallback();
  }
  if (!doc->is_object()) {
    Log::Warningf("{}: expected an object of material fields, got {}; using the default material", file.string(),
                  DescribeJson(*doc));
    return fallback();
  }

  auto m = std::make_unique<Material>();
  m->name = std::string(name);
  auto bad = [&](const std::string& key, const std::string& why) {
    Log::Warningf("{}: field \"{}\": {}; keeping the default", file.string(), key, why);
  };
  // Held back until all fields are read, so that the result does not depend on whether color,
  // which may set its own alpha, comes before or after them.
  std::optional<float> alpha;
  std::optional<bool> transparent;
  for (const auto& [key, value] : doc->items()) {
    FieldReader reader;
    if (key == "color") {
      if (!FieldCodec<Color>::Read(value, m->color, reader)) bad(key, reader.Error());
    } else if (key == "emission") {
      if (!FieldCodec<Color>::Read(value, m->emission, reader)) bad(key, reader.Error());
    } else if (key == "alpha") {
      if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1)
        alpha = value.get<float>();
      else
        bad(key, fmt::format("expected a number from 0 to 1, got {}", DescribeJson(value)));
    } else if (key == "transparent") {
      if (value.is_boolean())
        transparent = value.get<bool>();
      else
        bad(key, fmt::format("expected true or false, got {}", DescribeJson(value)));
    } else {
      Log::Warningf("{}: unknown field \"{}\" (known: color, alpha, transparent, emission); ignored", file.string(),
                    key);
    }
  }
  if (alpha) m->color.a = *alpha;
  // An explicit flag wins; otherwise alpha decides: 0.5 makes the material transparent, 1 leaves
  // it opaque.
  m->transparent = transparent ? *transparent : m->color.a < 1;
  return m;
}

}  // namespace Ember
