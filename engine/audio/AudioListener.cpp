/*
 * Keeps a listener registered with the mixer while enabled; mixer_ doubles as the registered flag,
 * so repeated calls do nothing and destruction unregisters.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/runtime/Engine.h"

namespace Ember {

AudioListener::~AudioListener() {
  if (mixer_) mixer_->RemoveListener(*this);
}

void AudioListener::OnEnable() {
  if (mixer_) return;
  mixer_ = &GetEngine().GetModule<AudioMixer>();
  mixer_->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (!mixer_) return;
  mixer_->RemoveListener(*this);
  mixer_ = nullptr;
}

}  // namespace Ember
