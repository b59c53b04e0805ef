/*
 * Resolves sprite names to GL textures, with the map as both cache and record of failures. Get
 * answers from the map if it can; otherwise it checks the name, decodes the PNG, uploads it and
 * stores the outcome. Size goes through Get, so asking for a size may itself read the file.
 */
#include "engine/window/SpriteLibrary.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/window/PixelImage.h"

namespace Ember {

const GlTexture* SpriteLibrary::Get(std::string_view name, const GameObject* requester) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
  const std::filesystem::path file = contentDir_ / kFolder / (std::string(name) + ".png");
  const std::string who = requester ? fmt::format("\"{}\" Image field \"sprite\": ", requester->Path()) : std::string();
  std::unique_ptr<GlTexture> texture;
  if (!IsPlainAssetName(name)) {
    Log::Errorf("{}sprite \"{}\" is not a file name in {}; drawn as a plain colour", who, name,
                (contentDir_ / kFolder).string());
  } else {
    std::string error;
    if (auto image = ReadPng(file, error)) {
      texture = std::make_unique<GlTexture>();
      texture->Create(image->width, image->height, image->rgba.data(), true);
    } else {
      Log::Errorf("{}sprite \"{}\": {}: {}; drawn as a plain colour", who, name, file.string(), error);
    }
  }
  // A failure is stored too, as a null pointer, so later calls for that name return at the lookup
  // above without touching the disk or logging again.
  return textures_.emplace(std::string(name), std::move(texture)).first->second.get();
}

std::optional<Vec2> SpriteLibrary::Size(std::string_view name) {
  const GlTexture* texture = Get(name);
  if (!texture) return std::nullopt;
  return Vec2{static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
}

}  // namespace Ember
