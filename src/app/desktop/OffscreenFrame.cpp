/*
 * Draws go into a framebuffer backed by two renderbuffers, which are then blitted to the window.
 * BindAs must come before CopyToWindow, since it creates the buffers and records the size the copy
 * uses.
 */
#include "app/desktop/OffscreenFrame.h"

namespace rubble::desktop {

OffscreenFrame::~OffscreenFrame() {
  Release();
}

void OffscreenFrame::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names and sizes let this run twice harmlessly and make the next BindAs allocate afresh.
  framebuffer_ = colour_ = depth_ = 0;
  width_ = height_ = 0;
}

void OffscreenFrame::BindAs(int width, int height) {
  // An unchanged size only rebinds: the storage and the earlier picture stay, so clearing is up to
  // the caller.
  if (framebuffer_ && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return;
  }
  Release();
  width_ = width;
  height_ = height;
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void OffscreenFrame::CopyToWindow(int x, int y) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Scissoring would clip the copy to whatever rectangle the frame's last draw left set.
  glDisable(GL_SCISSOR_TEST);
  // Source and target rectangles have equal sizes, so nothing is scaled.
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + width_, y + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace rubble::desktop
