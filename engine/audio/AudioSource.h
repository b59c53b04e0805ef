#pragma once
// A component that plays one clip at a time through the mixer. Pooled objects carry one each:
// set the clip, volume, pitch and group, then Play or PlayDelayed; despawning the object
// (deactivating it) stops it.
//
// Sources run on audio time, which is real time: they keep playing while the game's time scale
// is 0 (a paused game's menu music and clicks still sound), as on the phone engines the game
// targets. The mixer advances them once per frame by the frame's unscaled duration, the same way
// whether a sound card is open or not, so IsPlaying and Time behave identically in headless runs.
//
// Loudness: volume x the gains of its output group and that group's ancestors x (for 3D sources)
// distance attenuation towards the AudioListener. Muted sources keep advancing in silence.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"

namespace Ember {

class AudioClip;
class AudioMixer;

// How a 3D source fades with distance d from the listener, between minDistance and maxDistance.
enum class AudioRolloff {
  // minDistance / d: natural falloff; beyond maxDistance it stays at minDistance / maxDistance.
  Logarithmic = 0,
  // 1 at minDistance down to 0 at maxDistance.
  Linear = 1,
};

class AudioSource : public Component {
  EMBER_COMPONENT(AudioSource)

 public:
  static constexpr float kMinPitch = 1.0f / 64;
  static constexpr float kMaxPitch = 8.0f;

  static void Fields(FieldList<AudioSource>& f);

  // Authored fields.
  std::string clip;         // a sound's name (content/sounds/<name>.wav); resolved when played
  std::string outputGroup;  // a mixer group's name; empty (or unknown, logged once) is Master
  float volume = 1;         // 0..1
  // Playback-rate factor: 0.5 plays at half speed, an octave lower and twice as long. Clamped to
  // kMinPitch..kMaxPitch while mixing.
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;  // plays whenever the component becomes enabled (false suits pools)
  float spatialBlend = 0;    // 0 = 2D (no attenuation), 1 = fully 3D
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloff rolloff = AudioRolloff::Logarithmic;

  ~AudioSource() override;

  // The clip by pointer (it need not come from the content folder) or by name. Changing the
  // clip stops the source.
  void SetClip(std::shared_ptr<const AudioClip> newClip);
  void SetClip(std::string_view name);
  // The clip `clip` names (loaded on first use); none when there is no such sound.
  std::shared_ptr<const AudioClip> Clip();

  // Starts from Time() (0 unless SetTime or Pause put it elsewhere); restarts from the start when
  // already playing. A source that is not active and enabled, or has no clip, logs and stays
  // silent.
  void Play();
  // Play after `seconds` of audio (real) time. IsPlaying is true while it waits.
  void PlayDelayed(float seconds);
  // Stops and rewinds to the start.
  void Stop();
  // Holds the position (and what remains of a delay) until UnPause.
  void Pause();
  void UnPause();

  // Playing or waiting out its delay; false while paused.
  bool IsPlaying() const;
  bool IsPaused() const;
  // Playback position in seconds within the clip (where it will start while a delay runs). Setting it while
  // stopped or paused chooses where the next Play or UnPause starts; values are clamped into the
  // clip.
  float Time() const;
  void SetTime(float seconds);

  // Moves `volume` to `target` over `seconds` of audio time while the source plays. Writing
  // `volume` yourself cancels the fade. On a source that is not playing it sets the volume at once.
  void FadeTo(float target, float seconds);
  // Fades to silence, then stops and puts the volume back to what it was, so a pooled source
  // plays at its own volume next time.
  void FadeOut(float seconds);
  bool IsFading() const { return fade_.active; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class AudioMixer;

  enum class State { Stopped, Playing, Paused };
  struct Fade {
    bool active = false;
    float from = 0;
    float to = 0;
    std::int64_t total = 0;
    std::int64_t done = 0;
    float written = 0;  // the volume the fade last wrote: anything else means the game took over
    bool stopAtEnd = false;
    float restoreVolume = 1;
  };

  void Begin(float delaySeconds);
  void Register();
  void Unregister();
  void Rewind();

  std::shared_ptr<const AudioClip> clipAsset_;  // what `clip` resolved to
  std::shared_ptr<const AudioClip> playing_;    // what is being heard, kept alive while it plays
  AudioMixer* mixer_ = nullptr;                 // set while registered with the mixer
  State state_ = State::Stopped;
  double position_ = 0;  // in clip frames at kMixRate
  std::int64_t delayFrames_ = 0;
  float gain_ = -1;  // gain applied at the end of the last mixed block; -1 before the first
  Fade fade_;
  // The mixer group `outputGroup` resolved to, valid for one configuration of the mixer.
  std::string groupName_;
  int groupIndex_ = 0;
  int groupGeneration_ = -1;
  bool warnedNoClip_ = false;
};

}  // namespace Ember
