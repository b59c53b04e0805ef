#pragma once
// Where 3D sources are heard from, usually on the main camera. One listener hears at a time:
// the first enabled one; a second logs a warning once. With none, 3D sources are heard as 2D.
#include "engine/object/Component.h"

namespace Ember {

class AudioMixer;

class AudioListener : public Component {
  EMBER_COMPONENT(AudioListener)

 public:
  ~AudioListener() override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_ = nullptr;  // set while registered
};

}  // namespace Ember
