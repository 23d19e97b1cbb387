// Which records the simulation holds. A record is rebuilt only when what it should hold changed;
// the records in question after a few components changed are found from those components, so that
// breaking one block among thousands costs what that block touches, not a scan of the scene. Either
// way the records end up in the same order, so the simulation meets its bodies in the same order.

#include <algorithm>

#include "platform/physics/bullet/BulletRecords.h"

namespace rubble {
namespace {

/// What a body's velocity and sleep looked like, to carry across a rebuild of its record.
struct Motion {
  btVector3 linear, angular;
  int activation;
};

template <class T>
void KeepRunning(std::vector<T*>& components) {
  std::erase_if(components, [](const T* c) { return !c->IsActiveAndEnabled(); });
}

using Record = BulletPhysicsWorld::Record;

Record* Find(const std::unordered_map<uint64_t, Record*>& map, uint64_t key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

Rigidbody* OwningBody(const Collider& collider) {
  for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->Owner().Components()) {
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

void BulletPhysicsWorld::MarkComponentChanged(Component& component) {
  Change change{Ref<Component>(component), Ref<GameObject>(component.Owner()), KeyOf(component.Id()),
                Change::Kind::Collider};
  if (dynamic_cast<Rigidbody*>(&component)) {
    change.kind = Change::Kind::Body;
  } else if (dynamic_cast<Joint*>(&component)) {
    change.kind = Change::Kind::Joint;
  }
  changes_.push_back(change);
}

BulletPhysicsWorld::Desired& BulletPhysicsWorld::Layout::Slot(RecordKind kind, uint64_t owner, Rigidbody* rb) {
  auto [it, added] = index.try_emplace(owner, desired.size());
  if (added) desired.push_back({kind, owner, Ref<Rigidbody>(rb), {}});
  return desired[it->second];
}

void BulletPhysicsWorld::Place(Layout& layout, const std::vector<Collider*>& colliders,
                               const std::vector<Rigidbody*>& bodies) {
  for (Collider* c : colliders) {
    Rigidbody* rb = OwningBody(*c);
    c->attachedRigidbody_ = rb;
    if (c->isTrigger) {
      layout.Slot(RecordKind::Trigger, KeyOf(c->Id()), rb).colliders.push_back(c);
    } else if (rb) {
      layout.Slot(RecordKind::Body, KeyOf(rb->Id()), rb).colliders.push_back(c);
    } else {
      layout.Slot(RecordKind::Static, KeyOf(c->Id()), nullptr).colliders.push_back(c);
    }
  }
  // Bodies without colliders of their own still fall.
  for (Rigidbody* rb : bodies)
    layout.Slot(RecordKind::Body, KeyOf(rb->Id()), rb);
}

void BulletPhysicsWorld::DescribeScene(Layout& layout) {
  World& scene = engine_->GetWorld();
  Place(layout, scene.FindAllOfType<Collider>(), scene.FindAllOfType<Rigidbody>());
  for (auto& r : records_)
    r->inQuestion = true;
  jointComponents_.clear();
  for (Joint* joint : scene.FindAllOfType<Joint>())
    jointComponents_.emplace_back(*joint);
}

void BulletPhysicsWorld::DescribeChanges(Layout& layout) {
  // A record is in question when it holds a changed collider, belongs to a changed body, or would
  // gain a collider that is in question; every collider it holds is then placed again.
  std::vector<Record*> inQuestion;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  auto question = [&](Record* r) {
    if (r && !r->inQuestion) {
      r->inQuestion = true;
      inQuestion.push_back(r);
    }
  };
  for (const Change& change : changes_) {
    switch (change.kind) {
      case Change::Kind::Collider:
        question(Find(byCollider_, change.key));
        if (auto* c = static_cast<Collider*>(change.component.Get())) colliders.push_back(c);
        break;
      case Change::Kind::Body:
        question(Find(byOwner_, change.key));
        if (auto* rb = static_cast<Rigidbody*>(change.component.Get())) bodies.push_back(rb);
        // A body switched on or off takes or gives up the colliders below it.
        if (GameObject* object = change.owner.Get()) {
          for (Collider* c : object->GetComponentsInChildren<Collider>(true))
            colliders.push_back(c);
        }
        break;
      case Change::Kind::Joint:
        if (auto* joint = static_cast<Joint*>(change.component.Get())) jointComponents_.emplace_back(*joint);
        break;
    }
  }
  for (size_t records = 0, placed = 0; records < inQuestion.size() || placed < colliders.size();) {
    for (; records < inQuestion.size(); ++records) {
      const Record& r = *inQuestion[records];
      for (const Record::Part& p : r.parts) {
        if (Collider* c = p.collider.Get()) colliders.push_back(c);
      }
      if (Rigidbody* rb = r.rigidbody.Get(); rb && r.kind == RecordKind::Body) bodies.push_back(rb);
    }
    for (; placed < colliders.size(); ++placed) {
      Collider& c = *colliders[placed];
      question(Find(byCollider_, KeyOf(c.Id())));
      if (!c.isTrigger && c.IsActiveAndEnabled()) {
        if (Rigidbody* rb = OwningBody(c)) question(Find(byOwner_, KeyOf(rb->Id())));
      }
    }
  }
  // In the order a scan of the whole scene would meet them.
  KeepRunning(colliders);
  SortByJoinOrderAndDropRepeats(colliders);
  KeepRunning(bodies);
  SortByJoinOrderAndDropRepeats(bodies);
  Place(layout, colliders, bodies);
}

void BulletPhysicsWorld::RebuildIfStale() {
  if (!layoutStale_ && changes_.empty()) return;
  Layout layout;
  if (layoutStale_) {
    DescribeScene(layout);
  } else {
    DescribeChanges(layout);
  }
  layoutStale_ = false;
  changes_.clear();
  ApplyLayout(layout);
  BuildJoints();
}

void BulletPhysicsWorld::ApplyLayout(Layout& layout) {
  // Keep the records that still hold the same things; rebuild the rest, keeping bodies' motion.
  std::vector<Desired>& desired = layout.desired;
  std::vector<bool> kept(desired.size(), false);
  std::vector<const btRigidBody*> leaving;
  for (auto& owned : records_) {
    Record& r = *owned;
    if (!r.inQuestion) continue;
    auto it = layout.index.find(KeyOf(r.PoseOwnerId()));
    bool same = it != layout.index.end() && !r.shapeChanged;
    if (same) {
      const Desired& d = desired[it->second];
      same = d.kind == r.kind && d.rigidbody == r.rigidbody && d.colliders.size() == r.parts.size();
      for (size_t i = 0; same && i < d.colliders.size(); ++i)
        same = r.parts[i].collider.Get() == d.colliders[i];
    }
    if (same) {
      kept[it->second] = true;
      r.inQuestion = false;
    } else {
      leaving.push_back(r.body.get());
    }
  }
  // Joints go before the bodies they hold.
  if (!leaving.empty()) {
    RemoveJoints([&](const JointRecord& j) {
      return std::find(leaving.begin(), leaving.end(), j.a) != leaving.end() ||
             std::find(leaving.begin(), leaving.end(), j.b) != leaving.end();
    });
  }
  std::unordered_map<uint64_t, Motion> motions;
  // A scene load takes every record away at once.
  bool everyRecordLeaves = leaving.size() == records_.size();
  if (everyRecordLeaves) world_->RemoveEveryObject();
  std::erase_if(bodiesByDepth_, [](const Record* r) { return r->inQuestion; });
  std::erase_if(records_, [&](std::unique_ptr<Record>& r) {
    if (!r->inQuestion) return false;
    if (r->kind == RecordKind::Body) {
      motions[KeyOf(r->PoseOwnerId())] = {r->body->getLinearVelocity(), r->body->getAngularVelocity(),
                                          r->body->getActivationState()};
    }
    Forget(*r);
    if (!everyRecordLeaves) RemoveRecord(*r);
    return true;
  });
  for (size_t i = 0; i < desired.size(); ++i) {
    if (kept[i]) continue;
    std::unique_ptr<Record> r = BuildRecord(desired[i]);
    if (auto m = motions.find(desired[i].owner); m != motions.end() && r->IsDynamic()) {
      r->body->setLinearVelocity(m->second.linear);
      r->body->setAngularVelocity(m->second.angular);
      if (m->second.activation == ISLAND_SLEEPING) r->body->setActivationState(ISLAND_SLEEPING);
    }
    Remember(*r);
    records_.push_back(std::move(r));
  }
}

void BulletPhysicsWorld::Remember(Record& r) {
  byOwner_[KeyOf(r.PoseOwnerId())] = &r;
  for (const Record::Part& p : r.parts)
    byCollider_[p.key] = &r;
  triggerRecords_ += r.kind == RecordKind::Trigger;
  if (r.kind == RecordKind::Body) {
    // Parents first; among equals, in the order the records were made.
    auto at = std::upper_bound(bodiesByDepth_.begin(), bodiesByDepth_.end(), r.depth,
                               [](int depth, const Record* other) { return depth < other->depth; });
    bodiesByDepth_.insert(at, &r);
  }
}

void BulletPhysicsWorld::Forget(const Record& r) {
  byOwner_.erase(KeyOf(r.PoseOwnerId()));
  for (const Record::Part& p : r.parts)
    byCollider_.erase(p.key);
  triggerRecords_ -= r.kind == RecordKind::Trigger;
}

}  // namespace rubble
