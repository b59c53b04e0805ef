#pragma once
// The mixer's groups: a tree under one root ("Master"), each group with its own volume in dB and
// optionally a parameter name that exposes that volume to game code ("Music Volume"). A source
// routed to a group is heard at its volume times the gain of its group and of every group above.
//
// content/audio/Mixer.json describes the tree:
//
//   {"master": {"name": "Master", "volume": 0, "children": [
//       {"name": "Music", "parameter": "Music Volume"},
//       {"name": "SFX", "parameter": "Sound FX Volume", "volume": -3, "children": [...]}]}}
//
// Keys of a group: "name" (required, unique, non-empty), "volume" (dB, default 0, -80..20),
// "parameter" (unique, optional), "children" (a list of groups). Any other key is an error.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ember {

struct AudioMixerGroup {
  std::string name;
  int parent = -1;        // index of the parent group; -1 for the root
  float volumeDb = 0;     // the group's own volume
  std::string parameter;  // the exposed parameter that sets volumeDb; empty when not exposed
};

class AudioMixerGroups {
 public:
  // Master with Music, Overlay Music, SFX, UI and Env below it, each exposing its volume. The
  // same tree content/audio/Mixer.json ships with.
  static AudioMixerGroups Default();
  // The tree a document describes, or none with `error` naming the group path, the field and the
  // value ("group \"Master/Music\" field \"volume\": expected a number, got \"loud\"").
  static std::optional<AudioMixerGroups> Parse(const nlohmann::json& doc, std::string& error);

  int Count() const { return static_cast<int>(groups_.size()); }
  const AudioMixerGroup& At(int index) const { return groups_[static_cast<std::size_t>(index)]; }
  AudioMixerGroup& At(int index) { return groups_[static_cast<std::size_t>(index)]; }
  // Index of a group by name; -1 when there is none. The root is index 0.
  int Find(std::string_view name) const;
  // Index of the group exposing a parameter; -1 when none does.
  int FindParameter(std::string_view parameter) const;
  // Names of the exposed parameters in tree order.
  std::vector<std::string> Parameters() const;
  // "Master/SFX/Weapons".
  std::string PathOf(int index) const;
  // Linear gain of each group times those of its ancestors; parents come before children, so one
  // pass over the list fills it.
  void EffectiveGains(std::vector<float>& out) const;

 private:
  int Add(std::string name, int parent, float volumeDb, std::string parameter);
  bool ParseGroup(const nlohmann::json& j, int parent, std::string_view parentPath, int depth, std::string& error);

  std::vector<AudioMixerGroup> groups_;
};

}  // namespace Ember
