/*
 * Builds one scene or template from its JSON file in a throwaway engine and turns each label that
 * does not fit into a line of text. The two public checks differ only in the folder they name and
 * a flag, and both run through Check. There the tree is built and linked, stripped to the
 * components that shape text, born, and only then measured. A ContentError on the way becomes the
 * single result line, so a broken document reads like any other finding.
 */
#include "tests/support/DocumentLabels.h"

#include <algorithm>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Document.h"
#include "engine/content/DocumentBuilder.h"
#include "engine/content/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LabelFit.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Ember::Testing {

namespace {

// Casts rather than exact types, so derived classes count too. A component that is none of these
// four is gone before measuring, so whatever influences a label's size has to be one of them.
bool ShapesText(const Component& c) {
  return dynamic_cast<const RectTransform*>(&c) || dynamic_cast<const Canvas*>(&c) ||
         dynamic_cast<const ILayoutElement*>(&c) || dynamic_cast<const ILayoutController*>(&c);
}

// Unborn, so destroying runs no hook.
void KeepOnlyUi(Engine& engine, GameObject& o) {
  for (const auto& c : o.Components())
    if (!ShapesText(*c)) engine.DestroyImmediate(c.get());
  for (int i = 0; i < o.ChildCount(); ++i)
    if (GameObject* child = o.Child(i)) KeepOnlyUi(engine, *child);
}

// The folder is captured by value, so the returned source does not depend on the caller's path
// staying alive. The name is checked before it becomes part of a path, and each call parses the
// file again.
TemplateSource Templates(const std::filesystem::path& contentDir) {
  return [contentDir](std::string_view name) -> std::shared_ptr<const TemplateDocument> {
    if (!IsPlainAssetName(name)) throw ContentError("bad template name \"" + std::string(name) + "\"");
    return ParseTemplateFile(contentDir / "templates" / (std::string(name) + ".json"), std::string(name),
                             ComponentRegistry::Global());
  };
}

std::vector<std::string> Check(const std::filesystem::path& contentDir, const std::string& file, bool scene,
                               const std::string& name) {
  Engine engine(EngineOptions{1, contentDir});
  std::vector<GameObject*> roots;
  DocumentBuilder builder(engine, Templates(contentDir));
  // Parsing, building and resolving share one handler. Only ContentError becomes a result line;
  // other exceptions leave Check.
  try {
    if (scene) {
      builder.BeginScene(ParseSceneFile(contentDir / file, name, ComponentRegistry::Global()), engine.ActiveScene());
    } else {
      // A template's boxes are sized against the screen of the canvas it goes under.
      RectTransform& canvas = CreateUiObject(engine, "Canvas");
      canvas.GetGameObject().AddComponent<Canvas>();
      builder.BeginTemplate(ParseTemplateFile(contentDir / file, name, ComponentRegistry::Global()),
                            &canvas.GetGameObject(), nullptr);
      // The canvas, not the template's root, is where measuring starts. The builder's roots do not
      // include it, so it is neither stripped nor born below.
      roots.push_back(&canvas.GetGameObject());
    }
    builder.Build();
    builder.ResolveReferences();
  } catch (const ContentError& e) {
    builder.DestroyBuilt();
    return {file + ": does not load: " + e.what()};
  }
  // Every root is stripped before the first one is born, so no birth can meet a component that is
  // about to go.
  for (GameObject* root : builder.Roots()) KeepOnlyUi(engine, *root);
  if (scene) roots = builder.Roots();
  for (GameObject* root : builder.Roots()) engine.Birth(*root);
  std::vector<std::string> out;
  // With the root "Canvas" a template's path loses 6 + 1 characters: the name and the separator
  // after it.
  for (GameObject* root : roots)
    for (LabelCutOff& cut : FindCutOffLabels(*root)) {
      // A template's paths start at its own root, as its file writes them.
      if (!scene) cut.path.erase(0, root->Name().size() + 1);
      out.push_back(file + ": " + cut.Describe());
    }
  return out;
}

}  // namespace

std::vector<std::string> CutOffLabelsInScene(const std::filesystem::path& contentDir, const std::string& name) {
  return Check(contentDir, "scenes/" + name + ".json", true, name);
}

std::vector<std::string> CutOffLabelsInTemplate(const std::filesystem::path& contentDir, const std::string& name) {
  return Check(contentDir, "templates/" + name + ".json", false, name);
}

// Looks at the folder itself, not its subfolders, and throws when it cannot be opened. Sorted
// because directory iteration has no set order.
std::vector<std::string> DocumentNames(const std::filesystem::path& contentDir, const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(contentDir / folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Ember::Testing
