/*
 * Reads the build list, scenes and templates from the content folder and keeps the resulting
 * object trees as originals for cloning. Paths go through Resolve, ParseFile turns read and parse
 * failures into ContentError, and DocumentReader builds the objects. LoadBuildList has to run
 * before SceneRoots because it sizes the scene cache. Scenes are cached by build index, templates
 * by path on first request.
 */
#include "platform/scene/Content.h"

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/reflect/Contexts.h"
#include "platform/scene/DocumentReader.h"

namespace rubble {

Content::Content(Engine& engine, std::filesystem::path root, const TypeRegistry& types)
    : engine_(&engine), root_(std::filesystem::weakly_canonical(root)), types_(&types) {}

Content::~Content() = default;

std::filesystem::path Content::Resolve(const std::string& relativePath) const {
  std::filesystem::path candidate = std::filesystem::weakly_canonical(root_ / relativePath);
  // Compares whole path components after ".." has been folded away. With root /data/content, the
  // candidate /data/content2/a.json differs at the last root component, so rootEnd stops short and
  // the path is refused.
  auto [rootEnd, unused] = std::mismatch(root_.begin(), root_.end(), candidate.begin(), candidate.end());
  if (std::filesystem::path(relativePath).is_absolute() || rootEnd != root_.end()) {
    throw ContentError(relativePath + ": the path leads outside the content folder");
  }
  return candidate;
}

namespace {

nlohmann::json ParseFile(const std::filesystem::path& path, const std::string& name) {
  std::string error;
  auto text = files::ReadAllText(path, error);
  if (!text) throw ContentError(name + ": " + error);
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double is refused here too.
    throw ContentError(name + ": malformed JSON: " + e.what());
  }
}

}  // namespace

void Content::LoadBuildList() {
  const std::string name = "build.json";
  nlohmann::json j = ParseFile(Resolve(name), name);
  // The size check also refuses any key besides "scenes".
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array() || j.size() != 1) {
    throw ContentError(name + ": expected {\"scenes\": [\"scenes/file.json\", ...]}");
  }
  sceneFiles_.clear();
  for (const auto& s : j["scenes"]) {
    if (!s.is_string()) throw ContentError(name + ": each scene is a file path inside the content folder");
    std::string file = s.get<std::string>();
    // Called only for its exception, so a path outside the folder fails here and not when the
    // scene is read.
    Resolve(file);
    sceneFiles_.push_back(file);
  }
  if (sceneFiles_.empty()) throw ContentError(name + ": the build list holds no scene");
  scenes_.clear();
  scenes_.resize(sceneFiles_.size());
}

ObjectTree Content::ReadDocument(const std::string& relativePath, bool isTemplate) {
  nlohmann::json document = ParseFile(Resolve(relativePath), relativePath);
  DocumentReader reader(*this, relativePath, isTemplate);
  return reader.Read(document);
}

std::vector<const GameObject*> Content::SceneRoots(int index) {
  // at() throws for an index outside the list, which also covers the unchecked accesses below.
  if (!scenes_.at(index)) scenes_[index] = ReadDocument(sceneFiles_[index], false);
  std::vector<const GameObject*> roots;
  for (const auto& o : *scenes_[index]) {
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  }
  return roots;
}

GameObject& Content::Template(const std::string& relativePath) {
  // Different spellings of one path share a key: "a/../b.json" and "b.json" both become "b.json".
  std::string key = std::filesystem::relative(Resolve(relativePath), root_).generic_string();
  auto it = templates_.find(key);
  if (it != templates_.end()) return *it->second.front();
  // A key still in this set means its read has not finished, as when template A holds B and B
  // holds A.
  if (templatesBeingRead_.contains(key)) throw ContentError(relativePath + ": the template contains itself");
  if (templatesBeingRead_.size() >= MaxNesting) {
    throw ContentNestingError(relativePath + ": templates hold one another more than " + std::to_string(MaxNesting) +
                              " deep (the limit for content)");
  }
  templatesBeingRead_.insert(key);
  ObjectTree tree;
  try {
    tree = ReadDocument(key, true);
  } catch (...) {
    // Without this, a later request for the same template would be reported as containing itself.
    templatesBeingRead_.erase(key);
    throw;
  }
  templatesBeingRead_.erase(key);
  return *templates_.emplace(key, std::move(tree)).first->second.front();
}

void Content::ValidateAll() {
  // Reading every scene up front makes a broken one fail at startup, and leaves them all cached
  // for later loads.
  for (int i = 0; i < SceneCount(); ++i)
    SceneRoots(i);
}

std::optional<std::string> Content::NameOfDormant(const GameObject& object) const {
  const GameObject& root = const_cast<GameObject&>(object).GetTransform().Root().Owner();
  for (const auto& [file, tree] : templates_) {
    if (tree.front().get() != &root) continue;
    std::string name = "template:" + file;
    if (&root != &object) {
      std::string full = object.Path();
      // The root's own name is replaced by the file: Path() "Crate/Lid" in crate.json gives
      // "template:crate.json/Lid".
      name += "/" + full.substr(full.find('/') + 1);
    }
    return name;
  }
  // Only templates are searched, so objects of scene trees and live clones end up here.
  return std::nullopt;
}

}  // namespace rubble
