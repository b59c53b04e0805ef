/*
 * Plays sounds by lending out pooled units and writes volume settings to the mixer as decibels. A
 * play request takes a unit from the idle list or builds one, loads the sound, starts it and
 * returns a handle. When the sound ends, the unit calls back into the release path, which parks or
 * destroys it. Queued requests wait until the per-frame update passes them to the same play path,
 * one at a time.
 */
#include "game/foundation/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/audio/AudioData.h"
#include "game/foundation/audio/AudioDataCategory.h"

namespace Vesmark {

void AudioManager::Fields(Ember::FieldList<AudioManager>& f) {
  f.Add("category", &AudioManager::category)
      .Add("enablePooling", &AudioManager::enablePooling)
      .Add("poolSizeMin", &AudioManager::poolSizeMin)
      .Add("poolSizeMax", &AudioManager::poolSizeMax)
      .Add("audioUnitPrefab", &AudioManager::audioUnitPrefab)
      .Add("playQueueGap", &AudioManager::playQueueGap)
      .Add("playQueueMaxLength", &AudioManager::playQueueMaxLength);
}

AudioManager* AudioManager::Instance() { return service.Instance(); }
AudioManager* AudioManager::Registered() { return service.Registered(); }

void AudioManager::Awake() {
  service.Register(this);
  // Only capacity is reserved. The clamp matters because a negative size cast to size_t would
  // become an enormous request.
  pool_.reserve(static_cast<std::size_t>(std::max(0, poolSizeMin)));
}

// ---- playing --------------------------------------------------------------------------------

AudioUnitHandle AudioManager::Play(const std::shared_ptr<const AudioData>& audioData, Ember::Vec3 position,
                                   float volume) {
  if (!audioData || !Enabled()) return {};
  // Its loader has said why; a unit would only sit out a silent play.
  if (audioData->clips.empty()) return {};
  AudioUnit* unit = GetAudioUnit();
  if (!unit) return {};
  // The data goes in before the start, because SetIsPlaying reads its fades and delay and does
  // nothing without it.
  unit->SetAudioData(audioData);
  unit->SetVolume(volume);
  unit->SetPosition(position);
  unit->SetIsPlaying(true);
  // Built last, from a unit GetAudioUnit has marked as taken; the handle stores the unit's current
  // serial and reads as none once that changes.
  return AudioUnitHandle(unit);
}

AudioUnitHandle AudioManager::Play(std::string_view name) {
  const AudioDataCategory* sounds = Category();
  if (!sounds) return {};
  return Play(sounds->Get(name));
}

const AudioDataCategory* AudioManager::Category() {
  if (!categoryResolved_) {
    // Set before the lookup, so a failed search is not repeated on every call; a later change to
    // the category field has no effect either.
    categoryResolved_ = true;
    if (!category.empty()) category_ = AudioDataCategory::Find(category);
  }
  return category_.get();
}

void AudioManager::PlayQueued(Ember::Vec3 position, const std::shared_ptr<const AudioData>& audioData, float volume) {
  // The size is tested before adding, so a limit of 0 still lets one entry wait and refuses the
  // second. A negative limit refuses everything.
  if (static_cast<long long>(playQueue_.size()) > playQueueMaxLength) return;
  playQueue_.push_back({Ember::Vec2{position.x, position.y}, audioData, volume});
}

void AudioManager::Update() {
  // The timer stands still while nothing waits, so with a positive gap a sound queued into an
  // empty list waits before it plays.
  if (playQueue_.empty()) return;
  playQueueTimer += GetEngine().GetTime().DeltaTime();
  if (playQueueTimer < playQueueGap) return;
  // Resetting drops any excess time, so a long frame never releases several entries: at most one
  // plays per update, even with a gap of 0.
  playQueueTimer = 0;
  PlayQueueInfo next = std::move(playQueue_.front());
  playQueue_.pop_front();
  Play(next.audioData, Ember::Vec3{next.pos.x, next.pos.y, 0}, next.volume);
}

// ---- mixer ----------------------------------------------------------------------------------

float AudioManager::VolumeToDb(float value, float floorDb) {
  if (value < 0) return floorDb;
  // Linear between the floor and 0 dB: with a floor of -80, 0.5 gives 0.5 x 80 - 80 = -40, and 0
  // gives -80.
  return std::min(value, 1.0f) * -floorDb + floorDb;
}

void AudioManager::SetMusicVolume(float value) {
  musicVolume = value;
  auto& mixer = GetEngine().GetModule<Ember::AudioMixer>();
  const float dB = VolumeToDb(value, -80);
  mixer.SetFloat("Music Volume", dB);
  mixer.SetFloat("Overlay Music Volume", dB);
}

void AudioManager::SetSfxVolume(float value) {
  sfxVolume = value;
  auto& mixer = GetEngine().GetModule<Ember::AudioMixer>();
  const float dB = VolumeToDb(value, -80);
  mixer.SetFloat("Sound FX Volume", dB);
  mixer.SetFloat("UI Volume", dB);
}

void AudioManager::SetEnvVolume(float value) {
  envVolume = value;
  GetEngine().GetModule<Ember::AudioMixer>().SetFloat("Env Volume", VolumeToDb(value, -70));
}

// ---- pool -----------------------------------------------------------------------------------

Ember::GameObject* AudioManager::Area(Ember::Ref<Ember::GameObject>& area, const char* name) {
  // The cached reference is tried first; if that object has been destroyed, the child is looked up
  // or made again.
  if (Ember::GameObject* found = area.Get()) return found;
  Ember::GameObject* child = GetGameObject().Find(name);
  if (!child) {
    Ember::Log::Warningf("audio manager \"{}\": no child \"{}\" in its template; one is made", GetGameObject().Path(),
                         name);
    child = GetEngine().CreateObject(name, &GetGameObject());
  }
  area = child;
  return child;
}

Ember::GameObject* AudioManager::PlayingArea() { return Area(playingArea, "Playing"); }
Ember::GameObject* AudioManager::IdleArea() { return Area(idleArea, "Idle"); }

int AudioManager::IdleCount() const {
  // Entries whose unit was destroyed stay in the list for a while, so only live ones count towards
  // poolSizeMax.
  return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const auto& u) { return u.Get() != nullptr; }));
}

AudioUnit* AudioManager::MakeUnit() {
  Ember::GameObject* object = GetEngine().GetResources().Instantiate(audioUnitPrefab, PlayingArea());
  if (!object) return nullptr;  // the resource loader named the template
  AudioUnit* unit = object->GetComponent<AudioUnit>();
  if (!unit) {
    if (!warnedTemplate_)
      Ember::Log::Warningf("audio manager field \"audioUnitPrefab\": template \"{}\" has no AudioUnit; no sound plays",
                           audioUnitPrefab);
    warnedTemplate_ = true;
    // The useless instance is removed at once, so repeated attempts do not pile up objects under
    // the playing area.
    GetEngine().DestroyImmediate(object);
    return nullptr;
  }
  // The unit hands itself back through this owner when it finishes; without one it destroys its
  // own object.
  unit->owner_ = this;
  return unit;
}

AudioUnit* AudioManager::GetAudioUnit() {
  AudioUnit* unit = nullptr;
  // References to destroyed units come back null and are discarded here, until a live unit turns
  // up or the list is empty.
  while (enablePooling && !unit && !pool_.empty()) {
    unit = pool_.back().Get();
    pool_.pop_back();
  }
  if (!unit) unit = MakeUnit();
  if (!unit) return nullptr;
  Ember::GameObject& object = unit->GetGameObject();
  object.SetParent(PlayingArea(), false);
  object.SetActive(true);
  unit->taken_ = true;
  return unit;
}

void AudioManager::ReleaseAudioUnit(AudioUnit* unit) {
  if (!unit) return;
  Ember::GameObject& object = unit->GetGameObject();
  if (!enablePooling || IdleCount() >= poolSizeMax) {
    GetEngine().Destroy(&object);
    return;
  }
  object.SetActive(false);
  object.SetParent(IdleArea(), false);
  // Clears dead references and any earlier entry for this unit, since a duplicate would let one
  // unit be handed out for two sounds.
  std::erase_if(pool_, [unit](const auto& u) { return u.Get() == unit || !u; });
  pool_.emplace_back(unit);
}

}  // namespace Vesmark
