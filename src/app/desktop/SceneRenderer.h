#pragma once

#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <vector>

#include "app/desktop/GlProgram.h"
#include "app/desktop/Mat4.h"
#include "app/desktop/ShadowCasters.h"
#include "platform/core/World.h"

namespace rubble::desktop {

/// Draws the live world from the main camera: the sky, every enabled MeshRenderer lit by one sun,
/// particle bursts, and line renderers as strips facing the camera. Needs its GL context current
/// from construction to destruction.
class SceneRenderer {
 public:
  /// Builds the shapes and shaders; throws std::runtime_error when a shader does not compile.
  explicit SceneRenderer(bool gles);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws one frame into the current framebuffer, `width` by `height` pixels. With no main
  /// camera only the sky shows.
  void Draw(const World& world, int width, int height);

 private:
  struct GpuMesh {
    GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  struct DrawItem {
    const GpuMesh* mesh;
    Mat4 model;
    std::array<float, 9> normalMatrix;
    Color color;
    Color rim;
    bool twoSided;
    float depth;
    HeightSpan span;
    /// Whether the shadow map needs it: a ground shades nothing.
    bool castsShadow = true;
  };
  struct View {
    Mat4 viewProjection;
    Vector3 eye;
    Vector3 forward;
  };

  void CollectMeshes(const World& world, const View& view);
  void CollectBursts(const World& world, const View& view);
  void MarkShadowCasters();
  void DrawSky();
  /// Draws the solid shapes' depth as the sun sees them around what the camera looks at; returns
  /// the matrix from world space to the shadow map's clip space.
  Mat4 DrawShadowMap(const View& view);
  /// The solid shapes nearest first, the sky behind them, then the see-through shapes.
  void DrawItems(const View& view, const Mat4& shadowMatrix);
  void DrawLines(const World& world, const View& view);

  GlProgram lit_, flat_, sky_, depth_;
  std::array<GpuMesh, 5> meshes_{};
  GLuint lineArray_ = 0, lineBuffer_ = 0, skyArray_ = 0;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0;
  std::vector<DrawItem> opaque_, transparent_;
};

}  // namespace rubble::desktop
