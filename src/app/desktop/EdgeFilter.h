#pragma once

#include "app/desktop/EdgeSmoothing.h"
#include "app/desktop/Gl.h"
#include "app/desktop/GlProgram.h"

namespace rubble::desktop {

/// Smooths the stair steps along the shapes' outlines after the scene is drawn, for a context that
/// offers no multisampling: the scene goes into a picture of its own (colour and depth), and one
/// pass over it writes each pixel into the picture it stands in for, blended along the outline where
/// the pixel sits on one (where the depth bends), as it is everywhere else.
/// Needs its GL context current from construction to destruction.
class EdgeFilter : public EdgeSmoother {
 public:
  /// `gles`: which GL flavour the context speaks. Throws std::runtime_error when the pass's shader
  /// does not compile.
  explicit EdgeFilter(bool gles);
  ~EdgeFilter() override;
  EdgeFilter(const EdgeFilter&) = delete;
  EdgeFilter& operator=(const EdgeFilter&) = delete;

  void Begin(int width, int height) override;
  void Finish() override;

 private:
  void Release();

  GlProgram program_;
  GLint frameUniform_, depthUniform_, texelUniform_;
  GLuint vertexArray_ = 0;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  GLint destination_ = 0;
};

}  // namespace rubble::desktop
