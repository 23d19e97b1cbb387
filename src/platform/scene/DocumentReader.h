#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/reflect/Contexts.h"

namespace rubble {

class Content;

/// Reads one scene or template file into dormant objects. Objects and components are built
/// first; field values are set after, so that references may point anywhere in the document.
class DocumentReader final : public LoadContext {
 public:
  DocumentReader(Content& content, std::string file, bool isTemplate);

  /// Builds the objects of the parsed document; throws ContentError.
  ObjectTree Read(const nlohmann::json& document);

  GameObject& ResolveObject(const nlohmann::json& reference) override;
  [[noreturn]] void Fail(const std::string& message) const override;

 private:
  struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    std::string where;  // object path and component type, for errors
  };

  // `depth` counts the object itself: a root is at depth 1.
  GameObject& BuildObject(const nlohmann::json& j, Transform* parent, const std::string& path, int depth);
  GameObject& Instantiate(const nlohmann::json& j, Transform* parent, const std::string& path, int depth);
  void ApplyCommon(GameObject& object, const nlohmann::json& j, bool fromTemplate);
  void AddComponents(GameObject& object, const nlohmann::json& list, const std::string& path);
  void ApplyOverrides(GameObject& instanceRoot, const nlohmann::json& list, const std::string& path);
  void AddChildren(GameObject& object, const nlohmann::json& list, const std::string& path, int depth);
  void SetFields(const PendingFields& pending);
  GameObject* FindByPath(const std::string& path);
  GameObject& TemplateAt(const std::string& path);
  static std::string ChildPath(const std::string& parent, const std::string& name);

  Content& content_;
  std::string file_;
  bool isTemplate_;
  ObjectTree tree_;
  std::vector<PendingFields> pending_;
  std::string where_;
};

}  // namespace rubble
