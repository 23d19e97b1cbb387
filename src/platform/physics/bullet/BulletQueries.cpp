/*
 * Answers ray and sphere queries from the Bullet world that the simulation steps. Both start with
 * SyncTransforms, so they see moves and component changes made since the last step, and may
 * rebuild records to do so. The callbacks drop triggers before any exact shape test unless asked
 * for them. A hit leads through the object's user pointer to its Record, where the child index
 * selects the collider.
 */
#include <cmath>

#include "platform/physics/bullet/BulletRecords.h"

namespace rubble {
namespace {

using Record = BulletPhysicsWorld::Record;

// Relies on BuildRecord setting this flag for trigger records.
bool IsTrigger(const btBroadphaseProxy* proxy) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, bool triggers)
      : ClosestRayResultCallback(from, to), includeTriggers(triggers) {}

  // The base test still applies Bullet's group and mask filter.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (includeTriggers || !IsTrigger(proxy)) && ClosestRayResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    // Only called for a hit nearer than any so far; a compound names its child here.
    childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    // The base stores the hit and returns its fraction, which shortens the rest of the search.
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
  }

  bool includeTriggers;
  int childIndex = -1;
};

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
  SphereOverlap(const btCollisionObject& probe, bool triggers) : probe(&probe), includeTriggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return (includeTriggers || !IsTrigger(proxy)) && ContactResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    // Boxes also report points at a positive distance: only real overlaps count.
    if (point.getDistance() > 0) return 0;
    // The probe may come as either side of the pair, so the other object and its child index are
    // picked to match.
    bool probeFirst = wrap0->getCollisionObject() == probe;
    const btCollisionObject* other = probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
    const auto* r = static_cast<const Record*>(other->getUserPointer());
    Collider* c = r ? r->ColliderAt(probeFirst ? index1 : index0) : nullptr;
    // One collider can report several contact points but is listed once.
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }

  const btCollisionObject* probe;
  bool includeTriggers;
  std::vector<Collider*> found;
};

}  // namespace

bool BulletPhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                                 bool includeTriggers) {
  SyncTransforms();
  Vector3 unit = direction.Normalized();
  // Written as a negation so that NaN is refused as well as zero and negative distances. On every
  // false return `hit` is left untouched.
  if (unit == Vector3::Zero() || !(maxDistance > 0)) return false;
  // Bullet needs an end point: an unbounded ray reaches far past any level.
  float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
  ClosestRay ray(from, to, includeTriggers);
  world_->rayTest(from, to, ray);
  if (!ray.hasHit()) return false;
  const auto* r = static_cast<const Record*>(ray.m_collisionObject->getUserPointer());
  Collider* c = r ? r->ColliderAt(ray.childIndex) : nullptr;
  // A nearest hit that leads to no collider counts as a miss; nothing farther along is tried.
  if (!c) return false;
  hit.point = FromBullet(ray.m_hitPointWorld);
  hit.normal = FromBullet(ray.m_hitNormalWorld.normalized());
  // The direction has unit length, so the fraction scales straight to distance: 0.25 of a ray of
  // 20 is 5.
  hit.distance = ray.m_closestHitFraction * length;
  hit.collider = c;
  hit.rigidbody = c->AttachedRigidbody();
  return true;
}

std::vector<Collider*> BulletPhysicsWorld::OverlapSphere(Vector3 centre, float radius, bool includeTriggers) {
  SyncTransforms();
  // A negative radius is treated as zero.
  btSphereShape sphere(std::max(radius, 0.0f));
  // The probe is never added to the world, so it can live on the stack for this one test.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
  SphereOverlap overlap(probe, includeTriggers);
  world_->contactTest(&probe, overlap);
  return overlap.found;
}

}  // namespace rubble
