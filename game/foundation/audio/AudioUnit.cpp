#include "game/foundation/audio/AudioUnit.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/audio/AudioData.h"
#include "game/foundation/audio/AudioManager.h"

namespace Vesmark {

Ember::AudioSource& AudioUnit::Source() {
  if (Ember::AudioSource* s = audioSource.Get()) return *s;
  Ember::AudioSource* s = GetGameObject().GetComponent<Ember::AudioSource>();
  if (!s) {
    Ember::Log::Warningf("audio unit \"{}\": its template has no AudioSource; one is added", GetGameObject().Path());
    s = GetGameObject().AddComponent<Ember::AudioSource>();
    s->SetEnabled(false);
  }
  audioSource = s;
  return *s;
}

void AudioUnit::SetAudioData(std::shared_ptr<const AudioData> data) {
  audioData = std::move(data);
  if (!audioData) return;
  Ember::Random& random = GetEngine().GetRandom();
  dataVolume = audioData->Volume(random);
  dataPitch = audioData->Pitch(random);

  Ember::AudioSource& source = Source();
  std::shared_ptr<const Ember::AudioClip> clip = audioData->Clip(random);
  source.SetClip(clip);
  ApplyPitch();
  source.loop = audioData->loop;
  source.spatialBlend = audioData->spatialBlend;
  source.outputGroup = audioData->mixerGroup;

  double startFrame = 0;
  if (audioData->randomStartPos && clip && clip->Frames() > 0)
    startFrame = std::min<double>(std::floor(random.Value() * static_cast<double>(clip->Frames())),
                                  static_cast<double>(clip->Frames() - 1));
  source.SetTime(static_cast<float>(startFrame / Ember::kMixRate));

  fadeInDone_ = false;
  if (audioData->HasFadeIn()) fadeVolumeMultiplier = 0;
  ApplyVolume();
}

void AudioUnit::SetVolume(float value) {
  volume = value;
  ApplyVolume();
}

void AudioUnit::SetPitch(float value) {
  pitch = value;
  ApplyPitch();
}

void AudioUnit::SetPosition(Ember::Vec3 position) { GetTransform().SetPosition(position); }
Ember::Vec3 AudioUnit::Position() const { return GetTransform().Position(); }
void AudioUnit::SetTarget(Ember::GameObject* object) { target = object; }

void AudioUnit::ApplyVolume() { Source().volume = dataVolume * fadeVolumeMultiplier * volume; }
void AudioUnit::ApplyPitch() { Source().pitch = dataPitch * pitch; }

// The rate the mixer really plays at: it holds pitch within its limits.
float AudioUnit::SourcePitch() const {
  const float p = dataPitch * pitch;
  if (std::isnan(p)) return 1;
  return std::clamp(p, Ember::AudioSource::kMinPitch, Ember::AudioSource::kMaxPitch);
}

bool AudioUnit::IsPlaying() const {
  const Ember::AudioSource* s = audioSource.Get();
  return s && s->IsPlaying();
}

void AudioUnit::SetIsPlaying(bool play) {
  if (!play) {
    if (!taken_) return;
    if (audioData && audioData->HasFadeOut()) {
      isFadingOut = true;
      fadingOutTimer = 0;
    } else {
      OnAudioFinishPlaying();  // also stops the source
    }
    return;
  }
  if (!audioData) return;
  fadeVolumeMultiplier = audioData->HasFadeIn() ? 0.0f : 1.0f;
  fadeInDone_ = false;
  playingTimer = 0;
  ApplyVolume();
  curDelay = audioData->Delay(GetEngine().GetRandom());

  Ember::AudioSource& source = Source();
  source.SetEnabled(true);
  source.PlayDelayed(curDelay);
  // A replay must not be cut short by the release the previous play scheduled.
  CancelInvoke(kReleaseCall);
  if (!source.loop) {
    // The clip lasts its length divided by the rate it plays at: a slowed sound is heard to its
    // end, a sped-up one frees its unit as soon as it is over.
    std::shared_ptr<const Ember::AudioClip> clip = source.Clip();
    const float length = clip ? clip->Length() : 0.0f;
    Invoke(kReleaseCall, curDelay + length / SourcePitch(), [this] { OnAudioFinishPlaying(); });
  }
}

void AudioUnit::Update() {
  const float dt = GetEngine().GetTime().DeltaTime();
  Ember::AudioSource& source = Source();
  if (!audioData) return;
  const float fadeIn = audioData->fade.x;
  const float fadeOut = audioData->fade.y;

  if (source.IsPlaying()) {
    playingTimer += dt;
    if (Ember::GameObject* followed = target.Get()) SetPosition(followed->GetTransform().Position());
    // The last step lands on full volume, whatever the frame time, instead of stopping a frame
    // short of it.
    if (fadeIn > 0 && !fadeInDone_) {
      fadeVolumeMultiplier = std::min(1.0f, playingTimer / fadeIn);
      fadeInDone_ = playingTimer >= fadeIn;
      ApplyVolume();
    }
  }

  if (fadeOut > 0 && !source.loop) {
    std::shared_ptr<const Ember::AudioClip> clip = source.Clip();
    if (clip && clip->Length() - source.Time() <= fadeOut) isFadingOut = true;
  }

  if (source.IsPlaying() && isFadingOut && fadeOut > 0) {
    fadingOutTimer += dt;
    fadeVolumeMultiplier = std::max(0.0f, (fadeOut - fadingOutTimer) / fadeOut);
    ApplyVolume();
    if (fadingOutTimer >= fadeOut) {
      isFadingOut = false;
      fadingOutTimer = 0;
      OnAudioFinishPlaying();
    }
  }
}

void AudioUnit::OnAudioFinishPlaying() {
  if (!taken_) return;  // already back in the pool
  CancelInvoke();
  target.Reset();
  isFadingOut = false;
  // A unit released in the middle of a fade starts its next sound with fresh timers.
  fadingOutTimer = 0;
  playingTimer = 0;
  id = -1;
  volume = dataVolume = fadeVolumeMultiplier = pitch = dataPitch = 1;
  curDelay = 0;
  Ember::AudioSource& source = Source();
  source.Stop();
  source.SetEnabled(false);
  taken_ = false;
  ++serial_;
  if (AudioManager* manager = owner_.Get())
    manager->ReleaseAudioUnit(this);
  else
    GetEngine().Destroy(&GetGameObject());  // its service is gone: nobody will take it again
}

// ---- handle ---------------------------------------------------------------------------------

AudioUnitHandle::AudioUnitHandle(AudioUnit* unit) : unit_(unit), serial_(unit ? unit->Serial() : 0) {}

AudioUnit* AudioUnitHandle::Get() const {
  AudioUnit* unit = unit_.Get();
  if (!unit || !unit->IsTaken() || unit->Serial() != serial_) return nullptr;
  return unit;
}

AudioUnit* AudioUnitHandle::operator->() const {
  AudioUnit* unit = Get();
  assert(unit && "check the handle before using its unit");
  return unit;
}

bool AudioUnitHandle::IsPlaying() const {
  AudioUnit* unit = Get();
  return unit && unit->IsPlaying();
}

void AudioUnitHandle::Stop() const {
  if (AudioUnit* unit = Get()) unit->Stop();
}

}  // namespace Vesmark
