#pragma once
// The audio service: plays sound assets through pooled AudioUnits and sets the mixer's exposed
// volumes. Made on first use from the template "SYS Audio Manager" (with its children "Playing"
// and "Idle"), it belongs to the scene that was open then: after that scene is replaced the next
// use makes a new one, enabled and configured as the template says, while the mixer (an engine
// module) keeps the volumes last set. Every service that is created registers itself; the latest
// wins.
//
// Disabling the component is the sound switch: Play then gives none and takes no unit.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/audio/AudioUnit.h"
#include "game/foundation/base/ResourceService.h"

namespace Ember {
template <typename T>
class FieldList;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class AudioData;
class AudioDataCategory;

class AudioManager : public Ember::Component {
  EMBER_COMPONENT(AudioManager)

 public:
  struct PlayQueueInfo {
    static constexpr float AUDIO_RANGE_MAX = 40;
    static constexpr float AUDIO_RANGE_MAX_SQUARE = 1600;
    Ember::Vec2 pos;
    std::shared_ptr<const AudioData> audioData;
    float volume = 1;
  };

  static void Fields(Ember::FieldList<AudioManager>& f);

  // The registered service, made from "SYS Audio Manager" when there is none; none when it
  // cannot be made.
  static AudioManager* Instance();
  // The registered service without making one.
  static AudioManager* Registered();

  // Authored fields.
  std::string category;  // an AudioDataCategory's name, for Play(name)
  bool enablePooling = true;
  int poolSizeMin = 5;
  int poolSizeMax = 20;
  std::string audioUnitPrefab = "Audio Unit";  // template of one unit
  float playQueueGap = 0;
  int playQueueMaxLength = 0;

  // Last values set through the setters.
  float musicVolume = 1;
  float sfxVolume = 1;
  float envVolume = 1;

  // Plays a sound at a position with a volume factor; none when the asset is missing or has no
  // clip, the service is switched off, or no unit can be made.
  AudioUnitHandle Play(const std::shared_ptr<const AudioData>& audioData, Ember::Vec3 position, float volume);
  AudioUnitHandle Play(const std::shared_ptr<const AudioData>& audioData) { return Play(audioData, {}, 1); }
  AudioUnitHandle Play(const std::shared_ptr<const AudioData>& audioData, float volume) {
    return Play(audioData, {}, volume);
  }
  // The category's sound of that name; none when the name is missing.
  AudioUnitHandle Play(std::string_view name);

  // Plays later, one entry per playQueueGap seconds (scaled), at (x, y, 0). Refused while more
  // than playQueueMaxLength entries wait.
  void PlayQueued(Ember::Vec3 position, const std::shared_ptr<const AudioData>& audioData, float volume);
  std::size_t QueuedCount() const { return playQueue_.size(); }

  // Volumes 0..1 (above 1 counts as 1, below 0 as silence) written to the mixer as decibels:
  // music to "Music Volume" and "Overlay Music Volume" (-80..0), effects to "Sound FX Volume" and
  // "UI Volume" (-80..0), the environment to "Env Volume" (-70..0).
  void SetMusicVolume(float value);
  float MusicVolume() const { return musicVolume; }
  void SetSfxVolume(float value);
  float SfxVolume() const { return sfxVolume; }
  void SetEnvVolume(float value);
  float EnvVolume() const { return envVolume; }
  // The decibels a setter writes for a volume: floorDb when v < 0, else min(v, 1) x -floorDb + floorDb.
  static float VolumeToDb(float value, float floorDb);

  // A unit under "Playing", active: the most recently released idle one, or a new one.
  AudioUnit* GetAudioUnit();
  // Back under "Idle", inactive, while fewer than poolSizeMax are idle; destroyed otherwise (or
  // always, without pooling).
  void ReleaseAudioUnit(AudioUnit* unit);
  int IdleCount() const;

  Ember::GameObject* PlayingArea();
  Ember::GameObject* IdleArea();
  const AudioDataCategory* Category();

  void Awake() override;
  void Update() override;

 private:
  Ember::GameObject* Area(Ember::Ref<Ember::GameObject>& area, const char* name);
  AudioUnit* MakeUnit();

  static inline ResourceService<AudioManager> service{"Audio Manager", ServiceLifetime::Scene};

  Ember::Ref<Ember::GameObject> playingArea;
  Ember::Ref<Ember::GameObject> idleArea;
  std::vector<Ember::Ref<AudioUnit>> pool_;  // idle units, the most recently released last
  std::deque<PlayQueueInfo> playQueue_;
  float playQueueTimer = 0;
  std::shared_ptr<const AudioDataCategory> category_;
  bool categoryResolved_ = false;
  bool warnedTemplate_ = false;
};

}  // namespace Vesmark
