#pragma once
// One pooled playing sound: an AudioSource and the state of one play of a sound asset (its drawn
// volume and pitch, its delay, its fades). AudioManager hands units out and takes them back; a
// unit releases itself when its sound ends, when it is stopped, or when its fade-out completes.
//
// The source's volume is always dataVolume x fadeVolumeMultiplier x volume, its pitch
// dataPitch x pitch. Fades and the release run in scaled time (they stretch in slow motion and
// halt while the game is paused); the audio itself plays on real time.
//
// Holders keep an AudioUnitHandle, never the unit: once the unit is released the handle reads as
// none, so a late Stop cannot silence the sound the pool has since given the unit to.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace Ember {
class AudioSource;
class GameObject;
}  // namespace Ember

namespace Vesmark {

class AudioData;
class AudioManager;

class AudioUnit : public Ember::Component {
  EMBER_COMPONENT(AudioUnit)

 public:
  static constexpr const char* kReleaseCall = "OnAudioFinishPlaying";

  int id = -1;
  std::shared_ptr<const AudioData> audioData;
  Ember::Ref<Ember::AudioSource> audioSource;  // found on the unit's object when first needed
  Ember::Ref<Ember::GameObject> target;
  float volume = 1;
  float dataVolume = 1;
  float fadeVolumeMultiplier = 1;
  float pitch = 1;
  float dataPitch = 1;
  float playingTimer = 0;
  float fadingOutTimer = 0;
  bool isFadingOut = false;
  float curDelay = 0;

  // Prepares the unit for a sound: draws its volume, pitch, clip and start position.
  void SetAudioData(std::shared_ptr<const AudioData> data);
  const std::shared_ptr<const AudioData>& GetAudioData() const { return audioData; }
  // The caller's factors.
  void SetVolume(float value);
  float Volume() const { return volume; }
  void SetPitch(float value);
  float Pitch() const { return pitch; }
  void SetPosition(Ember::Vec3 position);
  Ember::Vec3 Position() const;
  // Followed while playing; none by default.
  void SetTarget(Ember::GameObject* object);
  Ember::GameObject* Target() const { return target.Get(); }

  // Whether the source plays (or waits out its delay). True starts the sound; false stops it,
  // through its fade-out when the asset has one.
  bool IsPlaying() const;
  void SetIsPlaying(bool play);
  void Play() { SetIsPlaying(true); }
  void Stop() { SetIsPlaying(false); }

  // Puts the unit back to rest and hands it to its audio manager.
  void OnAudioFinishPlaying();

  // Between being handed out and being released.
  bool IsTaken() const { return taken_; }
  // Changes every time the unit is released: what a handle compares against.
  std::uint64_t Serial() const { return serial_; }

  void Update() override;

  Ember::AudioSource& Source();

 private:
  friend class AudioManager;

  void ApplyVolume();
  void ApplyPitch();
  float SourcePitch() const;

  Ember::Ref<AudioManager> owner_;
  bool taken_ = false;
  bool fadeInDone_ = false;
  std::uint64_t serial_ = 0;
};

// A weak hold on one play of a unit: valid from Play until the unit is released.
class AudioUnitHandle {
 public:
  AudioUnitHandle() = default;
  explicit AudioUnitHandle(AudioUnit* unit);

  // The unit while it still plays this sound; none after its release or destruction.
  AudioUnit* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  AudioUnit* operator->() const;

  bool IsPlaying() const;
  // Stops the sound if it is still this handle's; nothing otherwise.
  void Stop() const;
  void Reset() { unit_.Reset(); }

 private:
  Ember::Ref<AudioUnit> unit_;
  std::uint64_t serial_ = 0;
};

}  // namespace Vesmark
