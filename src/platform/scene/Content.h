#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/TypeInfo.h"

namespace rubble {

/// The game's content folder: the build list ("build.json", scene build index to scene file),
/// the scene files and the templates they instantiate. Each file is read and checked once, into
/// dormant objects that scene loads and clones copy from. Every problem is a ContentError that
/// names the file, the object path and the field.
class Content {
 public:
  /// How deep objects may nest in a scene or template, the objects of instantiated templates
  /// counted, and how many templates may hold one another in a chain. Real levels stay under ten;
  /// the limit keeps hostile content from exhausting the stack.
  static constexpr int MaxNesting = 100;

  Content(Engine& engine, std::filesystem::path root, const TypeRegistry& types);
  ~Content();

  /// Reads "build.json".
  void LoadBuildList();
  int SceneCount() const { return static_cast<int>(sceneFiles_.size()); }
  const std::string& SceneFile(int index) const { return sceneFiles_.at(index); }
  /// The dormant roots of scene `index`, read on first use.
  std::vector<const GameObject*> SceneRoots(int index);
  /// The dormant root of a template, by its path inside the content folder, read on first use.
  GameObject& Template(const std::string& relativePath);
  /// Reads and checks every scene of the build list and every template they use.
  void ValidateAll();

  /// "template:templates/bomb.json" for a template's dormant object (with the path below its
  /// root), or nullopt for anything else.
  std::optional<std::string> NameOfDormant(const GameObject& object) const;
  const TypeRegistry& Types() const { return *types_; }
  Engine& GetEngine() const { return *engine_; }
  const std::filesystem::path& Root() const { return root_; }
  /// The file at `relativePath`, which must stay inside the content folder.
  std::filesystem::path Resolve(const std::string& relativePath) const;

 private:
  ObjectTree ReadDocument(const std::string& relativePath, bool isTemplate);

  Engine* engine_;
  std::filesystem::path root_;
  const TypeRegistry* types_;
  std::vector<std::string> sceneFiles_;
  std::vector<std::optional<ObjectTree>> scenes_;
  std::map<std::string, ObjectTree> templates_;
  std::set<std::string> templatesBeingRead_;
};

}  // namespace rubble
