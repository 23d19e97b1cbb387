// Content nested far deeper than any level is refused with one line instead of running the loader
// (and later the game) out of stack.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Content.h"
#include "support/SceneFixture.h"

namespace rubble {
namespace {

constexpr int kLimit = Content::MaxNesting;

/// An object holding a chain of `depth` objects in all, itself included.
std::string ChildChain(int depth) {
  std::string object = R"({"name": "Leaf"})";
  for (int i = 1; i < depth; ++i)
    object = R"({"name": "N", "children": [)" + object + "]}";
  return object;
}

struct NestingCase {
  const char* name;
  int sceneDepth;     // objects nested in the scene down to the instance (or the leaf), inclusive
  int templateDepth;  // height of the instantiated template's own tree; 0: no template
  int templateChain;  // templates holding one another, each the root of the one before; 0: none
  bool accepted;
};

class NestingLimitTest : public testing::SceneFixture, public ::testing::WithParamInterface<NestingCase> {
 protected:
  /// A scene whose innermost object at `depth` is `innermost`.
  void WriteSceneAround(int depth, const std::string& innermost) {
    std::string object = innermost;
    for (int i = 1; i < depth; ++i)
      object = R"({"name": "N", "children": [)" + object + "]}";
    WriteScenes({R"({"objects": [)" + object + "]}"});
  }
};

TEST_P(NestingLimitTest, DeepContentIsRefusedInOneLineNamingTheLimit) {
  const NestingCase& c = GetParam();
  if (c.templateChain > 0) {
    for (int i = 0; i < c.templateChain; ++i) {
      std::string next = R"({"template": "templates/t)" + std::to_string(i + 1) + R"(.json"})";
      WriteContent("templates/t" + std::to_string(i) + ".json", i + 1 < c.templateChain ? next : ChildChain(1));
    }
    WriteSceneAround(c.sceneDepth, R"({"template": "templates/t0.json"})");
  } else if (c.templateDepth > 0) {
    WriteContent("templates/tall.json", ChildChain(c.templateDepth));
    WriteSceneAround(c.sceneDepth, R"({"template": "templates/tall.json"})");
  } else {
    WriteSceneAround(c.sceneDepth, R"({"name": "Leaf"})");
  }

  if (c.accepted) {
    ASSERT_NO_THROW(Start());
    Step(2);
    EXPECT_TRUE(world().Find("Leaf"));
    return;
  }
  try {
    Start();
    FAIL() << "the content was accepted";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("more than " + std::to_string(kLimit) + " deep"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_LT(message.size(), 2000u) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, NestingLimitTest,
    ::testing::Values(NestingCase{"ChildrenAtTheLimit", kLimit, 0, 0, true},
                      NestingCase{"ChildrenOnePastTheLimit", kLimit + 1, 0, 0, false},
                      NestingCase{"ChildrenTwentyThousandDeep", 20000, 0, 0, false},
                      NestingCase{"TemplatePlacedDeepAtTheLimit", kLimit / 2 + 1, kLimit / 2, 0, true},
                      NestingCase{"TemplatePlacedDeepPastTheLimit", kLimit / 2 + 2, kLimit / 2, 0, false},
                      NestingCase{"TemplateChainAtTheLimit", 1, 0, kLimit, true},
                      NestingCase{"TemplateChainPastTheLimit", 1, 0, kLimit + 1, false},
                      NestingCase{"TemplateChainAThousandLong", 1, 0, 1000, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rubble
