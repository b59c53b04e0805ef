#pragma once
// Registers the audio components (AudioSource, AudioListener) for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace Ember
