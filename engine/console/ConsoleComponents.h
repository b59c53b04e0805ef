#pragma once
// Registers the DeveloperConsole for content documents.
namespace Ember {

class ComponentRegistry;

void RegisterConsoleComponents(ComponentRegistry& registry);

}  // namespace Ember
