/*
 * Turns a shape description into the Bullet collision shape for it, owned by the caller. Boxes and
 * spheres return from the first switch; capsules leave it and reach a second one that picks by
 * axis.
 */
#include "platform/physics/bullet/BulletRecords.h"

namespace rubble {

std::unique_ptr<btCollisionShape> BuildShape(const ShapeDescription& shape) {
  switch (shape.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(shape.radius);
    case ShapeKind::Capsule:
      break;
  }
  switch (shape.axis) {
    case CapsuleDirection::X:
      return std::make_unique<btCapsuleShapeX>(shape.radius, shape.segment);
    case CapsuleDirection::Z:
      return std::make_unique<btCapsuleShapeZ>(shape.radius, shape.segment);
    case CapsuleDirection::Y:
      break;
  }
  // Bullet's plain capsule class already runs along Y.
  return std::make_unique<btCapsuleShape>(shape.radius, shape.segment);
}

}  // namespace rubble
