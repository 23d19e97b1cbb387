/*
 * Decides how outlines are smoothed from the option asked for, the renderer's name and the sample
 * limit, words that choice for the log, and provides the multisampled target. Begin notes the
 * bound framebuffer and redirects drawing to the target; Finish resolves into the noted one, so
 * the two must be called in pairs.
 */
#include "app/desktop/EdgeSmoothing.h"

#include <algorithm>
#include <array>

namespace rubble::desktop {
namespace {

// Both the least the context must offer and the count given to the colour and depth buffers, which
// must match for the framebuffer to be complete.
constexpr int kSamples = 4;

/// The window's own colour buffer by its name in each API; the browser's WebGL is always GLES.
GLenum WindowColourBuffer([[maybe_unused]] bool gles) {
#ifdef __EMSCRIPTEN__
  return GL_BACK;
#else
  return gles ? GL_BACK : GL_BACK_LEFT;
#endif
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer) {
  constexpr std::array<std::string_view, 4> kSoftware = {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"};
  // Searches for a substring, since a renderer string may carry more than the name; case matters,
  // and an empty string matches none.
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [renderer](std::string_view name) { return renderer.find(name) != std::string_view::npos; });
}

Smoothing ChooseSmoothing(EdgeSmoothing asked, bool software, int maxSamples) {
  // A limit of 8 or 4 gives multisampling, 2 gives the filter, so even an explicit request for
  // multisampling can end up as the filter.
  const Smoothing offered = maxSamples >= kSamples ? Smoothing::Multisample : Smoothing::Filter;
  switch (asked) {
    case EdgeSmoothing::Off:
      return Smoothing::None;
    case EdgeSmoothing::Filter:
      return Smoothing::Filter;
    case EdgeSmoothing::Multisample:
      return offered;
    case EdgeSmoothing::Auto:
      break;
  }
  // Only Auto gets here; an explicit choice is kept on a software renderer too.
  return software ? Smoothing::None : offered;
}

std::string SmoothingDescription(EdgeSmoothing asked, Smoothing chosen, std::string_view renderer) {
  const std::string on = renderer.empty() ? std::string() : " on " + std::string(renderer);
  switch (chosen) {
    case Smoothing::Multisample:
      return "Edges smoothed with " + std::to_string(kSamples) + "x multisampling" + on +
             (asked == EdgeSmoothing::Multisample ? " (--aa msaa)" : "");
    case Smoothing::Filter:
      if (asked == EdgeSmoothing::Filter) return "Edges smoothed with the edge filter" + on + " (--aa filter)";
      // The reason is inferred: a filter nobody asked for means ChooseSmoothing found too few
      // samples, so `chosen` must come from there with the same `asked`.
      return "Edges smoothed with the edge filter" + on + ": the GL context offers no 4x multisampling";
    case Smoothing::None:
      break;
  }
  if (asked == EdgeSmoothing::Off) return "Edges not smoothed (--aa off)";
  return "Edges not smoothed" + on +
         ", a software renderer, to keep its frames short: --aa filter or --aa msaa smooths them at a cost";
}

MultisampleTarget::~MultisampleTarget() {
  Release();
}

void MultisampleTarget::Release() {
  // GL ignores the name 0 when deleting, so this also works before the first Begin; zeroing the
  // names afterwards makes the next Begin build new buffers.
  glDeleteRenderbuffers(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  glDeleteFramebuffers(1, &framebuffer_);
  color_ = depth_ = framebuffer_ = 0;
}

void MultisampleTarget::Begin(int width, int height) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &destination_);
  GLint alpha = 8;
  // Framebuffer 0 is the window's, whose buffers have names of their own instead of attachment
  // points.
  const GLenum colour = destination_ ? GL_COLOR_ATTACHMENT0 : WindowColourBuffer(gles_);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, colour, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  // A destination without alpha bits gets GL_RGB8, so that the formats agree when Finish resolves.
  const GLenum format = alpha > 0 ? GL_RGBA8 : GL_RGB8;
  if (width != width_ || height != height_ || format != format_ || !framebuffer_) {
    Release();
    width_ = width;
    height_ = height;
    format_ = format;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, format_, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void MultisampleTarget::Finish() {
  const auto destination = static_cast<GLuint>(destination_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
  // Blitting from a multisampled buffer to a single-sampled one does the resolve, over equal
  // rectangles; depth is not copied, so the destination keeps its own.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, destination);
}

}  // namespace rubble::desktop
