#pragma once

#include "app/desktop/Gl.h"

#include <string>
#include <string_view>

#include "app/CommandLine.h"

namespace rubble::desktop {

/// Whether the GL renderer named `renderer` (GL_RENDERER) draws on the CPU, as Mesa's llvmpipe and
/// softpipe do: there every sample of every pixel is paid for on the processor.
bool IsSoftwareRenderer(std::string_view renderer);

/// The samples a pixel gets for the shapes' outlines: 4 where asked for or where the renderer is
/// hardware and the context offers 4 (`maxSamples`), otherwise 0 (no smoothing). Under a software
/// renderer 4 samples cost about twice the frame, too much for the frame goals, so only
/// `EdgeSmoothing::Multisample` asks for them there.
int SmoothingSamples(EdgeSmoothing asked, bool software, int maxSamples);

/// One line for the log: what the outlines get, and why.
std::string SmoothingDescription(EdgeSmoothing asked, int samples, std::string_view renderer);

/// An offscreen multisampled picture the scene is drawn into, then resolved into the picture it
/// stands in for (the window's, or the play column's), over which the interface is drawn sharp. Needs its GL context
/// current from construction to destruction.
class MultisampleTarget {
 public:
  /// `gles`: which GL flavour the context speaks, whose names for the window's colour buffer differ.
  MultisampleTarget(int samples, bool gles) : samples_(samples), gles_(gles) {}
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  /// Binds the target, `width` by `height` pixels, made again when the size changed, in place of
  /// the framebuffer bound now.
  void Begin(int width, int height);
  /// Blends each pixel's samples into the framebuffer that was bound at Begin, and binds it again.
  void Resolve();

 private:
  void Release();

  int samples_;
  bool gles_;
  int width_ = 0, height_ = 0;
  /// The colour format, the same as the picture it resolves into: GLES resolves only between equal
  /// formats.
  GLenum format_ = 0;
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  GLint destination_ = 0;
};

}  // namespace rubble::desktop
