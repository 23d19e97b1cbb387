#include <algorithm>

#include "platform/physics/bullet/BulletRecords.h"

namespace rubble {
namespace {

using Record = BulletPhysicsWorld::Record;

Record* RecordOf(const btCollisionObject* object) {
  return static_cast<Record*>(object->getUserPointer());
}

/// A body's trigger does not report the body it belongs to.
bool SameBody(const Record& a, const Record& b) {
  return a.rigidbody && a.rigidbody == b.rigidbody;
}

/// Collects every trigger a shape passes through on its way from one pose to the next.
struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
  explicit TriggerSweep(const Record& mover) : mover(&mover) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const Record* r = RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return r && r->kind == RecordKind::Trigger && !SameBody(*r, *mover);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
    Record* r = RecordOf(result.m_hitCollisionObject);
    if (std::find(hits.begin(), hits.end(), r) == hits.end()) hits.push_back(r);
    return m_closestHitFraction;  // keep looking past this one
  }

  const Record* mover;
  std::vector<Record*> hits;
};

/// One side of a touch gets its hooks: the collider's object, then its body's object if that differs.
template <class Fn>
void SendToSide(Collider& self, Fn&& call) {
  Ref<GameObject> objects[2] = {Ref<GameObject>(self.Owner()), nullptr};
  if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->Owner() != &self.Owner())
    objects[1] = Ref<GameObject>(rb->Owner());
  for (const Ref<GameObject>& ref : objects) {
    // By index and through the reference: a hook may add components or destroy things.
    for (size_t i = 0;; ++i) {
      GameObject* object = ref.Get();
      if (!object || i >= object->Components().size()) break;
      Component& c = *object->Components()[i];
      if (c.IsActiveAndEnabled()) call(c);
    }
  }
}

struct ContactEvent {
  BulletPhysicsWorld::Touch touch;
  std::vector<ContactPoint> points;  // normals point from colliderB towards colliderA
};

std::vector<ContactPoint> PointsOf(const BulletPhysicsWorld::Touch& t) {
  std::vector<ContactPoint> points;
  if (!t.manifold) return points;
  const Record* r0 = RecordOf(t.manifold->getBody0());
  const Record* r1 = RecordOf(t.manifold->getBody1());
  Collider* first = t.swapped ? t.colliderB.Get() : t.colliderA.Get();
  Collider* second = t.swapped ? t.colliderA.Get() : t.colliderB.Get();
  for (int i = 0; i < t.manifold->getNumContacts(); ++i) {
    const btManifoldPoint& p = t.manifold->getContactPoint(i);
    if (r0->ColliderAt(p.m_index0) != first || r1->ColliderAt(p.m_index1) != second) continue;
    Vector3 at = FromBullet((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from body 1 towards body 0.
    Vector3 normal = FromBullet(p.m_normalWorldOnB);
    points.push_back({at, t.swapped ? -normal : normal});
  }
  return points;
}

}  // namespace

void BulletPhysicsWorld::TrackTouches() {
  std::vector<Touch>& now = found_;
  now.clear();
  int manifolds = dispatcher_->getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
    int count = manifold->getNumContacts();
    if (count == 0) continue;
    Record* r0 = RecordOf(manifold->getBody0());
    Record* r1 = RecordOf(manifold->getBody1());
    if (!r0 || !r1) continue;
    bool trigger = r0->kind == RecordKind::Trigger || r1->kind == RecordKind::Trigger;
    if (trigger && SameBody(*r0, *r1)) continue;
    btScalar threshold = manifold->getContactBreakingThreshold();
    // Single shapes on both sides make one pair: the first point that touches settles it.
    bool onePair = r0->parts.size() == 1 && r1->parts.size() == 1;
    const Collider *last0 = nullptr, *last1 = nullptr;
    for (int i = 0; i < count; ++i) {
      const btManifoldPoint& p = manifold->getContactPoint(i);
      // Predictive points sit ahead of the bodies; these two tests fire in the step of the impact.
      bool touches = trigger ? p.getDistance() <= 0 : (p.getDistance() <= threshold || p.getAppliedImpulse() > 0);
      if (!touches) continue;
      const Record::Part* p0 = r0->PartAt(p.m_index0);
      const Record::Part* p1 = r1->PartAt(p.m_index1);
      if (!p0 || !p1 || (p0->live == last0 && p1->live == last1)) continue;
      Collider* c0 = p0->live;
      Collider* c1 = p1->live;
      last0 = c0;
      last1 = c1;
      Touch t;
      uint64_t k0 = p0->key, k1 = p1->key;
      t.swapped = k0 > k1;
      t.a = std::min(k0, k1);
      t.b = std::max(k0, k1);
      t.liveA = t.swapped ? c1 : c0;
      t.liveB = t.swapped ? c0 : c1;
      btVector3 relative = r1->velocityBefore - r0->velocityBefore;
      t.relativeVelocity = FromBullet(t.swapped ? -relative : relative);
      t.trigger = trigger;
      t.manifold = manifold;
      now.push_back(t);
      if (onePair) break;
    }
  }
  if (triggerRecords_ > 0) SweepIntoTriggers(now);
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.SamePair(y); }),
            now.end());

  // One merge pass: new pairs began, missing ones ended, and the rest keep the velocities they
  // began with.
  std::vector<Touch> began, ended;
  auto old = touching_.begin();
  for (Touch& t : now) {
    while (old != touching_.end() && *old < t)
      ended.push_back(*old++);
    if (old != touching_.end() && old->SamePair(t)) {
      t.colliderA = old->colliderA;
      t.colliderB = old->colliderB;
      t.relativeVelocity = old->relativeVelocity;
      ++old;
    } else {
      t.colliderA = t.liveA;
      t.colliderB = t.liveB;
      began.push_back(t);
    }
  }
  ended.insert(ended.end(), old, touching_.end());
  touching_.swap(now);
  if (!began.empty() || !ended.empty()) Dispatch(began, ended);
}

void BulletPhysicsWorld::SweepIntoTriggers(std::vector<Touch>& touching) {
  // The bodies that moved this step are the ones whose poses were just written back.
  for (Record* r : written_) {
    if (r->parts.empty()) continue;
    const btTransform& after = r->body->getWorldTransform();
    // Slower bodies overlap what they pass through in some step, and the manifolds see it.
    if ((after.getOrigin() - r->poseBefore.getOrigin()).length2() <= r->innerRadius * r->innerRadius) continue;
    const btCompoundShape* compound =
        r->shape && r->shape->isCompound() ? static_cast<btCompoundShape*>(r->shape.get()) : nullptr;
    for (size_t i = 0; i < r->parts.size(); ++i) {
      Collider* mover = r->parts[i].collider.Get();
      btTransform local = compound ? compound->getChildTransform(static_cast<int>(i)) : btTransform::getIdentity();
      TriggerSweep sweep(*r);
      world_->convexSweepTest(static_cast<const btConvexShape*>(r->childShapes[i].get()), r->poseBefore * local,
                              after * local, sweep);
      for (Record* hit : sweep.hits) {
        Collider* trigger = hit->ColliderAt(0);
        Touch t;
        uint64_t km = KeyOf(mover->Id()), kt = KeyOf(trigger->Id());
        t.a = std::min(km, kt);
        t.b = std::max(km, kt);
        t.liveA = km < kt ? mover : trigger;
        t.liveB = km < kt ? trigger : mover;
        t.trigger = true;
        touching.push_back(t);
      }
    }
  }
}

void BulletPhysicsWorld::Dispatch(const std::vector<Touch>& began, const std::vector<Touch>& ended) {
  // Points first: a hook may rebuild bodies, and with them the manifolds.
  std::vector<ContactEvent> begins;
  for (const Touch& t : began) {
    if (!t.trigger) begins.push_back({t, PointsOf(t)});
  }
  auto sendContact = [](bool begin, const Touch& t, const std::vector<ContactPoint>& points) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? t.colliderA.Get() : t.colliderB.Get();
      Collider* other = side == 0 ? t.colliderB.Get() : t.colliderA.Get();
      if (!self || !other) return;
      Contact k;
      k.thisCollider = self;
      k.collider = other;
      k.rigidbody = other->AttachedRigidbody();
      k.gameObject = &other->Owner();
      k.relativeVelocity = side == 0 ? t.relativeVelocity : -t.relativeVelocity;
      k.contacts = points;
      if (side == 1) {
        for (ContactPoint& p : k.contacts)
          p.normal = -p.normal;
      }
      SendToSide(*self, [&](Component& c) {
        if (auto hook = begin ? c.Type().hooks.onContactBegin : c.Type().hooks.onContactEnd) hook(c, k);
      });
    }
  };
  auto sendTrigger = [](bool enter, const Touch& t) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? t.colliderA.Get() : t.colliderB.Get();
      Collider* other = side == 0 ? t.colliderB.Get() : t.colliderA.Get();
      if (!self || !other) return;
      SendToSide(*self, [&](Component& c) {
        if (auto hook = enter ? c.Type().hooks.onTriggerEnter : c.Type().hooks.onTriggerLeave) hook(c, *other);
      });
    }
  };
  for (const ContactEvent& e : begins)
    sendContact(true, e.touch, e.points);
  for (const Touch& t : ended) {
    if (!t.trigger) sendContact(false, t, {});
  }
  for (const Touch& t : began) {
    if (t.trigger) sendTrigger(true, t);
  }
  for (const Touch& t : ended) {
    if (t.trigger) sendTrigger(false, t);
  }
}

}  // namespace rubble
