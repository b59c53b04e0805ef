/*
 * Builds the mixer's group tree, from a fixed list or from a JSON document, and answers name, path
 * and gain queries on it. Groups sit in one flat vector and point to their parent by index. Both
 * builders add a parent before its children, and EffectiveGains depends on that order. Parsing
 * stops at the first problem: the message goes into the error string and the half-built tree is
 * dropped.
 */
#include "engine/audio/AudioMixerGroups.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/content/FieldCodec.h"

namespace Ember {

namespace {
// Deeper trees are a mistake in the file (or a cycle of copy-paste), not a design.
constexpr int kMaxDepth = 16;
}  // namespace

AudioMixerGroups AudioMixerGroups::Default() {
  AudioMixerGroups g;
  g.Add("Master", -1, 0, "");
  g.Add("Music", 0, 0, "Music Volume");
  g.Add("Overlay Music", 0, 0, "Overlay Music Volume");
  g.Add("SFX", 0, 0, "Sound FX Volume");
  g.Add("UI", 0, 0, "UI Volume");
  g.Add("Env", 0, 0, "Env Volume");
  return g;
}

// The returned index is what children pass as their parent. In Default the first call yields 0,
// hence the 0 given to the other groups.
int AudioMixerGroups::Add(std::string name, int parent, float volumeDb, std::string parameter) {
  groups_.push_back({std::move(name), parent, volumeDb, std::move(parameter)});
  return Count() - 1;
}

std::optional<AudioMixerGroups> AudioMixerGroups::Parse(const nlohmann::json& doc, std::string& error) {
  if (!doc.is_object()) {
    error = fmt::format("expected an object with \"master\", got {}", DescribeJson(doc));
    return std::nullopt;
  }
  // Runs before the check for a missing root, so a misspelt "mastr" is reported by its own name.
  for (const auto& [key, value] : doc.items())
    if (key != "master") {
      error = fmt::format("unknown key \"{}\" (expected \"master\")", key);
      return std::nullopt;
    }
  if (!doc.contains("master")) {
    error = "missing \"master\" group";
    return std::nullopt;
  }
  AudioMixerGroups g;
  if (!g.ParseGroup(doc["master"], -1, "", 0, error)) return std::nullopt;
  return g;
}

bool AudioMixerGroups::ParseGroup(const nlohmann::json& j, int parent, std::string_view parentPath, int depth,
                                  std::string& error) {
  const std::string where =
      parentPath.empty() ? std::string("the master group") : fmt::format("a group under \"{}\"", parentPath);
  if (!j.is_object()) {
    error = fmt::format("{}: expected an object, got {}", where, DescribeJson(j));
    return false;
  }
  // The root has depth 0, so sixteen levels pass (0 to 15) and a seventeenth is refused. This also
  // bounds the recursion.
  if (depth >= kMaxDepth) {
    error = fmt::format("{}: groups nest deeper than {}", where, kMaxDepth);
    return false;
  }
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = fmt::format("{} field \"name\": expected a non-empty string, got {}", where,
                        name == j.end() ? std::string("nothing") : DescribeJson(*name));
    return false;
  }
  const std::string groupName = name->get<std::string>();
  const std::string path = parentPath.empty() ? groupName : fmt::format("{}/{}", parentPath, groupName);
  // Names must be unique across the whole tree, not just among siblings, because Find takes a bare
  // name: "Hits" under both SFX and UI would be ambiguous.
  if (Find(groupName) >= 0) {
    error = fmt::format("group \"{}\": the name \"{}\" is used twice", path, groupName);
    return false;
  }
  auto fail = [&](std::string_view field, std::string_view expected, const nlohmann::json& got) {
    error = fmt::format("group \"{}\" field \"{}\": expected {}, got {}", path, field, expected, DescribeJson(got));
    return false;
  };

  float volume = 0;
  std::string parameter;
  // Only remembered during the loop, since children need this group's index and that exists after
  // Add. The JSON library iterates keys in sorted order, so "children" arrives before "parameter"
  // and "volume".
  const nlohmann::json* children = nullptr;
  for (const auto& [key, value] : j.items()) {
    if (key == "name") continue;
    if (key == "volume") {
      // The type test must come first, because get<double> throws on a string. The range is
      // checked before narrowing to float.
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < kSilentDb ||
          value.get<double>() > kMaxDb)
        return fail(key, fmt::format("a number of decibels from {} to {}", kSilentDb, kMaxDb), value);
      volume = value.get<float>();
    } else if (key == "parameter") {
      if (!value.is_string() || value.get<std::string>().empty()) return fail(key, "a non-empty string", value);
      parameter = value.get<std::string>();
      // This group is not in the list yet, so it can't clash with itself.
      if (FindParameter(parameter) >= 0) return fail(key, "a parameter name no other group exposes", value);
    } else if (key == "children") {
      if (!value.is_array()) return fail(key, "a list of groups", value);
      children = &value;
    } else {
      error = fmt::format("group \"{}\": unknown field \"{}\" (expected name, volume, parameter, children)", path, key);
      return false;
    }
  }
  // Adding before recursing gives depth-first order: Master 0, SFX 1, a child of SFX 2, then the
  // next sibling of SFX 3.
  const int index = Add(groupName, parent, volume, std::move(parameter));
  if (children)
    for (const auto& child : *children)
      if (!ParseGroup(child, index, path, depth + 1, error)) return false;
  return true;
}

int AudioMixerGroups::Find(std::string_view name) const {
  for (int i = 0; i < Count(); ++i)
    if (groups_[static_cast<std::size_t>(i)].name == name) return i;
  return -1;
}

int AudioMixerGroups::FindParameter(std::string_view parameter) const {
  // Groups that expose nothing store an empty parameter, so an empty query would otherwise match
  // the first of them, such as Master in Default.
  if (parameter.empty()) return -1;
  for (int i = 0; i < Count(); ++i)
    if (groups_[static_cast<std::size_t>(i)].parameter == parameter) return i;
  return -1;
}

std::vector<std::string> AudioMixerGroups::Parameters() const {
  std::vector<std::string> out;
  for (const auto& g : groups_)
    if (!g.parameter.empty()) out.push_back(g.parameter);
  return out;
}

std::string AudioMixerGroups::PathOf(int index) const {
  std::string path = At(index).name;
  // Climbs to the root, prepending as it goes: "Weapons", "SFX/Weapons", "Master/SFX/Weapons". The
  // index must be valid; a -1 from Find must be handled by the caller.
  for (int p = At(index).parent; p >= 0; p = At(p).parent) path = At(p).name + "/" + path;
  return path;
}

void AudioMixerGroups::EffectiveGains(std::vector<float>& out) const {
  out.resize(groups_.size());
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const float own = DbToGain(groups_[i].volumeDb);
    const int parent = groups_[i].parent;
    // The parent's entry already includes its own ancestors, so one multiplication is enough: own
    // gains of 0.5, 0.5 and 1 down a branch give 0.5, 0.25 and 0.25.
    out[i] = parent < 0 ? own : own * out[static_cast<std::size_t>(parent)];
  }
}

}  // namespace Ember
