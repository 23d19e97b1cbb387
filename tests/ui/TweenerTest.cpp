/*
 * Checks when tweens move their objects, when they call back and when they end early. The tests
 * drive their own Tweener with Update(), so time advances only by the amounts they pass, and the
 * callbacks append names to a shared list whose order is then compared. The engine has to exist
 * first, as it holds the objects being moved.
 */
#include "platform/tween/Tweener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

// Steps of an eighth of a second add up exactly in floating point.
constexpr float kStep = 0.125f;

class TweenerTest : public SceneFixture {
 protected:
  TweenerTest() { CreateEngine(); }

  Transform& Make(const std::string& name) { return world().CreateObject(name).GetTransform(); }
  // The name is copied into the callback, which runs long after the argument is gone.
  Tweener::Callback Note(const std::string& name) {
    return [this, name] { done.push_back(name); };
  }

  Tweener tweens;
  std::vector<std::string> done;
};

TEST_F(TweenerTest, CallbacksComeInTheOrderTweensFinish) {
  Transform& slow = Make("slow");
  Transform& mover = Make("mover");
  Transform& popper = Make("popper");
  Transform& instant = Make("instant");
  mover.SetPosition({0, 3, 4});
  tweens.ScaleTo(slow, {2, 2, 2}, 0.5f, Note("slow"));
  tweens.MoveX(mover, 10, 0.25f, Note("mover"));
  // A pop: out, then back from the completion callback, as the emoji does it.
  tweens.ScaleTo(popper, {1.25f, 1.25f, 1.25f}, 0.25f, [&] {
    done.push_back("popper out");
    // Started from inside an Update(), this tween gets its full eighth of a second and ends on the
    // third call, before slow ends on the fourth.
    tweens.ScaleTo(popper, Vector3::One(), kStep, Note("popper back"));
  });
  tweens.ScaleTo(instant, Vector3::Zero(), 0, Note("instant"));

  tweens.Update(kStep);
  EXPECT_EQ(done, std::vector<std::string>{"instant"});
  EXPECT_EQ(instant.LocalScale(), Vector3::Zero());
  // Halfway through its time, ease-out has covered three quarters of the way.
  EXPECT_FLOAT_EQ(mover.Position().x, 7.5f);
  // A quarter of the way through its time, ease-out has covered 1 - 0.75 * 0.75 = 0.4375 of the
  // way from 1 to 2.
  EXPECT_FLOAT_EQ(slow.LocalScale().x, 1 + 0.4375f);

  tweens.Update(kStep);
  EXPECT_EQ(done, (std::vector<std::string>{"instant", "mover", "popper out"}));
  EXPECT_EQ(mover.Position(), (Vector3{10, 3, 4}));
  EXPECT_EQ(popper.LocalScale(), (Vector3{1.25f, 1.25f, 1.25f}));

  tweens.Update(kStep);
  tweens.Update(kStep);
  EXPECT_EQ(done, (std::vector<std::string>{"instant", "mover", "popper out", "popper back", "slow"}));
  EXPECT_EQ(popper.LocalScale(), Vector3::One());
  EXPECT_EQ(slow.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenerTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
  Transform& emoji = Make("emoji");
  tweens.ScaleTo(emoji, {3, 3, 3}, 1, Note("first scale"));
  tweens.MoveX(emoji, -400, 1, Note("first move"));
  tweens.Update(0.5f);
  tweens.ScaleTo(emoji, Vector3::Zero(), 0.5f, Note("second scale"));
  EXPECT_EQ(tweens.ActiveCount(), 2u) << "the move runs on beside the new scale tween";

  // Both tweens reach their end at one second. The replaced scale tween must not call back, so
  // "first scale" is absent from the list.
  tweens.Update(0.5f);
  EXPECT_EQ(done, (std::vector<std::string>{"first move", "second scale"}));
  EXPECT_EQ(emoji.LocalScale(), Vector3::Zero());
  EXPECT_EQ(emoji.Position().x, -400);
}

TEST_F(TweenerTest, TweensOfDestroyedObjectsEndWithoutCallingBack) {
  Transform& doomed = Make("doomed");
  Transform& kept = Make("kept");
  tweens.ScaleTo(doomed, Vector3::Zero(), 1, Note("doomed"));
  tweens.MoveX(kept, 5, 1, Note("kept"));
  tweens.Update(0.5f);
  world().Destroy(doomed.Owner());
  // Runs a frame after the destroy request before the tweens are updated again; doomed must not be
  // used from here on.
  Step();

  tweens.Update(0.5f);
  EXPECT_EQ(done, std::vector<std::string>{"kept"});
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace rubble::testing
