#pragma once
// Registration of the audio service's components (AudioManager, AudioUnit) for content
// documents.
namespace Ember {
class ComponentRegistry;
}

namespace Vesmark {

void RegisterAudioManagerComponents(Ember::ComponentRegistry& registry);

}  // namespace Vesmark
