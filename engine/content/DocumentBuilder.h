#pragma once
// Builds the objects of parsed documents (see Document.h for the format), unborn: no component
// hook runs here. The caller builds, binds references, then births the tree (or hands a scene to
// the engine); on any ContentError it calls DestroyBuilt, which removes every object built so
// far, again without hooks, so a failed load leaves nothing behind.
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Document.h"
#include "engine/content/FieldCodec.h"

namespace Ember {

class Engine;
class GameObject;
class Scene;
class Component;

// Gives a parsed template by name, or throws ContentError saying why it cannot.
using TemplateSource = std::function<std::shared_ptr<const TemplateDocument>(std::string_view name)>;

class DocumentBuilder {
 public:
  DocumentBuilder(Engine& engine, TemplateSource templates);
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

  // Queue the objects of a scene as roots of `scene` (which need not be loaded yet).
  void BeginScene(std::shared_ptr<const SceneDocument> doc, Scene& scene);
  // Queue one instance of a template: under `parent`, or a root of `scene` when parent is null.
  void BeginTemplate(std::shared_ptr<const TemplateDocument> doc, GameObject* parent, Scene* scene);

  // Builds queued objects until at least `budget` objects were made (a template instance is
  // made whole) or nothing is left; true when nothing is left. Throws ContentError.
  bool Build(int budget = INT_MAX);
  // Binds every reference read so far. Throws ContentError for the first that does not resolve.
  void ResolveReferences();
  // Destroys what was built, without hooks (nothing has been born).
  void DestroyBuilt();

  // The objects built at the top: scene roots, or the template instance.
  const std::vector<GameObject*>& Roots() const { return roots_; }
  int ObjectsBuilt() const { return objectsBuilt_; }
  // Objects and instances of the queued scene document built so far (see SceneDocument::nodeCount).
  int NodesBuilt() const { return nodesBuilt_; }

 private:
  // Where the reference paths of a document start: a template instance's root, or the roots
  // of the scene being built.
  struct Scope {
    GameObject* root = nullptr;
    const std::vector<GameObject*>* sceneRoots = nullptr;
  };
  // The templates an item is nested in, innermost first, to refuse a template including itself.
  struct Chain {
    std::string name;
    const Chain* outer;
  };
  struct Item {
    const ObjectSpec* spec;
    GameObject* parent;
    Scene* scene;
    const std::string* file;
    Scope* scope;
    const Chain* chain;
    bool top;         // built at the top: goes to roots_
    bool scopeRoot;   // its object is the root of `scope`
    bool countsNode;  // a node of the queued scene document
  };
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    std::string path;
    FieldReader::Binder bind;
    Scope* scope;
    std::string where;  // "file: object "P" component T field "f""
  };

  void BuildItem(const Item& item, std::vector<Item>& stack);
  void BuildPlain(const Item& item, std::vector<Item>& stack);
  void BuildInstance(const Item& item);
  static void ApplyPose(GameObject& object, const ObjectSpec& spec);
  void ApplyOverride(GameObject& instance, const OverrideSpec& o, const Item& item);
  void ApplyFields(Component& component, const std::vector<FieldValue>& fields, const std::string& where, Scope* scope,
                   bool replacing);
  static GameObject* Find(const Scope& scope, std::string_view path);
  void RunStack(std::vector<Item>& stack, int budget);

  Engine& engine_;
  TemplateSource templates_;
  std::shared_ptr<const SceneDocument> scene_;
  std::vector<std::shared_ptr<const TemplateDocument>> templatesUsed_;  // keeps specs alive
  std::deque<Scope> scopes_;  // stable addresses: items and references point at them
  std::deque<Chain> chains_;
  std::vector<Item> stack_;
  std::vector<GameObject*> roots_;
  std::vector<PendingRef> refs_;
  int objectsBuilt_ = 0;
  int nodesBuilt_ = 0;
};

}  // namespace Ember
