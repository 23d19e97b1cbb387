#include "app/desktop/EdgeFilter.h"

namespace rubble::desktop {
namespace {

/// One triangle over the whole picture, its corners from the vertex's number: no buffer to feed.
constexpr const char* kFullScreenVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";

/// An outline is where the depth bends: over one flat face the depth changes evenly across the
/// screen, so its second difference is nought; where one shape stands in front of another, or two
/// faces meet at an angle, it is not. Only there is the pixel blended, which leaves what is painted
/// on a face (eyes, grain, planks' lines) as sharp as it is, the way multisampling does. The
/// neighbours' brightness says which way the outline runs, and the pixel is blended with the
/// picture along it, near and far; the far blend is taken unless it brings in a brightness the
/// neighbourhood does not have (a corner or a thin line, which the near one keeps).
constexpr const char* kEdgeFilterFragment = R"(
uniform sampler2D uFrame;
uniform highp sampler2D uDepth;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) {
  return dot(c, vec3(0.299, 0.587, 0.114));
}
float Depth(ivec2 at) {
  return texelFetch(uDepth, at, 0).r;
}
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  vec3 centre = texelFetch(uFrame, at, 0).rgb;
  float d = Depth(at);
  float bend = abs(Depth(at + ivec2(0, 1)) + Depth(at - ivec2(0, 1)) - 2.0 * d) +
               abs(Depth(at + ivec2(1, 0)) + Depth(at - ivec2(1, 0)) - 2.0 * d);
  // The depth is about the near plane's distance over the point's, so a step of a fiftieth of the
  // distance counts, near or far; the sky (depth 1) has no bends of its own.
  if (bend <= max((1.0 - d) * 0.02, 1e-6)) {
    fragColor = vec4(centre, 1.0);
    return;
  }
  float m = Luma(centre);
  float n = Luma(texelFetchOffset(uFrame, at, 0, ivec2(0, 1)).rgb);
  float s = Luma(texelFetchOffset(uFrame, at, 0, ivec2(0, -1)).rgb);
  float e = Luma(texelFetchOffset(uFrame, at, 0, ivec2(1, 0)).rgb);
  float w = Luma(texelFetchOffset(uFrame, at, 0, ivec2(-1, 0)).rgb);
  float lo = min(m, min(min(n, s), min(e, w)));
  float hi = max(m, max(max(n, s), max(e, w)));
  // Across an outline the brightness changes; along it, it does not.
  vec2 along = vec2(n - s, w - e);
  along /= min(abs(along.x), abs(along.y)) + max((n + s + e + w) * 0.03, 0.008);
  along = clamp(along, -4.0, 4.0) * uTexel;
  vec2 uv = gl_FragCoord.xy * uTexel;
  vec3 near = 0.5 * (texture(uFrame, uv - along * (1.0 / 6.0)).rgb + texture(uFrame, uv + along * (1.0 / 6.0)).rgb);
  vec3 far = 0.5 * near + 0.25 * (texture(uFrame, uv - along * 0.5).rgb + texture(uFrame, uv + along * 0.5).rgb);
  float farLuma = Luma(far);
  fragColor = vec4(farLuma < lo || farLuma > hi ? near : far, 1.0);
}
)";

/// A picture without mipmaps, read at the edges as its edge pixels.
GLuint MakeTexture(GLint internalFormat, GLenum format, GLenum type, GLint filter, int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace

EdgeFilter::EdgeFilter(bool gles)
    : program_(gles, kFullScreenVertex, kEdgeFilterFragment),
      frameUniform_(program_.Uniform("uFrame")),
      depthUniform_(program_.Uniform("uDepth")),
      texelUniform_(program_.Uniform("uTexel")) {
  // A core context draws nothing without a vertex array bound, even one with no attributes.
  glGenVertexArrays(1, &vertexArray_);
}

EdgeFilter::~EdgeFilter() {
  Release();
  glDeleteVertexArrays(1, &vertexArray_);
}

void EdgeFilter::Release() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &colour_);
  glDeleteTextures(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
}

void EdgeFilter::Begin(int width, int height) {
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &destination_);
  if (width != width_ || height != height_ || !framebuffer_) {
    Release();
    width_ = width;
    height_ = height;
    colour_ = MakeTexture(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, width, height);
    depth_ = MakeTexture(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, GL_NEAREST, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void EdgeFilter::Finish() {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(destination_));
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  program_.Use();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour_);
  glUniform1i(frameUniform_, 0);
  glUniform1i(depthUniform_, 1);
  glUniform2f(texelUniform_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
  glBindVertexArray(vertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace rubble::desktop
