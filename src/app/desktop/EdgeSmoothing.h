#pragma once

#include "app/desktop/Gl.h"

#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace rubble::desktop {

/// Whether the GL renderer named `renderer` (GL_RENDERER) draws on the CPU, as Mesa's llvmpipe and
/// softpipe do: there every sample of every pixel is paid for on the processor.
bool IsSoftwareRenderer(std::string_view renderer);

/// What the shapes' outlines get in the end.
enum class Smoothing { None, Multisample, Filter };

/// The smoothing for a context offering `maxSamples` samples a pixel: 4x multisampling where it
/// offers 4, else the edge filter. Under a software renderer both cost too much for the frame goals
/// (on 2 threads multisampling takes about 2.5 times the frame, the filter about twice: a software
/// renderer reads every texel the filter may blend at every pixel, outline or not), so there only
/// `EdgeSmoothing::Multisample` or `EdgeSmoothing::Filter` asks for them.
Smoothing ChooseSmoothing(EdgeSmoothing asked, bool software, int maxSamples);

/// One line for the log: what the outlines get, and why.
std::string SmoothingDescription(EdgeSmoothing asked, Smoothing chosen, std::string_view renderer);

/// Where the scene is drawn to have its outlines smoothed, on its way into the picture it stands in
/// for (the window's, or the play column's), over which the interface is then drawn sharp.
class EdgeSmoother {
 public:
  virtual ~EdgeSmoother() = default;
  /// Binds the smoother's own picture, `width` by `height` pixels, made again when the size
  /// changed, in place of the framebuffer bound now.
  virtual void Begin(int width, int height) = 0;
  /// Writes the smoothed picture into the framebuffer that was bound at Begin, and binds it again.
  virtual void Finish() = 0;
};

/// An offscreen picture with 4 samples a pixel, resolved (each pixel's samples blended) on Finish.
/// Needs its GL context current from construction to destruction.
class MultisampleTarget : public EdgeSmoother {
 public:
  /// `gles`: which GL flavour the context speaks, whose names for the window's colour buffer differ.
  explicit MultisampleTarget(bool gles) : gles_(gles) {}
  ~MultisampleTarget() override;
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  void Begin(int width, int height) override;
  void Finish() override;

 private:
  void Release();

  bool gles_;
  int width_ = 0, height_ = 0;
  /// The colour format, the same as the picture it resolves into: GLES resolves only between equal
  /// formats.
  GLenum format_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  GLint destination_ = 0;
};

}  // namespace rubble::desktop
