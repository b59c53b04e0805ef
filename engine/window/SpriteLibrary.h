#pragma once
// Sprites for UI images: content/sprites/<name>.png, read once per name and kept as textures.
// A missing, unreadable or badly named sprite logs one line naming the file, who asked and the
// name; the image is then drawn as its plain colour. Names are file stems: one that would leave
// the folder ("..", a path separator) is refused the same way. Internal to the window module.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/window/GlResources.h"

namespace Ember {

class GameObject;

class SpriteLibrary {
 public:
  static constexpr const char* kFolder = "sprites";

  explicit SpriteLibrary(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

  // The sprite's texture, loaded on first use; null when it does not load. `requester` is the
  // object whose image asked, for the log line.
  const GlTexture* Get(std::string_view name, const GameObject* requester = nullptr);
  // Its pixel size (for native sizes and preserved aspect), loading it if needed.
  std::optional<Vec2> Size(std::string_view name);

 private:
  std::filesystem::path contentDir_;
  std::map<std::string, std::unique_ptr<GlTexture>, std::less<>> textures_;  // null: failed
};

}  // namespace Ember
