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

TEST(ScreenshotTest, LevelOneDrawsOffscreen) {
  TempFolder data;
  std::string png = (data.Path() / "level1.png").string();
  // The splash hands over to level 1 within a few frames; the camera's intro is over by 220.
  // Mesa's GL driver leaks a little on every context it makes, in modules it has unloaded by exit,
  // so a sanitized build cannot tell its leaks from the game's here: the headless runs check ours.
  std::string command = "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " + std::string(RUBBLE_BINARY) +
                        " --data-dir " + data.Path().string() + " --seed 1 --frames 220 --screenshot " + png + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
    output.append(buffer, n);
  int status = pclose(pipe);
  if (output.find("running headless") != std::string::npos) {
    GTEST_SKIP() << "no offscreen OpenGL on this machine: " << output;
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("playing in the window"), std::string::npos) << output;

  Image image = ReadPng(png);
  ASSERT_TRUE(image.pixels) << "no readable PNG at " << png << "\n" << output;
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
    for (int x = 0; x < image.width; ++x) {
      const unsigned char* p = image.At(x, y);
      gold += p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 110;
    }
  }
  EXPECT_GT(gold, 300) << "no HUD coin in the top band";
}

}  // namespace
}  // namespace rubble::testing
