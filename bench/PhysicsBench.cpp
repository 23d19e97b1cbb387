// One physics step of block towers hit by three fast projectiles: through the engine (a frame of
// exactly one fixed step: sync, step, write-back, contact tracking, hooks) against Bullet alone
// stepping the same bodies in the same run. Reports both and the engine's overhead.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSetup.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/runtime/Engine.h"

namespace rubble {
namespace {

// The same value serves as the engine's frame length, its fixed step and Bullet's step. If they
// differed, a frame could hold no physics step or several, and the two sides would do unequal
// work.
constexpr float kStep = 0.02f;
// At 0.02 s a step this is 3 units per step, three times a ball's diameter, so both scenes turn on
// continuous collision for the projectiles.
constexpr float kProjectileSpeed = 150;
constexpr int kRelaunchEvery = 50;

/// Where the scene's pieces go, shared by both versions.
struct Layout {
  std::vector<Vector3> boxes;
  std::vector<Vector3> projectiles;

  // Towers are five boxes high on a near-square grid: 200 boxes give 40 towers, and ceil(sqrt(40))
  // makes rows of 7. A count that is not a multiple of five is rounded down.
  explicit Layout(int boxCount) {
    int towers = boxCount / 5;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(towers))));
    for (int t = 0; t < towers; ++t) {
      for (int level = 0; level < 5; ++level)
        boxes.push_back({(t % side) * 2.0f, 0.5f + level, (t / side) * 2.0f});
    }
    // The balls start 20 units before the first column, at z 0, 2 and 4, so each flies along x
    // into its own row of towers.
    for (int i = 0; i < 3; ++i)
      projectiles.push_back({-20, 0.5f + i, i * 2.0f});
  }
};

/// A content folder with one empty scene, removed afterwards.
class BenchContent {
 public:
  // The process id keeps concurrent runs apart. Each stream is a temporary, closed at the end of
  // its statement, so the files are complete before an engine reads them.
  BenchContent() : root_(std::filesystem::temp_directory_path() / ("rubble-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root_ / "content" / "scenes");
    std::ofstream(root_ / "content" / "build.json") << R"({"scenes": ["scenes/empty.json"]})";
    std::ofstream(root_ / "content" / "scenes" / "empty.json") << R"({"objects": []})";
  }
  ~BenchContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  EngineSettings Settings() const {
    EngineSettings s;
    s.contentFolder = root_ / "content";
    s.dataFolder = root_ / "data";
    return s;
  }

 private:
  std::filesystem::path root_;
};

// Keeps a pointer to the layout, which must outlive the scene because Relaunch reads it again. The
// registry is declared before the engine, so it is destroyed after it.
class EngineScene {
 public:
  EngineScene(const Layout& layout, const BenchContent& content) : layout_(&layout) {
    RegisterPhysicsTypes(types_);
    engine_ = std::make_unique<Engine>(content.Settings(), types_);
    engine_->SetPhysics(CreateBulletPhysicsWorld(*engine_));
    engine_->GetTime().SetFixedDeltaTime(kStep);
    engine_->Start(0);
    World& world = engine_->GetWorld();
    GameObject& ground = world.CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {200, 1, 200};
    for (Vector3 p : layout.boxes) {
      GameObject& box = world.CreateObject("Block");
      box.GetTransform().SetPosition(p);
      box.AddComponent<BoxCollider>();
      // Bullet alone damps nothing: match it.
      box.AddComponent<Rigidbody>().angularDrag = 0;
    }
    // The balls get no position here; the Relaunch call that ends the constructor places them and
    // gives them their speed.
    for (size_t i = 0; i < layout.projectiles.size(); ++i) {
      GameObject& ball = world.CreateObject("Projectile");
      ball.AddComponent<SphereCollider>();
      Rigidbody& rb = ball.AddComponent<Rigidbody>();
      rb.collisionDetectionMode = CollisionDetectionMode::Continuous;
      rb.angularDrag = 0;
      projectiles_.push_back(&rb);
    }
    Relaunch();
  }

  // Only the projectiles go back to their start. The boxes stay where earlier hits left them, in
  // both scenes alike.
  void Relaunch() {
    for (size_t i = 0; i < projectiles_.size(); ++i) {
      projectiles_[i]->GetTransform().SetPositionAndRotation(layout_->projectiles[i], Quaternion::Identity());
      projectiles_[i]->SetVelocity({kProjectileSpeed, 0, 0});
    }
  }
  void Step() { engine_->RunFrame(kStep); }

 private:
  const Layout* layout_;
  TypeRegistry types_;
  std::unique_ptr<Engine> engine_;
  std::vector<Rigidbody*> projectiles_;
};

// Member order matters: the world is built from the four Bullet objects declared above it. The
// bodies and shapes below it are destroyed before it, so the destructor first takes the bodies out
// of the world.
class BareScene {
 public:
  explicit BareScene(const Layout& layout)
      : layout_(&layout),
        dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_),
        ground_(btVector3(100, 0.5f, 100)),
        box_(btVector3(0.5f, 0.5f, 0.5f)),
        ball_(0.5f) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Mass 0 makes the body static. The ground's top lies at y = 0, where the lowest boxes,
    // centred at 0.5, rest.
    Add(ground_, 0, {0, -0.5f, 0});
    for (Vector3 p : layout.boxes)
      Add(box_, 1, p);
    for (Vector3 p : layout.projectiles) {
      btRigidBody& ball = Add(ball_, 1, p);
      // The swept test applies once a ball moves more than 0.5 in a step; at launch it moves 3.
      ball.setCcdMotionThreshold(0.5f);
      ball.setCcdSweptSphereRadius(0.5f);
      projectiles_.push_back(&ball);
    }
    Relaunch();
  }
  ~BareScene() {
    for (auto& b : bodies_)
      world_.removeRigidBody(b.get());
  }

  void Relaunch() {
    for (size_t i = 0; i < projectiles_.size(); ++i) {
      btVector3 p(layout_->projectiles[i].x, layout_->projectiles[i].y, layout_->projectiles[i].z);
      projectiles_[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
      // Setting the world transform leaves Bullet's separate interpolation transform at the old
      // place, so it is moved too.
      projectiles_[i]->setInterpolationWorldTransform(projectiles_[i]->getWorldTransform());
      projectiles_[i]->setLinearVelocity(btVector3(kProjectileSpeed, 0, 0));
      projectiles_[i]->setAngularVelocity(btVector3(0, 0, 0));
      // A ball that came to rest may be asleep, and setting its velocity does not wake it.
      projectiles_[i]->activate();
    }
  }
  // With zero substeps allowed, Bullet advances by exactly the time given, in one step, with no
  // accumulator carrying time over.
  void Step() { world_.stepSimulation(kStep, 0); }

 private:
  // The shape is shared, not owned. Bodies are held by pointer, so the returned reference stays
  // valid when the vector grows.
  btRigidBody& Add(btCollisionShape& shape, float mass, Vector3 p) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(bodies_.back().get());
    return *bodies_.back();
  }

  const Layout* layout_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape ground_, box_;
  btSphereShape ball_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<btRigidBody*> projectiles_;
};

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The two versions step in turn, so that both see the same machine load and the same motion.
void BM_PhysicsStep(benchmark::State& state) {
  Layout layout(static_cast<int>(state.range(0)));
  BenchContent content;
  EngineScene engine(layout, content);
  BareScene bare(layout);
  double engineSeconds = 0, bareSeconds = 0;
  long steps = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine.Step();
    double engineStep = SecondsSince(start);
    start = std::chrono::steady_clock::now();
    bare.Step();
    bareSeconds += SecondsSince(start);
    engineSeconds += engineStep;
    // Only the engine's step counts as the benchmark's time; Bullet's goes into the counters, and
    // relaunching falls outside both clocks.
    state.SetIterationTime(engineStep);
    if (++steps % kRelaunchEvery == 0) {
      engine.Relaunch();
      bare.Relaunch();
    }
  }
  state.counters["engine_us"] = engineSeconds / static_cast<double>(steps) * 1e6;
  state.counters["bullet_us"] = bareSeconds / static_cast<double>(steps) * 1e6;
  // Relative to Bullet alone: 120 us against 100 us gives 20.
  state.counters["overhead_pct"] = (engineSeconds / bareSeconds - 1) * 100;
}

// The fixed 1000 iterations cover 20 s of simulated time and 20 relaunches, so each run times the
// same stretch of motion.
BENCHMARK(BM_PhysicsStep)->Arg(200)->Arg(800)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
}  // namespace rubble
