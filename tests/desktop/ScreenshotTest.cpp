#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <memory>

#include "support/SceneFixture.h"

namespace rubble::testing {
namespace {

struct Image {
  int width = 0, height = 0;
  std::unique_ptr<unsigned char, decltype(&stbi_image_free)> pixels{nullptr, &stbi_image_free};

  const unsigned char* At(int x, int y) const { return pixels.get() + (static_cast<size_t>(y) * width + x) * 3; }
};

Image ReadPng(const std::string& file) {
  Image image;
  int channels = 0;
  image.pixels.reset(stbi_load(file.c_str(), &image.width, &image.height, &channels, 3));
  return image;
}

/// The standard deviation of each colour channel, averaged, 0 to 1: near 0 for a blank picture.
double ChannelSpread(const Image& image) {
  double spread = 0;
  const double count = static_cast<double>(image.width) * image.height;
  for (int channel = 0; channel < 3; ++channel) {
    double sum = 0, sumSquares = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        double v = image.At(x, y)[channel] / 255.0;
        sum += v;
        sumSquares += v * v;
      }
    }
    double mean = sum / count;
    spread += std::sqrt(std::max(0.0, sumSquares / count - mean * mean)) / 3;
  }
  return spread;
}

/// Runs the game offscreen for 220 frames with `arguments` and a screenshot at the end: by then the
/// splash has handed over to level 1 and the camera's intro is over. Empty `output` when skipped.
struct OffscreenRun {
  std::string output;
  Image image;
};

OffscreenRun RunOffscreen(const TempFolder& data, const std::string& arguments) {
  OffscreenRun run;
  std::string png = (data.Path() / "level1.png").string();
  // Mesa's GL driver leaks a little on every context it makes, in modules it has unloaded by exit,
  // so a sanitized build cannot tell its leaks from the game's here: the headless runs check ours.
  std::string command = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + std::string(RUBBLE_BINARY) +
                        " --data-dir " + data.Path().string() + " --seed 1 --frames 220 --screenshot " + png + " " +
                        arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "could not start " << command;
    return run;
  }
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    run.output.append(buffer, n);
  int status = pclose(pipe);
  if (run.output.find("running headless") != std::string::npos) return run;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.output;
  EXPECT_NE(run.output.find("playing in the window"), std::string::npos) << run.output;
  run.image = ReadPng(png);
  EXPECT_TRUE(run.image.pixels) << "no readable PNG at " << png << "\n" << run.output;
  return run;
}

bool IsHudGold(const unsigned char* p) {
  return p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 110;
}

TEST(ScreenshotTest, LevelOneDrawsOffscreen) {
  TempFolder data;
  OffscreenRun run = RunOffscreen(data, "");
  if (!run.image.pixels && run.output.find("running headless") != std::string::npos)
    GTEST_SKIP() << "no offscreen OpenGL on this machine: " << run.output;
  const Image& image = run.image;
  ASSERT_TRUE(image.pixels);
  EXPECT_EQ(image.width, 540);
  EXPECT_EQ(image.height, 960);
  EXPECT_GT(ChannelSpread(image), 0.05);
  // Sky above, grass below: the picture is the right way up.
  const unsigned char* sky = image.At(image.width / 2, 2);
  const unsigned char* ground = image.At(image.width / 2, image.height - 3);
  EXPECT_GT(sky[2], sky[0]) << "top centre is not sky";
  EXPECT_GT(ground[1], ground[2]) << "bottom centre is not grass";
  // The HUD draws over the scene: the coin counter's gold shows in the top band, where the 3D
  // scene has only sky and far grass.
  int gold = 0;
  for (int y = 0; y < image.height / 8; ++y) {
    for (int x = 0; x < image.width; ++x)
      gold += IsHudGold(image.At(x, y));
  }
  EXPECT_GT(gold, 300) << "no HUD coin in the top band";
}

TEST(ScreenshotTest, ALandscapeWindowShowsThePortraitGameInItsMiddleWithItsWholeHud) {
  TempFolder data;
  OffscreenRun run = RunOffscreen(data, "--screen 1280x720");
  if (!run.image.pixels && run.output.find("running headless") != std::string::npos)
    GTEST_SKIP() << "no offscreen OpenGL on this machine: " << run.output;
  const Image& image = run.image;
  ASSERT_TRUE(image.pixels);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);
  // 720 pixels tall at the phones' 9:16 is 405 across, centred.
  EXPECT_NE(run.output.find("the game 405x720 in its middle from x 437"), std::string::npos) << run.output;
  constexpr int kLeft = 437, kRight = 437 + 405;
  // The game as in a portrait window: sky above and grass below in the middle column.
  const unsigned char* sky = image.At(640, 2);
  const unsigned char* ground = image.At(640, image.height - 3);
  EXPECT_GT(sky[2], sky[0]) << "top centre is not sky";
  EXPECT_GT(ground[1], ground[2]) << "bottom centre is not grass";
  // The backdrop at the sides: bluish, and no grass or sky of the game leaks out there.
  for (int x : {2, kLeft - 20, kRight + 20, image.width - 3}) {
    for (int y : {5, image.height / 2, image.height - 5}) {
      const unsigned char* p = image.At(x, y);
      EXPECT_GT(p[2], p[1]) << "not the backdrop at " << x << "," << y;
      EXPECT_LT(p[1], 120) << "not the backdrop at " << x << "," << y;
    }
  }
  // The whole HUD sits in the column: its gold (the coin counter and the level badges) is there,
  // and none of it outside.
  int goldInside = 0, goldOutside = 0;
  for (int y = 0; y < image.height / 6; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!IsHudGold(image.At(x, y))) continue;
      (x >= kLeft && x < kRight ? goldInside : goldOutside) += 1;
    }
  }
  EXPECT_GT(goldInside, 150) << "no HUD in the game's column";
  EXPECT_EQ(goldOutside, 0);
}

}  // namespace
}  // namespace rubble::testing
