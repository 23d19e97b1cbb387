/*
 * Turns a parsed JSON document into a tree of dormant objects in two passes. The first walks the
 * document depth first, creating objects, cloning templates and adding components, and queues the
 * field values it meets in pending_. The second, run by Read once the whole tree stands, loads
 * those values. Queued entries point at components and into the JSON, so both must stay in place
 * until Read ends. The steps share where_, the place that Fail puts in its message, which is why
 * they set it again after nested work has moved it.
 */
#include "platform/scene/DocumentReader.h"

#include <algorithm>
#include <utility>

#include "platform/io/QuotedText.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Cloner.h"
#include "platform/scene/Content.h"

namespace rubble {
namespace {

using nlohmann::json;

// A member outside these sets is an error, so a misspelt one is reported rather than silently
// dropped. A new member has to be added here as well as where it is read.
const std::set<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                           "scale", "components", "children", "template", "overrides"};
const std::set<std::string> kComponentKeys = {"type", "enabled", "fields"};
// ApplyCommon could also set a name, position, rotation or scale; their absence here is what
// limits an override to tag, active and fields.
const std::set<std::string> kOverrideKeys = {"path", "component", "fields", "active", "tag"};

// Splits at each '/' and keeps empty parts: "A//B" gives "A", "", "B", and "A/" gives "A", "".
// Even an empty path gives one empty part, because the loop also runs when start equals the size,
// so FindByPath can read parts[0] without a check.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// `from` has already been matched, and `depth` is the index of the next part to match among its
// children. The search goes on after a match, so that siblings sharing a name are all found and
// FindByPath can tell that a path is ambiguous.
void CollectMatches(Transform& from, const std::vector<std::string>& parts, size_t depth,
                    std::vector<GameObject*>& found) {
  if (depth == parts.size()) {
    found.push_back(&from.Owner());
    return;
  }
  for (Transform* child : from.Children()) {
    if (child->Owner().Name() == parts[depth]) CollectMatches(*child, parts, depth + 1, found);
  }
}

// Counts levels with the root as 1, so a root with one child has height 2. The explicit stack
// keeps the walk from using call stack for each level.
int TreeHeight(const Transform& root) {
  int height = 0;
  std::vector<std::pair<const Transform*, int>> open{{&root, 1}};
  while (!open.empty()) {
    auto [t, depth] = open.back();
    open.pop_back();
    height = std::max(height, depth);
    for (const Transform* child : t->Children())
      open.emplace_back(child, depth + 1);
  }
  return height;
}

std::string TooDeep() {
  return "objects nest more than " + std::to_string(Content::MaxNesting) + " deep (the limit for content)";
}

std::string Where(const std::string& path, const std::string& typeName) {
  return (path.empty() ? std::string("(root)") : path) + ": " + typeName;
}

}  // namespace

DocumentReader::DocumentReader(Content& content, std::string file, bool isTemplate)
    : content_(content), file_(std::move(file)), isTemplate_(isTemplate) {}

void DocumentReader::Fail(const std::string& message) const {
  throw ContentError(file_ + ": " + (where_.empty() ? "" : where_ + ": ") + message);
}

std::string DocumentReader::ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// The document must outlive the call, since pending_ holds pointers into it. A reader serves one
// document: the tree is moved out at the end, while pending_ keeps its entries.
ObjectTree DocumentReader::Read(const json& document) {
  if (!document.is_object()) Fail("expected a JSON object");
  if (isTemplate_) {
    // A template file is itself one object definition, without an "objects" array around it.
    BuildObject(document, nullptr, "", 1);
  } else {
    for (const auto& [key, value] : document.items()) {
      if (key != "objects") Fail("unknown member " + Quoted(key) + " (a scene holds \"objects\")");
    }
    if (!document.contains("objects") || !document["objects"].is_array()) Fail("a scene needs an \"objects\" array");
    for (const json& object : document["objects"])
      BuildObject(object, nullptr, "", 1);
  }
  // Entries load in the order they were queued, so when two set the same field, the later one is
  // loaded last.
  for (const PendingFields& pending : pending_)
    SetFields(pending);
  where_.clear();
  return std::move(tree_);
}

// Builds one object and, through AddChildren, everything below it; a null `parent` makes a root.
// An object enters tree_ before its children do, so tree_.front() is the root of a template, as
// FindByPath expects.
GameObject& DocumentReader::BuildObject(const json& j, Transform* parent, const std::string& parentPath, int depth) {
  where_ = parentPath;
  // Checked before anything is created, so this also bounds the recursion through AddChildren:
  // depth 100 passes and 101 fails.
  if (depth > Content::MaxNesting) Fail(TooDeep());
  if (!j.is_object()) Fail("expected an object definition");
  // From here on, errors name the object itself when it has a name to go by.
  if (j.contains("name") && j["name"].is_string()) {
    where_ = isTemplate_ && !parent ? "(root)" : ChildPath(parentPath, j["name"].get<std::string>());
  }
  for (const auto& [key, value] : j.items()) {
    if (!kObjectKeys.contains(key)) Fail("unknown member " + Quoted(key) + " in an object");
  }
  // Decided before the name check, because an instance may leave out "name" and keep the one its
  // template has.
  if (j.contains("template")) return Instantiate(j, parent, parentPath, depth);
  if (j.contains("overrides")) Fail("\"overrides\" applies only to a template instance");
  if (!j.contains("name") || !j["name"].is_string()) Fail("an object needs a \"name\"");

  auto owned = std::make_unique<GameObject>(content_.GetEngine(), j["name"].get<std::string>());
  // The reference stays good after the pointer moves into tree_, and while tree_ grows, because
  // only the pointer moves and not the object.
  GameObject& object = *owned;
  tree_.push_back(std::move(owned));
  if (parent) object.GetTransform().SetParent(parent, false);
  // Paths inside a template start below its root: a child "Body" of the root "Bomb" is "Body"
  // there, but "Bomb/Body" in a scene.
  std::string path = isTemplate_ && !parent ? "" : ChildPath(parentPath, object.Name());
  ApplyCommon(object, j, false);
  if (j.contains("components")) AddComponents(object, j["components"], path);
  if (j.contains("children")) AddChildren(object, j["children"], path, depth);
  return object;
}

// Clones the template's dormant root, takes the clone's objects into tree_ and then applies what
// the instance adds. Overrides come after the added components, so they can reach those too, and
// before the added children, so their paths can name only objects that came from the template.
GameObject& DocumentReader::Instantiate(const json& j, Transform* parent, const std::string& parentPath, int depth) {
  if (!j["template"].is_string()) Fail("\"template\" must be a path inside the content folder");
  std::string templatePath = j["template"].get<std::string>();
  GameObject& prototype = TemplateAt(templatePath);
  // The clone's root takes the place at `depth` itself, hence the -1: at depth 99 a template of
  // height 2 reaches 98 + 2 = 100 and passes, while height 3 fails.
  if (depth - 1 + TreeHeight(prototype.GetTransform()) > Content::MaxNesting) Fail(TooDeep());
  ObjectTree copy = Cloner::CloneTree(prototype);
  // Taken before the loop below empties the pointers in `copy`.
  GameObject& root = *copy.front();
  for (auto& o : copy)
    tree_.push_back(std::move(o));
  if (parent) root.GetTransform().SetParent(parent, false);
  ApplyCommon(root, j, true);
  // Worked out after ApplyCommon, which may have renamed the root, so that the path carries the
  // final name.
  std::string path = isTemplate_ && !parent ? "" : ChildPath(parentPath, root.Name());
  if (j.contains("components")) AddComponents(root, j["components"], path);
  if (j.contains("overrides")) ApplyOverrides(root, j["overrides"], path);
  if (j.contains("children")) AddChildren(root, j["children"], path, depth);
  return root;
}

// Changes only what the JSON mentions, so an instance or an override target keeps the template's
// values for the rest. With `fromTemplate` false the name is skipped, since BuildObject has
// already constructed the object with it.
void DocumentReader::ApplyCommon(GameObject& object, const json& j, bool fromTemplate) {
  LoadContext& ctx = *this;
  auto text = [&](const char* key) {
    if (!j[key].is_string()) Fail(std::string("\"") + key + "\" must be text");
    return j[key].get<std::string>();
  };
  if (fromTemplate && j.contains("name")) object.SetName(text("name"));
  if (j.contains("tag")) object.SetTag(text("tag"));
  if (j.contains("active")) {
    bool active = true;
    FieldTraits<bool>::Load(active, j["active"], ctx);
    object.SetActive(active);
  }
  Transform& t = object.GetTransform();
  if (j.contains("position")) {
    Vector3 p;
    FieldTraits<Vector3>::Load(p, j["position"], ctx);
    t.SetLocalPosition(p);
  }
  if (j.contains("rotation")) {
    Quaternion q;
    FieldTraits<Quaternion>::Load(q, j["rotation"], ctx);
    t.SetLocalRotation(q);
  }
  if (j.contains("scale")) {
    Vector3 s;
    FieldTraits<Vector3>::Load(s, j["scale"], ctx);
    t.SetLocalScale(s);
  }
}

void DocumentReader::AddComponents(GameObject& object, const json& list, const std::string& path) {
  where_ = path;
  if (!list.is_array()) Fail("\"components\" must be an array");
  for (const json& c : list) {
    where_ = path;
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) Fail("a component needs a \"type\"");
    for (const auto& [key, value] : c.items()) {
      if (!kComponentKeys.contains(key)) Fail("unknown member " + Quoted(key) + " in a component");
    }
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* type = content_.Types().Find(typeName);
    if (!type) Fail("unknown component type " + Quoted(typeName));
    Component& component = object.AddComponent(*type);
    if (c.contains("enabled")) {
      bool enabled = true;
      FieldTraits<bool>::Load(enabled, c["enabled"], *this);
      component.SetEnabled(enabled);
    }
    // The location is stored now because where_ will have moved on by the time SetFields runs.
    if (c.contains("fields")) pending_.push_back({&component, &c["fields"], Where(path, typeName)});
  }
}

// Applies tag and active at once but queues fields, which therefore load after those of components
// the instance itself adds. A missing path, "" and "." all mean the instance's root.
void DocumentReader::ApplyOverrides(GameObject& instanceRoot, const json& list, const std::string& path) {
  where_ = path;
  if (!list.is_array()) Fail("\"overrides\" must be an array");
  for (const json& o : list) {
    where_ = path;
    if (!o.is_object()) Fail("an override must be an object");
    for (const auto& [key, value] : o.items()) {
      if (!kOverrideKeys.contains(key)) Fail("unknown member " + Quoted(key) + " in an override");
    }
    std::string targetPath = o.contains("path") && o["path"].is_string() ? o["path"].get<std::string>() : "";
    GameObject* target = &instanceRoot;
    if (!targetPath.empty() && targetPath != ".") {
      Transform* t = instanceRoot.GetTransform().Find(targetPath);
      if (!t) Fail("the override's path " + Quoted(targetPath) + " names no object of the template");
      target = &t->Owner();
    }
    std::string targetWhere = targetPath.empty() || targetPath == "." ? path : ChildPath(path, targetPath);
    if (o.contains("tag") || o.contains("active")) ApplyCommon(*target, o, true);
    if (o.contains("fields")) {
      if (!o.contains("component") || !o["component"].is_string())
        Fail("an override with fields names its \"component\"");
      std::string typeName = o["component"].get<std::string>();
      Component* component = nullptr;
      // The first component with that type name is taken; a second one of the same type on the
      // object is not reached.
      for (const auto& c : target->Components()) {
        if (c->Type().name == typeName) {
          component = c.get();
          break;
        }
      }
      // Errors up to here name the instance; from here they name the overridden object, such as
      // "Bomb/Body".
      where_ = targetWhere;
      if (!component) Fail("no " + Quoted(typeName) + " to override on this object");
      pending_.push_back({component, &o["fields"], Where(targetWhere, typeName)});
    }
  }
}

void DocumentReader::AddChildren(GameObject& object, const json& list, const std::string& path, int depth) {
  where_ = path;
  if (!list.is_array()) Fail("\"children\" must be an array");
  for (const json& child : list)
    BuildObject(child, &object.GetTransform(), path, depth + 1);
}

// Runs in the second pass. where_ is narrowed to the single field, as in "A/B: Button.onClick", so
// that a failure inside a loader names it as well.
void DocumentReader::SetFields(const PendingFields& pending) {
  where_ = pending.where;
  if (!pending.fields->is_object()) Fail("\"fields\" must be an object");
  const TypeInfo& type = pending.component->Type();
  for (const auto& [name, value] : pending.fields->items()) {
    where_ = pending.where + "." + name;
    const FieldInfo* field = type.FindField(name);
    if (!field) Fail("unknown field");
    if (field->access == Access::Private) Fail("the field is private and cannot be set from content");
    // The reader passes itself as the context, which gives the loader ResolveObject for references
    // and Fail for bad values.
    field->load(*pending.component, value, *this);
  }
}

// In a template the path starts below the root; in a scene its first part names a root object.
// Returns null when nothing matches and fails when several objects do, rather than picking one.
GameObject* DocumentReader::FindByPath(const std::string& path) {
  std::vector<GameObject*> found;
  if (isTemplate_) {
    if (tree_.empty()) return nullptr;
    if (path == "." || path.empty()) return tree_.front().get();
    CollectMatches(tree_.front()->GetTransform(), SplitPath(path), 0, found);
  } else {
    std::vector<std::string> parts = SplitPath(path);
    for (const auto& o : tree_) {
      // tree_ lists objects of every level, so the parent test keeps only roots. The root has used
      // up parts[0], so matching goes on at index 1.
      if (!o->GetTransform().Parent() && o->Name() == parts[0]) CollectMatches(o->GetTransform(), parts, 1, found);
    }
  }
  if (found.size() > 1)
    Fail("the reference " + Quoted(path) + " is ambiguous: " + std::to_string(found.size()) +
         " objects have that path");
  return found.empty() ? nullptr : found.front();
}

GameObject& DocumentReader::TemplateAt(const std::string& path) {
  try {
    return content_.Template(path);
  } catch (const ContentNestingError&) {
    // Passed on untouched to keep its type and message; going through Fail would turn it into a
    // plain ContentError with another prefix for each template in the chain.
    throw;
  } catch (const ContentError& e) {
    // Say where the template was asked for, as well as what is wrong with it.
    Fail("template " + Quoted(path) + ": " + e.what());
  }
}

// Accepts an object with exactly one member, so one holding both "object" and "template" is
// refused, and so is a null that gets this far. A template reference yields the shared dormant
// root itself, not a clone as in Instantiate.
GameObject& DocumentReader::ResolveObject(const json& reference) {
  if (reference.is_object() && reference.size() == 1 && reference.contains("object") &&
      reference["object"].is_string()) {
    std::string path = reference["object"].get<std::string>();
    GameObject* target = FindByPath(path);
    if (!target) Fail("the reference " + Quoted(path) + " names no object in " + file_);
    return *target;
  }
  if (reference.is_object() && reference.size() == 1 && reference.contains("template") &&
      reference["template"].is_string()) {
    return TemplateAt(reference["template"].get<std::string>());
  }
  Fail("expected a reference: {\"object\": \"Path/To/Object\"}, {\"template\": \"templates/file.json\"} or null");
}

}  // namespace rubble
