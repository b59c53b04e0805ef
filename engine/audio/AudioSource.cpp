/*
 * Keeps the playback state of one sound source: its clip, position, delay, fade and whether it is
 * stopped, playing or paused. Begin picks the clip and registers the source with the mixer; Stop
 * undoes both and rewinds. The methods here only set up position, delay and fade, while advancing
 * them is left to the mixer, which reads the private fields as a friend. The public clip name
 * decides which sound is meant, and the cached asset is checked against it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipCache.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"

namespace Ember {

void AudioSource::Fields(FieldList<AudioSource>& f) {
  f.Add("clip", &AudioSource::clip)
      .Add("outputGroup", &AudioSource::outputGroup)
      .Add("volume", &AudioSource::volume)
      .Add("pitch", &AudioSource::pitch)
      .Add("loop", &AudioSource::loop)
      .Add("mute", &AudioSource::mute)
      .Add("playOnAwake", &AudioSource::playOnAwake)
      .Add("spatialBlend", &AudioSource::spatialBlend)
      .Add("minDistance", &AudioSource::minDistance)
      .Add("maxDistance", &AudioSource::maxDistance)
      .Add("rolloff", &AudioSource::rolloff);
}

AudioSource::~AudioSource() { Unregister(); }

void AudioSource::SetClip(std::shared_ptr<const AudioClip> newClip) {
  // The name is compared too, because game code can write `clip` directly and leave the pointer
  // behind. A null clip never returns here, so it stops the source and clears the name.
  if (newClip && newClip == clipAsset_ && clip == newClip->Name()) return;
  Stop();
  clipAsset_ = std::move(newClip);
  clip = clipAsset_ ? clipAsset_->Name() : std::string();
  warnedNoClip_ = false;
}

void AudioSource::SetClip(std::string_view name) {
  if (name == clip) return;
  Stop();
  clip = std::string(name);
  clipAsset_.reset();
  warnedNoClip_ = false;
}

std::shared_ptr<const AudioClip> AudioSource::Clip() {
  // Reuses the asset only while its name still matches, so a direct write to `clip` takes effect
  // on the next call. A clip set by pointer passes this test and needs no cache lookup. The sound
  // being heard is held separately in playing_.
  if (clipAsset_ && clipAsset_->Name() == clip) return clipAsset_;
  clipAsset_.reset();
  if (clip.empty()) return nullptr;
  clipAsset_ = GetEngine().GetModule<AudioClipCache>().Get(clip);
  return clipAsset_;
}

void AudioSource::Play() { Begin(0); }

void AudioSource::PlayDelayed(float seconds) { Begin(std::isnan(seconds) ? 0.0f : std::max(0.0f, seconds)); }

void AudioSource::Begin(float delaySeconds) {
  if (!IsActiveAndEnabled()) {
    Log::Warningf("audio source on \"{}\": cannot play while disabled or inactive", GetGameObject().Path());
    return;
  }
  std::shared_ptr<const AudioClip> c = Clip();
  if (!c || c->Frames() == 0) {
    // Once per source and clip: a missing sound on a machine gun would otherwise log every shot
    // (the clip cache has already said why the file did not load).
    if (!warnedNoClip_)
      Log::Warningf("audio source on \"{}\": {}", GetGameObject().Path(),
                    clip.empty() ? std::string("no clip to play") : fmt::format("clip \"{}\" cannot play", clip));
    warnedNoClip_ = true;
    return;
  }
  // Playing again restarts; otherwise start where SetTime or Pause left the position.
  if (state_ == State::Playing) position_ = 0;
  playing_ = std::move(c);
  // SetTime may have stored a position with no clip known, or for a longer one: 90000 on a clip of
  // 48000 frames becomes 47999. Empty clips were refused above, so the upper bound is at least 0.
  position_ = std::clamp(position_, 0.0, static_cast<double>(playing_->Frames() - 1));
  delayFrames_ = SecondsToFrames(delaySeconds);
  state_ = State::Playing;
  gain_ = -1;
  // A fade-out cut short gives back the volume it was lowering, so a source at 0.3 on its way down
  // from 0.8 plays at 0.8 again. A plain FadeTo leaves the volume where it got to.
  if (fade_.active && fade_.stopAtEnd) volume = fade_.restoreVolume;
  fade_ = {};
  Register();
}

// Also rewinds a source that is already stopped, which discards an earlier SetTime. SetClip goes
// through here when the clip changes, so set the time after the clip.
void AudioSource::Stop() {
  Unregister();
  state_ = State::Stopped;
  playing_.reset();
  Rewind();
  if (fade_.active && fade_.stopAtEnd) volume = fade_.restoreVolume;
  fade_ = {};
}

void AudioSource::Pause() {
  // Only the state changes: the source stays registered and keeps its position, delay and fade for
  // UnPause.
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  gain_ = -1;
}

bool AudioSource::IsPlaying() const { return state_ == State::Playing; }
bool AudioSource::IsPaused() const { return state_ == State::Paused; }

float AudioSource::Time() const { return static_cast<float>(FramesToSeconds(position_)); }

void AudioSource::SetTime(float seconds) {
  double frames = std::isnan(seconds) ? 0.0 : std::max(0.0, static_cast<double>(seconds) * kMixRate);
  // The clip being heard wins over the cached one, as the two can differ once the name changes.
  // With neither, the position has no upper limit until Begin clamps it.
  const std::shared_ptr<const AudioClip>& c = playing_ ? playing_ : clipAsset_;
  if (c && c->Frames() > 0) frames = std::min(frames, static_cast<double>(c->Frames() - 1));
  position_ = frames;
}

void AudioSource::FadeTo(float target, float seconds) {
  target = std::isnan(target) ? 0.0f : std::clamp(target, 0.0f, 1.0f);
  if (fade_.active && fade_.stopAtEnd) volume = fade_.restoreVolume;
  fade_ = {};
  // Written as a negation so that a NaN duration also sets the volume at once.
  if (state_ == State::Stopped || !(seconds > 0)) {
    volume = target;
    return;
  }
  fade_.active = true;
  fade_.from = volume;
  fade_.to = target;
  // However short the fade, it lasts at least one frame, so total is never 0.
  fade_.total = std::max<std::int64_t>(1, SecondsToFrames(seconds));
  // Starts equal to the current volume, so the fade isn't mistaken for one the game has
  // overridden.
  fade_.written = volume;
}

void AudioSource::FadeOut(float seconds) {
  if (state_ == State::Stopped) return;
  // Read before the old fade is cleared: a second FadeOut must carry on the original volume, not
  // the half-faded one.
  const float restore = fade_.active && fade_.stopAtEnd ? fade_.restoreVolume : volume;
  if (!(seconds > 0)) {
    Stop();
    volume = restore;
    return;
  }
  if (fade_.active && fade_.stopAtEnd) volume = fade_.restoreVolume;
  fade_ = {};
  fade_.active = true;
  fade_.from = volume;
  fade_.to = 0;
  fade_.total = std::max<std::int64_t>(1, SecondsToFrames(seconds));
  fade_.written = volume;
  fade_.stopAtEnd = true;
  fade_.restoreVolume = restore;
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Register() {
  // A restart or a Play from pause finds the source still registered and must not add it twice.
  if (mixer_) return;
  mixer_ = &GetEngine().GetModule<AudioMixer>();
  mixer_->Add(*this);
}

void AudioSource::Unregister() {
  // Makes repeated calls harmless, as when OnDisable, OnDestroy and the destructor follow one
  // another.
  if (!mixer_) return;
  mixer_->Remove(*this);
  mixer_ = nullptr;
}

void AudioSource::Rewind() {
  position_ = 0;
  delayFrames_ = 0;
  gain_ = -1;
}

}  // namespace Ember
