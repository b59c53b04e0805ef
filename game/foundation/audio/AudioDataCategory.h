#pragma once
// A named set of sound assets, for playing sounds by name (AudioManager::Play("Click")). The
// category named "Sounds" is the document content/audio/categories/Sounds.json:
//
//   {"audioDataList": ["ui_click", "ui_back"], "audioDataDictionary": {"Click": "ui_click"}}
//
// Both keys are optional and name assets of content/audio/data/. A name that does not resolve is
// logged (naming the file, the field and the value) and left out.
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Vesmark {

class AudioData;

class AudioDataCategory {
 public:
  std::vector<std::shared_ptr<const AudioData>> audioDataList;
  std::map<std::string, std::shared_ptr<const AudioData>, std::less<>> audioDataDictionary;
  bool isAudioClipsLoaded = false;

  // The category of that name from the running engine's content, or none (logged) when its file
  // is missing or not JSON. Read once per engine.
  static std::shared_ptr<const AudioDataCategory> Find(std::string_view name);
  static std::shared_ptr<AudioDataCategory> FromJson(const nlohmann::json& doc, std::string_view file);
  static std::string PathOf(std::string_view name);  // "audio/categories/<name>.json"

  // None when missing.
  std::shared_ptr<const AudioData> Get(std::string_view name) const;
  std::shared_ptr<const AudioData> Get(int index) const;
};

}  // namespace Vesmark
