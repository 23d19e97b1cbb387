#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/HookList.h"
#include "platform/core/Ref.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/runtime/Sequence.h"

namespace rubble {

/// The tag of the objects the main camera is looked for on.
inline constexpr std::string_view kMainCameraTag = "MainCamera";

/// A set of objects built together, flat, with their parent links already made: a scene file's
/// contents, a template, or a clone of either. Objects without a parent are the roots.
using ObjectTree = std::vector<std::unique_ptr<GameObject>>;

/// The live scene: owns every object in play, runs their components' hooks, and carries out
/// destruction at the end of the frame so that nothing disappears in the middle of an update.
class World {
 public:
  explicit World(Engine& engine);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// A new, empty, active object at the root (or under `parent`).
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// Takes a built tree into play without running any hook; Awaken runs them.
  void Adopt(ObjectTree tree);
  /// Runs the creation and enabled hooks of every component in this tree that is active and has
  /// not yet been created, parents first; their start hooks follow before their first frame.
  void Awaken(GameObject& root);

  /// Destroys the object and everything below it at the end of this frame, or after `delay`
  /// seconds of frame time.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component);
  /// Keeps the object's whole tree alive across scene loads.
  void KeepAlive(GameObject& object);
  /// Destroys, now, every object that is not kept alive (a scene being replaced).
  void DestroyAllButKept();
  /// Destroys, now, every object (the end of the run).
  void DestroyAll();

  /// The first active object with this name, or path of names ("Canvas/Panel").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> FindAllOfType() const;
  template <class T>
  T* FindOfType() const;
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const { return objects_.size() - objectHoles_; }

  /// Changes whenever an object tagged kMainCameraTag joins or leaves the world, turns active or
  /// inactive, gains, loses, enables or disables a component, or when an object takes or drops
  /// that tag: while it stays the same, so does the answer to "which camera is the main one".
  /// Unique across worlds, so a value kept from one never matches another.
  uint64_t MainCameraRevision() const { return mainCameraRevision_; }

  // The phases of a frame, run by the engine in its order.
  void RunPendingStarts();
  void RunPhysicsStepHooks();
  void RunFrameHooks();
  void RunLateFrameHooks();
  void RunSequences();
  /// Carries out the destroys asked for, and the delayed ones now due.
  void FlushDestroys();

  // Used by objects and components.
  void RefreshActivation(GameObject& object);
  void OnComponentAdded(Component& component);
  void OnEnabledChanged(Component& component);
  void OnTagChanged(const std::string& from, const std::string& to);
  void StartSequence(Component& owner, Sequence sequence);
  void StopSequences(const Component& owner);

 private:
  struct RunningSequence {
    Ref<Component> owner;
    Sequence sequence;
    long suspendedInFrame = 0;
    bool running = false;
    bool stopped = false;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double at = 0;
  };

  /// One per-frame hook and the running components that declare it.
  struct HookPass {
    void (*HookTable::*hook)(Component&);
    HookList members;
  };

  void Join(std::unique_ptr<GameObject> object);
  void Join(Component& component);
  /// Sets whether the component runs its hooks, and with it its place in the hook passes.
  void SetRunning(Component& component, bool running);
  /// Takes a component that is about to be deleted out of every list that names it.
  void Forget(Component& component);
  void MainCameraMayHaveChanged(const GameObject& object);
  void NoteLive(const Component& component);
  void NoteLive(const GameObject& object);
  void ActivateComponents(GameObject& object);
  void DeactivateComponents(GameObject& object);
  void CreateComponent(Component& component);
  void QueueStart(Component& component);
  void TearDown(GameObject& object);
  void TearDown(Component& component);
  void DeleteTree(GameObject& root);
  void CompactIfSparse();
  bool SequenceIsDue(const RunningSequence& s) const;
  void RunHook(HookPass& pass);

  Engine* engine_;
  // Both in the order they joined, null where deleted until compacted.
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  /// Each one's type beside it (null where deleted): a search by type reads these, not the
  /// components themselves, most of which are of other types.
  std::vector<const TypeInfo*> componentTypes_;
  /// Whether each is active and enabled, kept up as they switch: a search by type passes over the
  /// rest without reading them, scattered as they are in memory.
  std::vector<uint8_t> componentLive_;
  size_t objectHoles_ = 0;
  size_t componentHoles_ = 0;
  uint64_t joined_ = 0;
  uint64_t mainCameraRevision_;
  HookPass physicsStepPass_{&HookTable::onPhysicsStep, {}};
  HookPass framePass_{&HookTable::onFrame, {}};
  HookPass lateFramePass_{&HookTable::onLateFrame, {}};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<RunningSequence> sequences_;
};

/// Remembers, for each component type met, whether its components are a T, so that a search over
/// thousands of components asks once per type. Types that share a slot take turns.
template <class T>
class TypeFilter {
 public:
  bool Matches(const TypeInfo& type, Component& example) {
    Slot& slot = slots_[type.index % slots_.size()];
    if (slot.type != &type) slot = {&type, dynamic_cast<T*>(&example) != nullptr};
    return slot.matches;
  }

 private:
  struct Slot {
    const TypeInfo* type = nullptr;
    bool matches = false;
  };
  std::array<Slot, 128> slots_{};
};

template <class T>
std::vector<T*> World::FindAllOfType() const {
  std::vector<T*> found;
  TypeFilter<T> isT;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (componentLive_[i] && isT.Matches(*componentTypes_[i], *components_[i]))
      found.push_back(static_cast<T*>(components_[i]));
  }
  return found;
}

template <class T>
T* World::FindOfType() const {
  TypeFilter<T> isT;
  for (size_t i = 0; i < components_.size(); ++i) {
    if (componentLive_[i] && isT.Matches(*componentTypes_[i], *components_[i])) return static_cast<T*>(components_[i]);
  }
  return nullptr;
}

}  // namespace rubble
