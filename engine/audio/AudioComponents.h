#pragma once
// Registration of the audio components content documents may name (AudioSource, AudioListener).
// The app calls it at start-up next to RegisterEngineComponents.
namespace Ember {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace Ember
