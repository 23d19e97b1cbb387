#pragma once

#include <algorithm>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace rubble {

class GameObject;

/// Bad content: the message names the file, the object path and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Content nested past the loader's limit. Passed up unchanged through the templates that hold
/// one another, so the message stays one short line.
class ContentNestingError : public ContentError {
 public:
  using ContentError::ContentError;
};

/// What field loading needs from the loader: references resolved within the document being read.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  /// The object a reference names: {"object": "Path/To/It"} in this document or
  /// {"template": "templates/file.json"}. Throws ContentError when it names nothing.
  virtual GameObject& ResolveObject(const nlohmann::json& reference) = 0;
  /// Throws a ContentError that says where in the content the problem lies.
  [[noreturn]] virtual void Fail(const std::string& message) const = 0;
};

/// What field dumping needs: how to name a referenced object in text.
class DumpContext {
 public:
  virtual ~DumpContext() = default;
  virtual std::string NameOf(const GameObject& object) const = 0;
};

/// The originals of a cloned tree and their copies, so references inside the tree can be pointed
/// at the copies; references to anything outside it are kept.
class CloneMap {
 public:
  void Add(const Object& original, Object& copy) {
    copies_.push_back({original.Id(), &copy});
    sorted_ = false;
  }

  template <class T>
  Ref<T> Remap(const Ref<T>& ref) const {
    // Sorted once, at the first lookup after the copies were made: a whole level is tens of
    // thousands of objects and components, where growing a hash map cost more than the copying.
    if (!sorted_) {
      std::sort(copies_.begin(), copies_.end(),
                [](const Entry& a, const Entry& b) { return a.original.index < b.original.index; });
      sorted_ = true;
    }
    auto it = std::lower_bound(copies_.begin(), copies_.end(), ref.Id().index,
                               [](const Entry& e, uint32_t index) { return e.original.index < index; });
    if (it == copies_.end() || !(it->original == ref.Id())) return ref;
    return Ref<T>(static_cast<T*>(it->copy));
  }

 private:
  struct Entry {
    ObjectId original;
    Object* copy;
  };
  mutable std::vector<Entry> copies_;
  mutable bool sorted_ = true;
};

}  // namespace rubble
