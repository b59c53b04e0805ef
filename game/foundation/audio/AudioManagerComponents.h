#pragma once
// Registration of the audio service's components (AudioManager, AudioUnit) for content
// documents; the app calls it at start-up with the other registrations.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterAudioManagerComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
