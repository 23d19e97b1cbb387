#pragma once

namespace rubble {

/// The engine's clocks, in seconds. Frame time is scaled by the time scale; real (unscaled)
/// time ignores it. Inside a physics step, DeltaTime() reads the fixed step.
class Time {
 public:
  /// The longest frame that frame time accounts for, so that a stall does not flood physics.
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  float DeltaTime() const { return static_cast<float>(inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  /// Scaled time since start: the sum of every frame time.
  float GameTime() const { return static_cast<float>(gameTime_); }
  float UnscaledTime() const { return static_cast<float>(unscaledTime_); }
  float TimeSinceLevelLoad() const { return static_cast<float>(gameTime_ - levelLoadedAt_); }
  double GameTimePrecise() const { return gameTime_; }
  double UnscaledTimePrecise() const { return unscaledTime_; }
  float TimeScale() const { return static_cast<float>(timeScale_); }
  float FixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  int TargetFrameRate() const { return targetFrameRate_; }
  long FrameCount() const { return frameCount_; }

  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Sets the physics step; non-positive values are ignored.
  void SetFixedDeltaTime(float step) {
    if (step > 0) fixedDeltaTime_ = step;
  }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  /// Starts a frame that took `unscaledSeconds` of real time.
  void BeginFrame(double unscaledSeconds);
  void MarkLevelLoaded() { levelLoadedAt_ = gameTime_; }
  /// Takes the scaled time the physics owes; returns whether a whole step is due and, if so,
  /// consumes it.
  bool TakePhysicsStep();
  void SetInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

 private:
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double gameTime_ = 0;
  double unscaledTime_ = 0;
  double levelLoadedAt_ = 0;
  double timeScale_ = 1;
  double fixedDeltaTime_ = 0.02;
  double physicsOwed_ = 0;
  int targetFrameRate_ = -1;
  long frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace rubble
