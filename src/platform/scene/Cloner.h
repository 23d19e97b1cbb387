#pragma once

#include "platform/core/World.h"
#include "platform/reflect/Contexts.h"

namespace rubble {

/// Copies object trees: names, tags, active flags, local transforms, components and their
/// described public fields. References into the copied trees are pointed at the copies; the
/// copies are dormant (no hooks run) until a world adopts and awakens them.
class Cloner {
 public:
  /// Copies the tree under `root`; the copy's root is the first object of the result.
  static ObjectTree CloneTree(const GameObject& root);
  /// Copies several trees as one set, so references between them land on the copies.
  static ObjectTree CloneTrees(const std::vector<const GameObject*>& roots);
};

}  // namespace rubble
