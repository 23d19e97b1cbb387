/*
 * Builds the engine's services, drives the frame loop and swaps scenes. RunFrame advances the
 * clocks and input first, then runs physics, frame hooks, sequences and tweens, and ends with
 * pending destroys and any scene load that LoadScene queued. Scene loads and Instantiate share one
 * path: clone a tree, hand it to the world, then awaken its roots. A file-level pointer set by the
 * constructor lets code without an object reach the engine.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/io/Files.h"
#include "platform/physics/PhysicsSetup.h"
#include "platform/scene/Cloner.h"

namespace rubble {
namespace {

Engine* current = nullptr;

}  // namespace

namespace detail {
double GameTimeNow() {
  return Engine::Current().GetTime().GameTimePrecise();
}
double RealTimeNow() {
  return Engine::Current().GetTime().UnscaledTimePrecise();
}
}  // namespace detail

Engine::Engine(EngineSettings settings, const TypeRegistry& types) : settings_(std::move(settings)) {
  // Set before the services are built, so that code they run during construction can already reach
  // Engine::Current().
  current = this;
  random_.Seed(settings_.seed);
  // Any fixed offset keeps the two streams apart while both still repeat with the seed.
  cosmeticRandom_.Seed(settings_.seed ^ 0x9E3779B97F4A7C15ull);
  std::string error;
  if (!files::CreatePrivateFolder(settings_.dataFolder, error)) log_.Error(error);
  preferences_ = std::make_unique<Preferences>(settings_.dataFolder / "Preferences.json", log_);
  eventLogger_ = std::make_unique<EventLogger>(settings_.dataFolder / "analytics.jsonl");
  physics_ = CreateBulletPhysicsWorld(*this);
  kit_ = std::make_unique<PublisherKit>(KitSettings{}, settings_.seed);
  content_ = std::make_unique<Content>(*this, settings_.contentFolder, types);
  world_ = std::make_unique<World>(*this);
}

Engine::~Engine() {
  // Objects first: their destroy hooks may still use the engine's services.
  world_.reset();
  content_.reset();
  // A later engine may have taken over the pointer, so it is cleared only while it still names
  // this one.
  if (current == this) current = nullptr;
}

Engine& Engine::Current() {
  if (!current) {
    std::fputs("fatal: no engine is running\n", stderr);
    std::abort();
  }
  return *current;
}

Engine* Engine::CurrentOrNull() {
  return current;
}

void Engine::SetScreenSize(int width, int height) {
  // A minimised window reports no area; mapping through a zero size would divide by it.
  settings_.screenWidth = std::max(width, 1);
  settings_.screenHeight = std::max(height, 1);
}

void Engine::Start(int firstScene) {
  content_->LoadBuildList();
  content_->ValidateAll();
  if (firstScene < 0 || firstScene >= content_->SceneCount()) {
    throw ContentError("build.json: there is no scene with build index " + std::to_string(firstScene));
  }
  LoadSceneNow(firstScene);
}

void Engine::LoadScene(int index) {
  if (index < 0 || index >= content_->SceneCount()) {
    log_.Error("Scene with build index " + std::to_string(index) + " is not in the build list; staying in scene " +
               std::to_string(activeScene_));
    return;
  }
  // A second valid request in the same frame replaces the first; RunFrame acts on it after the
  // hooks are done.
  requestedScene_ = index;
}

void Engine::LoadSceneNow(int index) {
  world_->DestroyAllButKept();
  // The content's own tree stays dormant and unchanged, so the same scene can be loaded again.
  ObjectTree objects = Cloner::CloneTrees(content_->SceneRoots(index));
  std::vector<GameObject*> roots;
  for (const auto& o : objects) {
    if (!o->GetTransform().Parent()) roots.push_back(o.get());
  }
  world_->Adopt(std::move(objects));
  activeScene_ = index;
  time_.MarkLevelLoaded();
  // Every creation hook of the new scene runs before any of its start hooks.
  for (GameObject* root : roots)
    world_->Awaken(*root);
  for (const SceneLoadListener& listener : sceneLoadListeners_)
    listener(index, content_->SceneFile(index));
}

void Engine::RunFrame(double unscaledSeconds, const std::vector<TouchReport>& touches) {
  time_.BeginFrame(unscaledSeconds);
  input_.BeginFrame(touches);
  ui_.ProcessPointer(*this);
  // The kit delivers its callbacks here, on the main thread, on its own real-time clock.
  kit_->Update(time_.UnscaledDeltaTime());
  world_->RunPendingStarts();
  // Runs as many whole steps as the scaled time covers: with a 0.02 s step and nothing owed, a
  // 0.05 s frame takes two and carries 0.01 s over.
  while (time_.TakePhysicsStep()) {
    time_.SetInPhysicsStep(true);
    world_->RunPhysicsStepHooks();
    physics_->Step(time_.FixedDeltaTime());
    time_.SetInPhysicsStep(false);
    // Objects created during this step get their start hooks before the next step or the frame
    // hooks.
    world_->RunPendingStarts();
  }
  world_->RunFrameHooks();
  world_->RunSequences();
  tweener_.Update(time_.DeltaTime());
  world_->RunLateFrameHooks();
  world_->FlushDestroys();
  if (requestedScene_) {
    // Copied and cleared before loading, so that a LoadScene call from the new scene's creation
    // hooks is kept for the next frame instead of being wiped.
    int index = *requestedScene_;
    requestedScene_.reset();
    LoadSceneNow(index);
  }
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
  ObjectTree copy = Cloner::CloneTree(original);
  // The clone's root is the first object; the reference is taken before the tree is moved into the
  // world.
  GameObject& root = *copy.front();
  if (parent) root.GetTransform().SetParent(parent, false);
  world_->Adopt(std::move(copy));
  world_->Awaken(root);
  return root;
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  ObjectTree copy = Cloner::CloneTree(original);
  GameObject& root = *copy.front();
  if (parent) root.GetTransform().SetParent(parent, false);
  // Placed after parenting and before Awaken, so creation hooks already see the requested pose.
  root.GetTransform().SetPositionAndRotation(position, rotation);
  world_->Adopt(std::move(copy));
  world_->Awaken(root);
  return root;
}

}  // namespace rubble
