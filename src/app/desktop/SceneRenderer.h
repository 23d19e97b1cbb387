#pragma once

#include "app/desktop/Gl.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/desktop/BoxFaces.h"
#include "app/desktop/GlProgram.h"
#include "app/desktop/Mat4.h"
#include "app/desktop/Meshes.h"
#include "app/desktop/SeeThroughOrder.h"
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

  /// Works out the next frame of the live world, `width` by `height` pixels, without a GL call:
  /// what the shapes are, where the shadow map lies, what each pass draws. It can run while the
  /// driver is still drawing the frame before; the world must not change before Draw.
  void Prepare(const World& world, int width, int height);
  /// Draws the frame Prepare worked out (working it out first unless Prepare was called for this
  /// size in this engine frame) into the framebuffer bound when it is called, `width` by `height`
  /// pixels. With no main camera only the sky shows. Nothing is drawn inside `hidden` (pixels, rows
  /// from the bottom), which whatever comes next covers with opaque colour.
  void Draw(const World& world, int width, int height, std::span<const PixelRect> hidden = {});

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
    float depth;
    HeightSpan span;
    PrimitiveShape shape = PrimitiveShape::Box;
    /// A round shape's outline radius in world units, 0 for the others.
    float roundRadius = 0;
    /// Whether it may go into the shadow map (markers floating over the play do not).
    bool castsShadow = true;
    /// Whether it is in the shadow map this frame (a caster far from the camera is not), and the
    /// box around it in the sun's space.
    bool inShadowMap = false;
    /// Whether any of it may show through the camera.
    bool inView = true;
    LightBox lightBox{};
    /// Whether a shadow in the map can fall on it.
    bool shadowed = false;
    /// What it is made of, as a SurfacePattern.
    float pattern = 0;
    /// The faces of a box that the pass it is staged for draws.
    BoxFaceSet faces = 0;
    /// Where a see-through shape may show on screen (none: anywhere).
    std::optional<ScreenBounds> screen{};
  };
  /// What one drawn shape hands its program, in the instance buffer's layout.
  struct ShapeInstance {
    std::array<float, 16> model;
    std::array<float, 9> normal;
    std::array<float, 4> color, rim;
    float pattern;
  };
  /// A corner of a box drawn with the others of its run in one draw, carrying its box's instance.
  struct BoxCorner {
    MeshVertex corner;
    ShapeInstance box;
  };
  /// One program for each pattern that needs its own, by SurfacePattern's number; none for the
  /// others, which the plain program draws.
  using PatternPrograms = std::array<std::unique_ptr<GlProgram>, 8>;
  /// A stretch of the staged instances drawn with one mesh and one program.
  struct Run {
    const GpuMesh* mesh;
    PrimitiveShape shape;
    GLsizei first, count;
    /// The pattern whose own program draws it, or 0 for the plain one.
    int pattern;
    /// Boxes: where the run's faces start among the frame's box corner indices, and how many.
    GLsizei firstCornerIndex = 0, cornerIndexCount = 0;
  };
  /// A pass's programs: for plain shapes and the ground, and for each patterned kind of shape
  /// (none: the plain one draws them all).
  struct Programs {
    const GlProgram* plain;
    const PatternPrograms* patterned;
  };
  struct View {
    Mat4 viewProjection;
    Vector3 eye;
    Vector3 forward;
    /// Pixels a unit spans at a depth of one unit.
    float focalPixels;
    /// How far the screen's right and top edges lie from `forward` at a unit ahead: the sky's rays.
    Vector3 right, up;
  };
  /// What Prepare worked out for Draw, besides the staged batches.
  struct Prepared {
    int width, height;
    /// The engine's frame it shows.
    long frame;
    /// None without a main camera.
    std::optional<View> view{};
    Mat4 shadowMatrix{};
    std::vector<PixelRect> shadowRects{};
    int skyRow = 0;
  };

  static GpuMesh UploadMesh(const MeshData& data);
  /// The mesh of `shape` in the detail its outline needs at `radiusPixels` across the screen.
  const GpuMesh* MeshFor(PrimitiveShape shape, float radiusPixels) const;
  /// Which of the boxes among `items` covers each face the camera or the sun sees of another.
  static std::vector<FaceCovers> CoveredFaces(std::span<const DrawItem> items);
  /// Whether the item may show through the camera, which faces it sees of a box, and where a
  /// see-through one shows.
  static void PlaceOnScreen(DrawItem& item, const View& view);
  /// The see-through shapes, farthest first, into as few draws as keep their order where they
  /// overlap.
  void OrderSeeThrough();
  /// How many pixels a radius of `radius` at `centre` spans on screen.
  static float PixelsAcross(const View& view, Vector3 centre, float radius);

  void CollectMeshes(const World& world, const View& view);
  void CollectBursts(const World& world, const View& view);
  void MarkShadowCasters();
  /// The sky over the rows from `fromRow` up (counted from the bottom).
  void DrawSky(const View& view, int fromRow, int width, int height, float time);
  /// The lowest row the sky can show in: below it the solid boxes cover every pixel.
  int SkyStartRow(const View& view, int width, int height) const;
  /// Fits the shadow map around the shapes that cast shadows within reach of what the camera
  /// looks at, marking which are in it; returns the matrix from world space to the map's clip
  /// space.
  Mat4 PlaceShadowMap(const View& view);
  /// Orders the frame's shapes for drawing and stages what each one needs for one upload.
  void StageBatches();
  /// Appends `items` to the frame's instances, and boxes' faces to the frame's box corners; one
  /// run for each stretch of one shape.
  using Batch = std::vector<Run>;
  Batch Stage(std::span<const DrawItem> items);
  /// Draws the depth of the casters in the map as the sun sees them.
  void DrawShadowMap(const Mat4& lightViewProjection);
  /// The solid shapes nearest first (the ground without its shadows, which follow only where
  /// they can fall, in `shadowRects`), the sky behind them from `skyRow` up, then the see-through
  /// shapes.
  void DrawItems(const View& view, const Mat4& shadowMatrix, std::span<const PixelRect> shadowRects, int skyRow,
                 int width, int height, float time);
  /// Hands the staged instances and box corners to the GL.
  void UploadInstances() const;
  /// Empties the staged instances and box corners for the next frame's.
  void ClearStaged();
  /// Sets up the vertex array boxes are drawn through.
  void SetUpBoxCorners();
  /// Draws every pass once with every program, over no pixel: a software renderer builds a
  /// program for each pass's state on its first draw, which would otherwise fall on a level's first
  /// frames (many at once on a large level).
  void WarmUp();
  /// Sets what a lit program needs for the whole frame.
  void SetFrameUniforms(const GlProgram& program, const View& view, const Mat4& shadowMatrix, float time) const;
  /// Draws a staged batch with `programs`, which the frame's uniforms are set on. With `flushAt`,
  /// what is drawn goes to the rasteriser once that many of the batch's instances are in, so that a
  /// software renderer's threads shade them while the rest is handed over.
  void DrawBatch(Programs programs, const Batch& batch, bool cullBackFaces, GLsizei flushAt = 0) const;
  static GLsizei InstanceCount(const Batch& batch);
  /// Points the bound shape's instance attributes at the staged instance `first`.
  void PointInstances(GLsizei first) const;
  /// Points the bound vertex array's instance attributes at a ShapeInstance `start` bytes into the
  /// bound buffer, the next one `stride` bytes on.
  static void PointShapeAttributes(GLsizei stride, size_t start);
  /// Draws a run of boxes from their corners, handing the first `flushAfter` boxes' faces to the
  /// rasteriser on their own when that is more than none.
  void DrawBoxes(const Run& run, GLsizei flushAfter) const;
  /// How far the filtered lookup reaches around a point, in the sun's space: a texel of the map's
  /// wider side, doubled for what the rounding adds.
  float ShadowTexel() const;
  /// Where on screen the casters' shadows can land on the ground.
  std::vector<PixelRect> ShadowRects(const View& view, int width, int height) const;
  void DrawLines(const World& world, const View& view);

  // Which GL flavour the context speaks, for the calls whose names differ between them.
  bool gles_;
  GlProgram lit_, litSoft_, litUnshadowed_, flat_, sky_, depth_;
  PatternPrograms litPatterned_, litUnshadowedPatterned_;
  /// Each shape's meshes, finest first: the round ones in every detail of kRoundDetails.
  std::array<std::vector<GpuMesh>, 7> meshes_;
  /// Boxes are drawn a run at a time from their faces' corners, not one instance of the box each:
  /// a software renderer sets up every instance of a shape as a draw of its own, which for a box's
  /// few corners costs many times what shading them does. Its faces in every combination; the
  /// frame's corners and their order; the buffers and the vertex array they are drawn through.
  std::array<MeshData, kBoxFaceSets> boxFaceMeshes_;
  std::vector<BoxCorner> boxCorners_;
  std::vector<uint32_t> boxCornerIndices_;
  GLuint boxCornerArray_ = 0, boxCornerBuffer_ = 0, boxCornerIndexBuffer_ = 0;
  GLuint lineArray_ = 0, lineBuffer_ = 0, skyArray_ = 0, skyCorners_ = 0;
  /// The cells the sky's corners are laid out for.
  int skyColumns_ = 0, skyRows_ = 0;
  GLuint shadowTexture_ = 0, shadowFramebuffer_ = 0, instanceBuffer_ = 0;
  /// What the shadow map covers this frame, in the sun's space.
  LightBox shadowBox_;
  /// The solid shapes split into those that cast shadows and the ground under them.
  std::vector<DrawItem> opaque_, transparent_, casters_, ground_;
  /// This frame's instances, and the draws over them of each pass.
  std::vector<ShapeInstance> instances_;
  Batch shadowCasterBatch_, shadowedBatch_, unshadowedBatch_, groundBatch_, transparentBatch_;
  /// The frame Prepare worked out and Draw has not drawn yet.
  std::optional<Prepared> prepared_;
};

}  // namespace rubble::desktop
