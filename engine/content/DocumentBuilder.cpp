/*
 * Turns parsed documents into object trees in two passes. BeginScene or BeginTemplate queues
 * specs, Build works through them on an explicit stack so it can stop at a budget and go on later,
 * and ResolveReferences then binds the paths ApplyFields collected on the way. A template instance
 * is built by a nested run on a stack of its own, after which its overrides are applied. Scopes
 * say where a reference path starts, chains which templates enclose an item; items and pending
 * references hold raw pointers into these and the documents, so the builder keeps them alive.
 */
#include "engine/content/DocumentBuilder.h"

#include <algorithm>
#include <typeindex>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"

namespace Ember {

DocumentBuilder::DocumentBuilder(Engine& engine, TemplateSource templates)
    : engine_(engine), templates_(std::move(templates)) {}

void DocumentBuilder::BeginScene(std::shared_ptr<const SceneDocument> doc, Scene& scene) {
  scene_ = std::move(doc);
  Scope& scope = scopes_.emplace_back();
  // roots_ fills while objects are built. The scope holds its address, so lookups see the scene's
  // full set of roots once Build has finished.
  scope.sceneRoots = &roots_;
  // The stack pops from the back: push in reverse so objects are built in document order.
  for (auto it = scene_->objects.rbegin(); it != scene_->objects.rend(); ++it)
    stack_.push_back({&*it, nullptr, &scene, &scene_->file, &scope, nullptr, true, false, true});
}

void DocumentBuilder::BeginTemplate(std::shared_ptr<const TemplateDocument> doc, GameObject* parent, Scene* scene) {
  const TemplateDocument& t = *templatesUsed_.emplace_back(std::move(doc));
  Scope& scope = scopes_.emplace_back();
  const Chain& chain = chains_.emplace_back(Chain{t.name, nullptr});
  stack_.push_back({&t.root, parent, scene, &t.file, &scope, &chain, true, true, false});
}

bool DocumentBuilder::Build(int budget) {
  RunStack(stack_, budget);
  return stack_.empty();
}

void DocumentBuilder::RunStack(std::vector<Item>& stack, int budget) {
  int start = objectsBuilt_;
  // The budget is checked between items, so an instance can overshoot it: with a budget of 10 and
  // 9 objects made, an instance of 5 objects ends the run at 14.
  while (!stack.empty() && objectsBuilt_ - start < budget) {
    // Copied out before the pop, because building a plain object pushes its children onto this
    // same vector.
    Item item = stack.back();
    stack.pop_back();
    BuildItem(item, stack);
    if (item.countsNode) ++nodesBuilt_;
  }
}

void DocumentBuilder::BuildItem(const Item& item, std::vector<Item>& stack) {
  if (item.spec->IsInstance())
    BuildInstance(item);
  else
    BuildPlain(item, stack);
}

// Sets only what the spec states. On a plain object the rest keeps its creation values; on an
// instance it keeps what the template gave.
void DocumentBuilder::ApplyPose(GameObject& object, const ObjectSpec& spec) {
  if (spec.active) object.SetActive(*spec.active);
  if (spec.layer) object.SetLayer(*spec.layer);
  if (spec.tag) object.SetTag(*spec.tag);
  Transform& t = object.GetTransform();
  if (spec.position) t.SetLocalPosition(*spec.position);
  if (spec.rotation) t.SetLocalEulerAngles(*spec.rotation);
  if (spec.scale) t.SetLocalScale(*spec.scale);
}

void DocumentBuilder::BuildPlain(const Item& item, std::vector<Item>& stack) {
  const ObjectSpec& spec = *item.spec;
  GameObject* object = engine_.CreateUnbornObject(spec.name, item.parent, item.parent ? nullptr : item.scene);
  ++objectsBuilt_;
  // Recorded before anything can fail, so DestroyBuilt finds it.
  if (item.top) roots_.push_back(object);
  if (item.scopeRoot) item.scope->root = object;
  ApplyPose(*object, spec);
  for (const ComponentSpec& cs : spec.components) {
    std::unique_ptr<Component> owned = cs.type->create();
    owned->SetEnabled(cs.enabled);
    Component* component = object->AddComponentOwned(std::move(owned));
    ApplyFields(*component, cs.fields,
                fmt::format("{}: object \"{}\" component {}", *item.file, spec.path, cs.type->name), item.scope, false);
  }
  // Children land above their parent's later siblings, so the build runs depth first in document
  // order. The scene is null because the parent is given.
  for (auto it = spec.children.rbegin(); it != spec.children.rend(); ++it)
    stack.push_back({&*it, object, nullptr, item.file, item.scope, item.chain, false, false, item.countsNode});
}

void DocumentBuilder::BuildInstance(const Item& item) {
  const ObjectSpec& spec = *item.spec;
  auto fail = [&](std::string_view message) -> ContentError {
    return ContentError(fmt::format("{}: object \"{}\": {}", *item.file, spec.path, message));
  };
  // Example: template A holds B, and B holds an instance of A. The walk from B outwards meets A,
  // and the inner loop prepends names up to that match, giving "A > B > A".
  for (const Chain* c = item.chain; c; c = c->outer) {
    if (c->name != spec.templateName) continue;
    std::string cycle = spec.templateName;
    for (const Chain* d = item.chain; d; d = d->outer) {
      cycle = d->name + " > " + cycle;
      if (d == c) break;
    }
    throw fail(fmt::format("template \"{}\" includes itself ({})", spec.templateName, cycle));
  }
  std::shared_ptr<const TemplateDocument> loaded;
  try {
    loaded = templates_(spec.templateName);
  } catch (const ContentError& e) {
    throw fail(fmt::format("cannot load template \"{}\": {}", spec.templateName, e.what()));
  }
  if (!loaded) throw fail(fmt::format("no template \"{}\"", spec.templateName));
  const TemplateDocument& t = *templatesUsed_.emplace_back(std::move(loaded));

  // The template's own content refers to paths inside the template; it is built whole, so its
  // overrides below find every object it has.
  Scope& inner = scopes_.emplace_back();
  const Chain& chain = chains_.emplace_back(Chain{spec.templateName, item.chain});
  // The flag `top` passes down to the template's root, so the plain object finally made for a
  // top-level instance is the one recorded in roots_. countsNode is false because RunStack counts
  // the whole instance once, through the outer item.
  std::vector<Item> local{{&t.root, item.parent, item.scene, &t.file, &inner, &chain, item.top, true, false}};
  RunStack(local, INT_MAX);
  GameObject* root = inner.root;
  // When a template's root is itself an instance, paths of the outer document must start at the
  // object the inner template produced.
  if (item.scopeRoot) item.scope->root = root;

  if (!spec.name.empty()) root->SetName(spec.name);
  // Runs once the template is complete, so the instance's values win; with nested instances the
  // outermost is applied last.
  ApplyPose(*root, spec);
  for (const OverrideSpec& o : spec.overrides) ApplyOverride(*root, o, item);
}

void DocumentBuilder::ApplyOverride(GameObject& instance, const OverrideSpec& o, const Item& item) {
  const ObjectSpec& spec = *item.spec;
  std::string where = fmt::format("{}: object \"{}\" override \"{}\"", *item.file, spec.path, o.path);
  Scope local{&instance, nullptr};
  GameObject* target = Find(local, o.path);
  if (!target)
    throw ContentError(fmt::format("{}: no object at that path in template \"{}\"", where, spec.templateName));
  if (o.active) target->SetActive(*o.active);
  if (!o.component) return;
  Component* component = nullptr;
  for (const auto& c : target->Components()) {
    const Component& candidate = *c;
    // The match is on the exact class: a component of a derived class is passed over.
    if (std::type_index(typeid(candidate)) == o.component->type) {
      component = c.get();
      break;
    }
  }
  if (!component) throw ContentError(fmt::format("{}: the object has no component {}", where, o.component->name));
  if (o.enabled) component->SetEnabled(*o.enabled);
  // References written in overrides belong to the document holding the instance.
  ApplyFields(*component, o.fields, fmt::format("{} component {}", where, o.component->name), item.scope, true);
}

// Reads the values into the component and queues the references found among them, since their
// targets may not exist yet. With `replacing`, references already queued for the same component
// and field are dropped first; otherwise ResolveReferences would still bind the template's target,
// even where the override is null.
void DocumentBuilder::ApplyFields(Component& component, const std::vector<FieldValue>& fields, const std::string& where,
                                  Scope* scope, bool replacing) {
  for (const FieldValue& fv : fields) {
    // An override's value replaces the template's, references included.
    if (replacing)
      std::erase_if(refs_, [&](const PendingRef& r) { return r.component == &component && r.field == fv.field; });
    std::string fieldWhere = fmt::format("{} field \"{}\"", where, fv.field->name);
    FieldReader reader([&](std::string path, FieldReader::Binder bind) {
      refs_.push_back({&component, fv.field, std::move(path), std::move(bind), scope, fieldWhere});
    });
    if (!fv.field->read(component, fv.value, reader)) throw ContentError(fieldWhere + ": " + reader.Error());
  }
}

// Walks a path one name at a time and returns null when a name has no match; among siblings of the
// same name the first wins. With a root set, "Head/Barrel" looks for Head among the root's
// children, and "" gives the root itself. Without one, the first name picks a scene root and the
// walk goes on from the second, so "" finds nothing.
GameObject* DocumentBuilder::Find(const Scope& scope, std::string_view path) {
  std::vector<std::string_view> names;
  for (std::size_t start = 0; !path.empty();) {
    std::size_t slash = path.find('/', start);
    names.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  GameObject* current = scope.root;
  std::size_t i = 0;
  if (!current) {
    if (!scope.sceneRoots || names.empty()) return nullptr;
    for (GameObject* r : *scope.sceneRoots)
      if (r->Name() == names[0]) {
        current = r;
        break;
      }
    i = 1;
  }
  for (; current && i < names.size(); ++i) {
    GameObject* found = nullptr;
    for (int c = 0; c < current->ChildCount() && !found; ++c)
      if (current->Child(c)->Name() == names[i]) found = current->Child(c);
    current = found;
  }
  return current;
}

// Call it after Build has returned true, or paths to objects still queued will not match. An empty
// string from bind means success; other text is the reason, worded to follow "the object".
void DocumentBuilder::ResolveReferences() {
  for (PendingRef& r : refs_) {
    GameObject* target = Find(*r.scope, r.path);
    if (!target) throw ContentError(fmt::format("{}: reference \"{}\" matches no object", r.where, r.path));
    std::string why = r.bind(*target);
    if (!why.empty()) throw ContentError(fmt::format("{}: reference \"{}\": the object {}", r.where, r.path, why));
  }
  refs_.clear();
}

// The queues go first, since their entries point at objects and components about to be destroyed.
// Only top objects are listed in roots_, so everything below them has to go with its root.
void DocumentBuilder::DestroyBuilt() {
  stack_.clear();
  refs_.clear();
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) engine_.DestroyImmediate(*it);
  roots_.clear();
}

}  // namespace Ember
