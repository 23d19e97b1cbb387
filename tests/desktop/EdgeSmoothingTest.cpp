/*
 * Checks how edge smoothing is chosen, first as a plain table of requests, renderer kinds and
 * sample counts, then by running the built program. DrawLevelOne starts that program in a child
 * process and brings back its output and screenshot as a Picture. The second test draws one
 * unsmoothed picture as the baseline and compares each smoothed one with it pixel by pixel. This
 * works only because the runs share seed and frame count, so that they show the same moment.
 */
#include "app/desktop/EdgeSmoothing.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

using desktop::ChooseSmoothing;
using desktop::IsSoftwareRenderer;
using desktop::Smoothing;

TEST(EdgeSmoothingTest, HardwareMultisamplesWhereOfferedElseFiltersAndSoftwareOnlyWhenAsked) {
  struct Case {
    EdgeSmoothing asked;
    bool software;
    int maxSamples;
    Smoothing chosen;
  };
  // Auto needs at least 4 samples: with 2 it falls back to the filter, and on a software renderer
  // it smooths nothing. An explicit request is honoured even in software, except that
  // multisampling with 0 samples becomes the filter.
  const Case cases[] = {
      {EdgeSmoothing::Auto, false, 8, Smoothing::Multisample},
      {EdgeSmoothing::Auto, false, 4, Smoothing::Multisample},
      {EdgeSmoothing::Auto, false, 2, Smoothing::Filter},
      {EdgeSmoothing::Auto, true, 8, Smoothing::None},
      {EdgeSmoothing::Multisample, true, 8, Smoothing::Multisample},
      {EdgeSmoothing::Multisample, false, 0, Smoothing::Filter},
      {EdgeSmoothing::Filter, false, 8, Smoothing::Filter},
      {EdgeSmoothing::Filter, true, 0, Smoothing::Filter},
      {EdgeSmoothing::Off, false, 8, Smoothing::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.asked) << " software " << c.software << " max "
                                      << c.maxSamples);
    EXPECT_EQ(ChooseSmoothing(c.asked, c.software, c.maxSamples), c.chosen);
  }
  EXPECT_TRUE(IsSoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareRenderer("Google SwiftShader"));
  EXPECT_FALSE(IsSoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(IsSoftwareRenderer("ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)"));
}

struct Picture {
  std::string log;
  int width = 0, height = 0;
  // Null means that no picture was made; the log then tells why. The deleter matches stb_image,
  // which allocated the pixels.
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};
};

/// Level 1 after its camera's opening move, drawn offscreen at 540x960 with `--aa aa`.
Picture DrawLevelOne(const TempFolder& data, const std::string& aa) {
  Picture picture;
  const std::string png = (data.Path() / ("level1-" + aa + ".png")).string();
  // Each way gets its own data directory, so no run starts from what another saved. Leak detection
  // is off so that a leak report cannot turn the exit status into a failure, and 2>&1 brings the
  // error stream into the log too.
  const std::string command = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + std::string(RUBBLE_BINARY) +
                              " --aa " + aa + " --data-dir " + (data.Path() / aa).string() +
                              " --seed 1 --frames 220 --screenshot " + png + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return picture;
  char buffer[4096];
  // Reads until the child closes its output, before pclose waits for it; a child blocked on a full
  // pipe would never exit.
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    picture.log.append(buffer, n);
  if (pclose(pipe) != 0) return picture;
  int channels = 0;
  // The final 3 asks for RGB whatever the file holds, so pixels lie three bytes apart, as the
  // comparison below expects.
  picture.pixels.reset(stbi_load(png.c_str(), &picture.width, &picture.height, &channels, 3));
  return picture;
}

TEST(EdgeSmoothingTest, EachWaySmoothsOnlyTheOutlinesAndTheChoiceIsLogged) {
  TempFolder data;
  Picture off = DrawLevelOne(data, "off");
  // Must come before the check for pixels: without offscreen OpenGL the test is skipped rather
  // than failed.
  if (off.log.find("running headless") != std::string::npos) GTEST_SKIP() << "no offscreen OpenGL: " << off.log;
  ASSERT_TRUE(off.pixels) << off.log;
  EXPECT_NE(off.log.find("Edges not smoothed (--aa off)"), std::string::npos) << off.log;
  struct Way {
    std::string aa, logged;
  };
  for (const Way& way :
       {Way{"msaa", "Edges smoothed with 4x multisampling"}, Way{"filter", "Edges smoothed with the edge filter"}}) {
    SCOPED_TRACE(way.aa);
    Picture smoothed = DrawLevelOne(data, way.aa);
    ASSERT_TRUE(smoothed.pixels) << smoothed.log;
    EXPECT_NE(smoothed.log.find(way.logged), std::string::npos) << smoothed.log;
    // One index runs through both pictures below, so unequal sizes have to stop the test here.
    ASSERT_EQ(smoothed.width, off.width);
    ASSERT_EQ(smoothed.height, off.height);
    // The same frame: only pixels on the shapes' outlines blend, and by more than rounding.
    int changed = 0;
    const int pixels = off.width * off.height;
    for (int i = 0; i < pixels * 3; i += 3) {
      const unsigned char* a = off.pixels.get() + i;
      const unsigned char* b = smoothed.pixels.get() + i;
      // Sums the differences of the three channels: 8 + 8 + 8 = 24 does not count as changed, 9 +
      // 8 + 8 = 25 does.
      if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) ++changed;
    }
    EXPECT_GT(changed, 300);
    // At 540x960 there are 518400 pixels, so fewer than 20736 may change. More would mean that
    // surfaces were blurred as well as outlines; 300 or fewer, that hardly anything was smoothed.
    EXPECT_LT(changed, pixels / 25);
  }
}

}  // namespace
}  // namespace rubble::testing
