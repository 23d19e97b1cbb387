/*
 * Owns the scene's objects and drives their life: joining, activation, hook passes, timed
 * sequences and destruction. Components are also listed in three parallel arrays indexed by
 * worldSlot_, where a departed one leaves a hole until CompactIfSparse closes it. Activation
 * enters a component in the per-frame hook lists and queues its start; RunPendingStarts must run
 * the start before the hook passes will call it. Destroy marks and queues, and FlushDestroys later
 * runs the teardown hooks and deletes.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// Visits a parent before its children. The activation walks depend on this, because a child's flag
// is worked out from the parent's updated one.
template <class Fn>
void ForEachInTree(GameObject& root, Fn&& fn) {
  fn(root);
  // Copy: a hook may re-parent or add children while we walk.
  std::vector<Transform*> children = root.GetTransform().Children();
  for (Transform* child : children)
    ForEachInTree(child->Owner(), fn);
}

// One counter serves all worlds, so a new world's revision differs from any that an earlier world
// gave out.
uint64_t NextRevision() {
  static uint64_t last = 0;
  return ++last;
}

}  // namespace

World::World(Engine& engine) : engine_(&engine), mainCameraRevision_(NextRevision()) {}

// Goes through the normal destroy path so that teardown hooks run. That path reads the engine's
// time, which must therefore still be available here.
World::~World() {
  DestroyAll();
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<GameObject>(*engine_, std::move(name));
  GameObject& ref = *object;
  Join(std::move(object));
  // A new object counts as active, so linking it under an inactive parent switches it off. It has
  // no components yet, so no hooks run.
  if (parent) ref.GetTransform().SetParent(parent, false);
  RefreshActivation(ref);
  return ref;
}

// Only lists the objects and their components; no hook runs here. Awaken is what settles the
// active flags and runs the creation hooks.
void World::Adopt(ObjectTree tree) {
  for (auto& object : tree) {
    for (auto& c : object->components_)
      Join(*c);
    Join(std::move(object));
  }
}

// Errs on the side of a new revision: the tag alone decides, whether or not the object holds a
// camera.
void World::MainCameraMayHaveChanged(const GameObject& object) {
  if (object.CompareTag(kMainCameraTag)) mainCameraRevision_ = NextRevision();
}

void World::OnTagChanged(const std::string& from, const std::string& to) {
  if (from == kMainCameraTag || to == kMainCameraTag) mainCameraRevision_ = NextRevision();
}

void World::Join(std::unique_ptr<GameObject> object) {
  MainCameraMayHaveChanged(*object);
  object->world_ = this;
  object->worldSlot_ = objects_.size();
  objects_.push_back(std::move(object));
}

void World::Join(Component& c) {
  MainCameraMayHaveChanged(*c.owner_);
  // The first component gets 1, which leaves 0 for one that has never joined.
  c.joinOrder_ = ++joined_;
  c.worldSlot_ = components_.size();
  components_.push_back(&c);
  componentTypes_.push_back(c.type_);
  componentLive_.push_back(c.IsActiveAndEnabled());
}

void World::NoteLive(const Component& c) {
  // A component that has not joined has slot 0, which may belong to another, so the pointer is
  // compared before the slot is written.
  if (c.worldSlot_ < components_.size() && components_[c.worldSlot_] == &c)
    componentLive_[c.worldSlot_] = c.IsActiveAndEnabled();
}

void World::NoteLive(const GameObject& object) {
  for (const auto& c : object.components_)
    NoteLive(*c);
}

// The flag and the list membership change together. Callers do this before running the enabled or
// disabled hook, so a hook that switches its own component again finds the state already settled.
void World::SetRunning(Component& c, bool running) {
  c.enabledHookDone_ = running;
  for (HookPass* pass : {&physicsStepPass_, &framePass_, &lateFramePass_}) {
    // Types without the hook are kept out of the list, which is why RunHook can call it without a
    // null check.
    if (!(c.type_->hooks.*(pass->hook))) continue;
    if (running) {
      pass->members.Add(c.joinOrder_, c);
    } else {
      pass->members.Remove(c.joinOrder_);
    }
  }
}

void World::Forget(Component& c) {
  MainCameraMayHaveChanged(*c.owner_);
  if (c.enabledHookDone_) SetRunning(c, false);
  if (c.worldSlot_ < components_.size() && components_[c.worldSlot_] == &c) {
    // A hole is left in all three arrays so that the slots of the other components stay right.
    components_[c.worldSlot_] = nullptr;
    componentTypes_[c.worldSlot_] = nullptr;
    componentLive_[c.worldSlot_] = false;
    ++componentHoles_;
  }
}

// Two walks: the flags of the whole tree are settled first, so that the first creation hook
// already reads correct activity further down.
void World::Awaken(GameObject& root) {
  ForEachInTree(root, [&](GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    bool active = object.activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    if (active != object.activeInHierarchy_) MainCameraMayHaveChanged(object);
    object.activeInHierarchy_ = active;
    NoteLive(object);
  });
  ForEachInTree(root, [&](GameObject& object) {
    if (object.activeInHierarchy_ && !object.pendingDestroy_) ActivateComponents(object);
  });
}

void World::RefreshActivation(GameObject& object) {
  ForEachInTree(object, [&](GameObject& o) {
    Transform* parent = o.GetTransform().Parent();
    bool active = o.activeSelf_ && (!parent || parent->Owner().activeInHierarchy_);
    // Only real changes count. A child switched off by its own flag is already inactive when its
    // parent goes off, so it gets no second disabled hook.
    if (active == o.activeInHierarchy_) return;
    MainCameraMayHaveChanged(o);
    o.activeInHierarchy_ = active;
    NoteLive(o);
    if (active) {
      ActivateComponents(o);
    } else {
      DeactivateComponents(o);
    }
  });
}

void World::ActivateComponents(GameObject& object) {
  // By index: a creation hook may add components to its own object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // A hook of an earlier component may have switched the object off; the remaining ones then
    // wait for its next activation.
    if (!object.activeInHierarchy_) return;
    if (!c.created_) {
      CreateComponent(c);
    } else if (c.enabled_ && !c.enabledHookDone_) {
      SetRunning(c, true);
      if (auto hook = c.type_->hooks.onEnabled) hook(c);
      QueueStart(c);
    }
  }
}

void World::CreateComponent(Component& c) {
  // Set before the hook, so that an activation set off from inside it does not create the
  // component twice. A disabled component is created too, but gets no enabled hook or start yet.
  c.created_ = true;
  if (auto hook = c.type_->hooks.onCreate) hook(c);
  // Checked after the hook, which may have disabled the component, switched its object off, or
  // already caused it to be enabled.
  if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.enabledHookDone_) {
    SetRunning(c, true);
    if (auto hook = c.type_->hooks.onEnabled) hook(c);
    QueueStart(c);
  }
}

void World::DeactivateComponents(GameObject& object) {
  for (auto& c : object.components_) {
    // Sequences end when the object is deactivated. Disabling just the component, in
    // OnEnabledChanged, leaves them running.
    StopSequences(*c);
    if (c->enabledHookDone_) {
      SetRunning(*c, false);
      if (auto hook = c->type_->hooks.onDisabled) hook(*c);
    }
  }
}

void World::QueueStart(Component& c) {
  // A component switched off and on again before the next RunPendingStarts is still queued from
  // the first time and must not be added twice.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.emplace_back(c);
}

void World::OnComponentAdded(Component& c) {
  Join(c);
  if (c.owner_->activeInHierarchy_) CreateComponent(c);
}

void World::OnEnabledChanged(Component& c) {
  MainCameraMayHaveChanged(*c.owner_);
  NoteLive(c);
  // Here the flag alone is enough: ActivateComponents reads it once the object becomes active.
  if (!c.created_ || !c.owner_->activeInHierarchy_) return;
  if (c.enabled_ && !c.enabledHookDone_) {
    SetRunning(c, true);
    if (auto hook = c.type_->hooks.onEnabled) hook(c);
    QueueStart(c);
  } else if (!c.enabled_ && c.enabledHookDone_) {
    SetRunning(c, false);
    if (auto hook = c.type_->hooks.onDisabled) hook(c);
  }
}

void World::RunPendingStarts() {
  // Start hooks may create objects whose own starts are then due too.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> due;
    due.swap(pendingStarts_);
    for (const Ref<Component>& ref : due) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the checks below, so that a component passed over while disabled can be
      // queued again.
      c->startQueued_ = false;
      if (c->started_ || c->owner_->pendingDestroy_) continue;
      if (!c->IsActiveAndEnabled()) continue;  // queued again when next enabled
      c->started_ = true;
      if (auto hook = c->type_->hooks.onStart) hook(*c);
    }
  }
}

void World::RunHook(HookPass& pass) {
  // Components that joined during the pass have not started and are skipped by the check below.
  pass.members.ForEach([&](Component& c) {
    if (!c.started_ || !c.enabled_ || !c.owner_->activeInHierarchy_ || c.owner_->pendingDestroy_) return;
    (c.type_->hooks.*(pass.hook))(c);
  });
}

void World::RunPhysicsStepHooks() {
  RunHook(physicsStepPass_);
}
void World::RunFrameHooks() {
  RunHook(framePass_);
}
void World::RunLateFrameHooks() {
  RunHook(lateFramePass_);
}

void World::StartSequence(Component& owner, Sequence sequence) {
  // On an inactive object the sequence is dropped, not held back for later.
  if (!owner.owner_->activeInHierarchy_ || sequence.Done()) return;
  sequences_.push_back({Ref<Component>(owner), std::move(sequence), engine_->GetTime().FrameCount()});
  // Run at once up to the first wait. Index, not reference: the sequence may start others.
  size_t index = sequences_.size() - 1;
  // While this is set, DeleteTree and RunSequences keep the entry even if it is stopped, so a
  // coroutine is not erased from inside its own Resume.
  sequences_[index].running = true;
  sequences_[index].sequence.Resume();
  sequences_[index].running = false;
}

void World::StopSequences(const Component& owner) {
  for (RunningSequence& s : sequences_) {
    // Only marked, because the caller may be the very sequence being stopped. The entry is erased
    // later.
    if (s.owner.Id() == owner.Id()) s.stopped = true;
  }
}

bool World::SequenceIsDue(const RunningSequence& s) const {
  const Time& time = engine_->GetTime();
  // A sequence that last ran in frame 10 can resume in frame 11 at the earliest, even if its wake
  // time has already passed.
  if (time.FrameCount() <= s.suspendedInFrame) return false;
  const WakeCondition& wake = s.sequence.Wake();
  switch (wake.clock) {
    case WakeCondition::Clock::NextFrame:
      return true;
    case WakeCondition::Clock::GameTime:
      return time.GameTimePrecise() >= wake.at;
    case WakeCondition::Clock::RealTime:
      return time.UnscaledTimePrecise() >= wake.at;
  }
  return false;
}

void World::RunSequences() {
  // The count is taken up front: sequences started during the pass have already run to their first
  // wait and are not visited until the next one.
  size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    RunningSequence& s = sequences_[i];
    Component* owner = s.owner.Get();
    if (s.stopped || !owner || !owner->owner_->activeInHierarchy_ || owner->owner_->pendingDestroy_) {
      s.stopped = true;
      continue;
    }
    if (s.sequence.Done() || !SequenceIsDue(s)) continue;
    s.running = true;
    // Resuming may start new sequences and grow the vector, so reach the entry by index again.
    sequences_[i].sequence.Resume();
    sequences_[i].running = false;
    sequences_[i].suspendedInFrame = engine_->GetTime().FrameCount();
  }
  std::erase_if(sequences_, [](const RunningSequence& s) { return !s.running && (s.stopped || s.sequence.Done()); });
}

void World::Destroy(GameObject& object, float delay) {
  if (object.world_ != this) return;
  if (delay > 0) {
    // The object is not marked yet and runs on as usual. With a delay of 2 at game time 10, it
    // goes in the first flush at time 12 or later.
    delayedDestroys_.push_back({Ref<GameObject>(object), engine_->GetTime().GameTimePrecise() + delay});
    return;
  }
  if (object.pendingDestroy_) return;
  // The mark covers the whole subtree, so start and per-frame hooks pass it over from now on, and
  // destroying any part of it again without delay does nothing.
  ForEachInTree(object, [](GameObject& o) { o.pendingDestroy_ = true; });
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component& component) {
  // The component keeps running until the flush. Queuing it twice does no harm, since the second
  // reference reads as none once the first has deleted it.
  componentDestroyQueue_.emplace_back(component);
}

void World::KeepAlive(GameObject& object) {
  // Marked from the root down, because DestroyAllButKept looks at roots alone. An object added
  // below later is unmarked, but stays for as long as it hangs from a kept root.
  GameObject& root = object.GetTransform().Root().Owner();
  ForEachInTree(root, [](GameObject& o) { o.keptAlive_ = true; });
}

void World::FlushDestroys() {
  double now = engine_->GetTime().GameTimePrecise();
  for (DelayedDestroy& d : delayedDestroys_) {
    if (GameObject* o = d.object.Get(); o && d.at <= now) {
      Destroy(*o);
      // An empty reference is the sign for the erase below, which also clears entries whose object
      // has gone by other means.
      d.object.Reset();
    }
  }
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

  // Destroy hooks may ask for more destroys; keep going until none are left.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const Ref<Component>& ref : components) {
      if (Component* c = ref.Get()) {
        // The hooks run while the component is still on its object. It then leaves the world's
        // arrays, and the erase deletes it.
        TearDown(*c);
        GameObject& owner = c->Owner();
        Forget(*c);
        std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
      }
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const Ref<GameObject>& ref : objects) {
      if (GameObject* o = ref.Get()) {
        // Every tree in the batch gets its hooks before any is deleted, so a destroy hook can
        // still reach other objects that are going with it.
        ForEachInTree(*o, [&](GameObject& each) { TearDown(each); });
      }
    }
    for (const Ref<GameObject>& ref : objects) {
      if (GameObject* o = ref.Get()) DeleteTree(*o);
    }
  }
  CompactIfSparse();
}

void World::TearDown(GameObject& object) {
  for (auto& c : object.components_)
    TearDown(*c);
}

void World::TearDown(Component& c) {
  StopSequences(c);
  if (c.enabledHookDone_) {
    SetRunning(c, false);
    if (auto hook = c.type_->hooks.onDisabled) hook(c);
  }
  if (c.created_) {
    // Cleared before the hook, so that the hook runs once even when an object was queued by itself
    // and then again as part of its parent's tree.
    c.created_ = false;
    if (auto hook = c.type_->hooks.onDestroyed) hook(c);
  }
}

void World::DeleteTree(GameObject& root) {
  // Collected before anything is unlinked or deleted, as the tree can no longer be walked after
  // that.
  std::vector<GameObject*> doomed;
  ForEachInTree(root, [&](GameObject& o) { doomed.push_back(&o); });
  root.GetTransform().SetParent(nullptr, false);
  for (GameObject* o : doomed) {
    MainCameraMayHaveChanged(*o);
    for (auto& c : o->components_)
      Forget(*c);
  }
  // Unlinking the doomed objects from one another must not run activation hooks.
  for (GameObject* o : doomed)
    o->world_ = nullptr;
  // Stopped sequences hold coroutine frames that point into these components: end them first.
  std::erase_if(sequences_, [](const RunningSequence& s) { return !s.running && s.stopped; });
  // Deleted in the order they joined, as they always were: the ids they free are handed out
  // again in that order.
  std::vector<size_t> slots;
  slots.reserve(doomed.size());
  for (GameObject* o : doomed) {
    if (o->worldSlot_ < objects_.size() && objects_[o->worldSlot_].get() == o) slots.push_back(o->worldSlot_);
  }
  std::sort(slots.begin(), slots.end());
  for (size_t slot : slots)
    objects_[slot].reset();
  // The emptied places stay in the list as nulls, which is why the loops over objects_ test each
  // entry.
  objectHoles_ += slots.size();
}

void World::CompactIfSparse() {
  // HookList does not allow compacting during a pass, so FlushDestroys, which ends here, does not
  // belong inside a per-frame hook.
  for (HookPass* pass : {&physicsStepPass_, &framePass_, &lateFramePass_})
    pass->members.Compact();
  // Only once half the places are empty, so that each compaction is paid for by the deletions
  // before it, however few objects each frame destroys.
  if (objectHoles_ > 0 && objectHoles_ * 2 >= objects_.size()) {
    // With 10 places, 4 holes are left alone and 5 bring this about. The order is kept, so
    // searches still find the object that joined first.
    std::erase(objects_, nullptr);
    for (size_t i = 0; i < objects_.size(); ++i)
      objects_[i]->worldSlot_ = i;
    objectHoles_ = 0;
  }
  if (componentHoles_ > 0 && componentHoles_ * 2 >= components_.size()) {
    size_t kept = 0;
    for (size_t i = 0; i < components_.size(); ++i) {
      if (!components_[i]) continue;
      // Moves entries down within the same arrays; kept never passes i, so nothing is overwritten
      // before it is read. From {a, null, c}, c moves from slot 2 to slot 1 and the size becomes
      // 2.
      components_[kept] = components_[i];
      componentTypes_[kept] = componentTypes_[i];
      componentLive_[kept] = componentLive_[i];
      components_[kept]->worldSlot_ = kept;
      ++kept;
    }
    components_.resize(kept);
    componentTypes_.resize(kept);
    componentLive_.resize(kept);
    componentHoles_ = 0;
  }
}

void World::DestroyAllButKept() {
  for (const auto& o : objects_) {
    // Destroy only queues, so objects_ does not change under the loop; children go with their
    // root.
    if (o && !o->keptAlive_ && !o->GetTransform().Parent()) Destroy(*o);
  }
  FlushDestroys();
}

void World::DestroyAll() {
  for (const auto& o : objects_) {
    if (o && !o->GetTransform().Parent()) Destroy(*o);
  }
  FlushDestroys();
}

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  // A plain name matches an active object at any depth. "A/B" needs a root named A, and the search
  // goes on to the next such root if this one leads to no active B.
  std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || !o->activeInHierarchy_ || o->Name() != first) continue;
    if (slash == std::string_view::npos) return o.get();
    // A path starts from a root object.
    if (o->GetTransform().Parent()) continue;
    Transform* t = o->GetTransform().Find(nameOrPath.substr(slash + 1));
    if (t && t->Owner().activeInHierarchy_) return &t->Owner();
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o && o->activeInHierarchy_ && o->CompareTag(tag)) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& o : objects_) {
    if (o && o->activeInHierarchy_ && o->CompareTag(tag)) found.push_back(o.get());
  }
  return found;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> roots;
  for (const auto& o : objects_) {
    // Inactive roots are included, unlike in the searches above.
    if (o && !o->GetTransform().Parent()) roots.push_back(o.get());
  }
  return roots;
}

}  // namespace rubble
