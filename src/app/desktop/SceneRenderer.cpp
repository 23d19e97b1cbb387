#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "app/desktop/BurstBits.h"
#include "app/desktop/LineStrip.h"
#include "app/desktop/Meshes.h"
#include "app/desktop/Shaders.h"
#include "app/desktop/ShadowCasters.h"
#include "app/desktop/SkyCover.h"
#include "app/desktop/SurfacePattern.h"
#include "app/desktop/ViewCulling.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/runtime/Engine.h"

namespace rubble::desktop {
namespace {

/// GLES has only the float form of the depth clear, older desktop contexts only the double one;
/// the browser's WebGL is always GLES.
void ClearDepthTo([[maybe_unused]] bool gles, float depth) {
#ifdef __EMSCRIPTEN__
  glClearDepthf(depth);
#else
  if (gles)
    glClearDepthf(depth);
  else
    glClearDepth(depth);
#endif
}

constexpr Vector3 kHorizon{0.74f, 0.87f, 0.96f};
constexpr Vector3 kZenith{0.38f, 0.64f, 0.93f};
/// The fog's reach: a shape this far ahead is hidden by e^-1 of it, the far ground almost wholly, so
/// that the ground's end melts into the sky's haze.
constexpr float kFogDensity = 1.0f / 140;
/// About how wide and tall the cells are that the sky's colour is blended across, in pixels: the
/// clouds' soft edges span many more.
constexpr int kSkyCellPixels = 24;
/// The half height of the view the sky is drawn with when no camera looks.
constexpr float kLevelTanHalf = 0.577f;
/// How closely blocks resting on each other touch, in world units: a face within this of the inside
/// of another block is hidden by it.
constexpr float kCoverTolerance = 0.005f;
const Vector3 kToSun = Vector3{-0.45f, 1.0f, -0.55f}.Normalized();

/// Fitted around the casters, which rarely spread over more than a few tens of units.
constexpr int kShadowMapSize = 512;
/// Half the side of the largest square the shadow map covers, in world units, and how far ahead of
/// the camera its centre sits.
constexpr float kShadowReach = 40, kShadowAhead = 30;
/// The fitted map's edges move in steps this large, in world units.
constexpr float kShadowFitStep = 2;
/// How far off a surface its shadow is looked up, so that a face does not shadow itself (as in the
/// lit vertex shader).
constexpr float kShadowLift = 0.12f;

/// Where the per-shape attributes of the lit and depth programs sit: the model matrix's four
/// columns, the normal matrix's three, the base colour, the rim and the surface pattern.
constexpr GLuint kModelLocation = 2, kNormalLocation = 6, kColorLocation = 9, kRimLocation = 10, kPatternLocation = 11,
                 kInstanceLocationEnd = 12;

constexpr PrimitiveShape kShapes[] = {PrimitiveShape::Box,      PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                      PrimitiveShape::Cylinder, PrimitiveShape::Quad,   PrimitiveShape::Ring,
                                      PrimitiveShape::Arrow};

/// The corners of the sky's `columns` by `rows` cells, two triangles a cell, the cells row by row
/// from the bottom: each corner is shaded once however many cells share it.
std::vector<uint32_t> SkyCellCorners(int columns, int rows) {
  std::vector<uint32_t> corners;
  corners.reserve(static_cast<size_t>(columns * rows * 6));
  const auto across = static_cast<uint32_t>(columns + 1);
  for (uint32_t row = 0; row < static_cast<uint32_t>(rows); ++row) {
    for (uint32_t column = 0; column < static_cast<uint32_t>(columns); ++column) {
      const uint32_t below = row * across + column, above = below + across;
      corners.insert(corners.end(), {below, below + 1, above, above, below + 1, above + 1});
    }
  }
  return corners;
}

/// How the sun is turned to look down its rays.
Quaternion SunRotation() {
  return Quaternion::LookRotation(-kToSun);
}

float DepthFrom(Vector3 eye, Vector3 point) {
  return (point - eye).SqrMagnitude();
}

/// The pattern whose own program draws a shape of this pattern, or 0 when the plain program does:
/// the ground's pattern is in the plain one, and a number no program knows draws plain.
int ProgramPattern(float pattern) {
  const int kind = static_cast<int>(pattern);
  if (kind <= 0 || kind > static_cast<int>(SurfacePattern::Spark) || kind == static_cast<int>(SurfacePattern::Ground))
    return 0;
  return kind;
}

/// Puts the items drawn with each mesh and program together, in the order each pair's first item
/// comes and keeping their order within: one draw a pair, and what came first still mostly goes
/// first.
template <typename Items>
void GroupByMesh(Items&& items) {
  using Key = std::pair<const void*, int>;
  auto keyOf = [](const auto& item) { return Key{item.mesh, ProgramPattern(item.pattern)}; };
  std::vector<Key> firstSeen;
  std::vector<size_t> group;
  group.reserve(items.size());
  for (const auto& item : items) {
    const auto at = std::find(firstSeen.begin(), firstSeen.end(), keyOf(item));
    group.push_back(static_cast<size_t>(at - firstSeen.begin()));
    if (at == firstSeen.end()) firstSeen.push_back(keyOf(item));
  }
  // Each group's place from the sizes of those before it, then every item to the next place of its
  // group: a sort by group that keeps the order within, each item looked up once.
  std::vector<size_t> next(firstSeen.size() + 1, 0);
  for (size_t g : group)
    ++next[g + 1];
  for (size_t g = 1; g < next.size(); ++g)
    next[g] += next[g - 1];
  using Item = std::remove_cvref_t<decltype(*items.begin())>;
  std::vector<Item> grouped(items.size());
  size_t i = 0;
  for (auto& item : items)
    grouped[next[group[i++]]++] = std::move(item);
  std::move(grouped.begin(), grouped.end(), items.begin());
}

/// The radius of a round shape's outline under `scale`, in world units, taking its widest axis.
float RoundRadius(Vector3 scale) {
  return 0.5f * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

}  // namespace

SceneRenderer::SceneRenderer(bool gles)
    : gles_(gles),
      lit_(gles, {shaders::kLitVertexCommon, shaders::kLitVertexMain},
           {shaders::kSurfaceFragment, shaders::kLitFragment}),
      litSoft_(gles, {shaders::kLitVertexCommon, shaders::kLitVertexMain},
               {shaders::kSoftShadows, shaders::kSurfaceFragment, shaders::kLitFragment}),
      litUnshadowed_(gles, {shaders::kLitVertexCommon, shaders::kLitUnshadowedVertexMain},
                     {shaders::kSurfaceFragment, shaders::kLitUnshadowedFragment}),
      flat_(gles, shaders::kFlatVertex, shaders::kFlatFragment),
      sky_(gles, shaders::kSkyVertex, shaders::kSkyFragment),
      depth_(gles, shaders::kDepthVertex, shaders::kDepthFragment) {
  for (int pattern = 1; pattern < static_cast<int>(litPatterned_.size()); ++pattern) {
    if (ProgramPattern(static_cast<float>(pattern)) != pattern) continue;
    const std::string defines = "#define PATTERN " + std::to_string(pattern) + "\n";
    const auto index = static_cast<size_t>(pattern);
    litPatterned_[index] = std::make_unique<GlProgram>(
        gles, std::initializer_list<std::string_view>{shaders::kLitVertexCommon, shaders::kLitVertexMain},
        std::initializer_list<std::string_view>{defines, shaders::kSurfaceFragment, shaders::kLitFragment});
    litUnshadowedPatterned_[index] = std::make_unique<GlProgram>(
        gles, std::initializer_list<std::string_view>{shaders::kLitVertexCommon, shaders::kLitUnshadowedVertexMain},
        std::initializer_list<std::string_view>{defines, shaders::kSurfaceFragment, shaders::kLitUnshadowedFragment});
  }
  glGenBuffers(1, &instanceBuffer_);
  for (PrimitiveShape shape : kShapes) {
    for (int sides : kRoundDetails) {
      meshes_[static_cast<size_t>(shape)].push_back(UploadMesh(BuildPrimitive(shape, sides)));
      if (!IsRound(shape)) break;
    }
  }
  for (size_t faces = 0; faces < kBoxFaceSets; ++faces)
    boxFaceMeshes_[faces] = BoxFaces(static_cast<BoxFaceSet>(faces));
  SetUpBoxCorners();
  glGenVertexArrays(1, &lineArray_);
  glBindVertexArray(lineArray_);
  glGenBuffers(1, &lineBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EdgeVertex),
                        reinterpret_cast<const void*>(offsetof(EdgeVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(EdgeVertex),
                        reinterpret_cast<const void*>(offsetof(EdgeVertex, edge)));
  // Core contexts draw nothing without a vertex array bound, even for the sky's generated corners;
  // its only buffer is the order of the corners.
  glGenVertexArrays(1, &skyArray_);
  glBindVertexArray(skyArray_);
  glGenBuffers(1, &skyCorners_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyCorners_);
  glBindVertexArray(0);

  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Filtered, a comparison blends the four nearest texels' answers.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  WarmUp();
}

SceneRenderer::GpuMesh SceneRenderer::UploadMesh(const MeshData& data) {
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // The instance attributes advance once per shape drawn; where they start is set per draw.
  for (GLuint location = kModelLocation; location < kInstanceLocationEnd; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  return mesh;
}

void SceneRenderer::SetUpBoxCorners() {
  glGenVertexArrays(1, &boxCornerArray_);
  glBindVertexArray(boxCornerArray_);
  glGenBuffers(1, &boxCornerBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, boxCornerBuffer_);
  glGenBuffers(1, &boxCornerIndexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, boxCornerIndexBuffer_);
  constexpr GLsizei stride = sizeof(BoxCorner);
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BoxCorner, corner.position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(BoxCorner, corner.normal)));
  // The same attributes the instanced shapes have, once per corner.
  PointShapeAttributes(stride, offsetof(BoxCorner, box));
  for (GLuint location = kModelLocation; location < kInstanceLocationEnd; ++location)
    glEnableVertexAttribArray(location);
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  for (const std::vector<GpuMesh>& details : meshes_) {
    for (const GpuMesh& mesh : details) {
      glDeleteBuffers(1, &mesh.vertexBuffer);
      glDeleteBuffers(1, &mesh.indexBuffer);
      glDeleteVertexArrays(1, &mesh.vertexArray);
    }
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &boxCornerBuffer_);
  glDeleteBuffers(1, &boxCornerIndexBuffer_);
  glDeleteVertexArrays(1, &boxCornerArray_);
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &lineArray_);
  glDeleteVertexArrays(1, &skyArray_);
  glDeleteBuffers(1, &skyCorners_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
}

namespace {

/// The engine's frame, or -1 outside one: a frame prepared and not drawn is not drawn later.
long CurrentFrame() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetTime().FrameCount() : -1;
}

}  // namespace

void SceneRenderer::Prepare(const World& world, int width, int height) {
  prepared_ = Prepared{width, height, CurrentFrame()};
  Camera* camera = Camera::Main();
  if (!camera) return;
  const Transform& eye = camera->GetTransform();
  const float tanHalf = std::tan(camera->fieldOfView * std::numbers::pi_v<float> / 360);
  const View view{
      Mat4::Perspective(camera->fieldOfView, camera->Aspect(), camera->nearClipPlane, camera->farClipPlane) *
          Mat4::InverseRigid(eye.Position(), eye.Rotation()),
      eye.Position(),
      eye.Forward(),
      static_cast<float>(height) / 2 / tanHalf,
      eye.Right() * (tanHalf * camera->Aspect()),
      eye.Up() * tanHalf};
  opaque_.clear();
  transparent_.clear();
  CollectMeshes(world, view);
  CollectBursts(world, view);
  MarkShadowCasters();
  prepared_->shadowMatrix = PlaceShadowMap(view);
  StageBatches();
  prepared_->shadowRects = ShadowRects(view, width, height);
  prepared_->skyRow = SkyStartRow(view, width, height);
  prepared_->view = view;
}

void SceneRenderer::Draw(const World& world, int width, int height, std::span<const PixelRect> hidden) {
  if (!prepared_ || prepared_->width != width || prepared_->height != height || prepared_->frame != CurrentFrame())
    Prepare(world, width, height);
  const Prepared frame = std::move(*prepared_);
  prepared_.reset();
  // The frame goes where the caller pointed it (the window, or a picture the window shows scaled
  // or moved), not necessarily to the window itself.
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  if (frame.view) {
    UploadInstances();
    DrawShadowMap(frame.shadowMatrix);
    // Handed to the rasteriser now, so that it is drawn while the rest of the frame is handed over.
    glFlush();
  }

  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  // The sky fills every pixel the shapes leave, so the colour needs no clearing.
  glClear(GL_DEPTH_BUFFER_BIT);
  // Where a panel will cover the picture, the nearest depth turns every shape and the sky away
  // before they are shaded.
  if (!hidden.empty()) {
    glEnable(GL_SCISSOR_TEST);
    ClearDepthTo(gles_, 0);
    for (const PixelRect& r : hidden) {
      glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    ClearDepthTo(gles_, 1);
    glDisable(GL_SCISSOR_TEST);
  }
  // Game time, so that what flickers or drifts stops with the game and a scripted run draws the
  // same picture.
  Engine* engine = Engine::CurrentOrNull();
  const float time = engine ? static_cast<float>(std::fmod(engine->GetTime().GameTimePrecise(), 1000.0)) : 0;
  if (!frame.view) {
    // Looking level at the horizon.
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    DrawSky({{}, {}, Vector3::Forward(), 0, Vector3::Right() * (kLevelTanHalf * aspect), Vector3::Up() * kLevelTanHalf},
            0, width, height, time);
    return;
  }
  DrawItems(*frame.view, frame.shadowMatrix, frame.shadowRects, frame.skyRow, width, height, time);
  DrawLines(world, *frame.view);
}

Mat4 SceneRenderer::PlaceShadowMap(const View& view) {
  // The sun's own space, fixed in the world so that the fitted map's steps stay put as the camera
  // moves.
  const Mat4 lightView = Mat4::InverseRigid({0, 0, 0}, SunRotation());
  Vector3 focus = view.eye + view.forward * kShadowAhead;
  focus.y = 0;
  const Vector3 centre = lightView.TransformPoint(focus);
  const LightBox reach{centre - Vector3{kShadowReach, kShadowReach, 0},
                       centre + Vector3{kShadowReach, kShadowReach, 0}};
  std::vector<LightBox> boxes;
  boxes.reserve(casters_.size());
  float floor = 0, top = 0;
  for (DrawItem& item : casters_) {
    const std::array<Vector3, 8> corners = BoxCorners(item.shape, item.model);
    item.lightBox = LightBoxOf(corners, lightView);
    item.inShadowMap = item.castsShadow && OverlapsAcross(corners, lightView, reach);
    if (!item.inShadowMap) continue;
    boxes.push_back(item.lightBox);
    top = std::max(top, item.span.top);
  }
  for (const DrawItem& item : ground_)
    floor = std::min(floor, item.span.bottom);
  LightBox box = FitShadowMap(boxes, reach, kShadowFitStep).value_or(LightBox{centre, centre + Vector3{1, 1, 1}});
  // Deep enough for the ground behind the casters, down the sun's slant from the highest of them.
  box.min.z -= 1;
  box.max.z += (top - floor) / kToSun.y + 1;
  shadowBox_ = box;
  const Vector3 half = (box.max - box.min) * 0.5f, middle = (box.max + box.min) * 0.5f;
  Mat4 lightProjection;
  lightProjection.At(0, 0) = 1 / half.x;
  lightProjection.At(0, 3) = -middle.x / half.x;
  lightProjection.At(1, 1) = 1 / half.y;
  lightProjection.At(1, 3) = -middle.y / half.y;
  lightProjection.At(2, 2) = 1 / half.z;
  lightProjection.At(2, 3) = -middle.z / half.z;
  return lightProjection * lightView;
}

void SceneRenderer::DrawShadowMap(const Mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Pushed back by its slope, so that lit faces at a slant to the sun do not shade themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.5f, 4);
  depth_.Use();
  glUniformMatrix4fv(depth_.Uniform("uViewProjection"), 1, GL_FALSE, lightViewProjection.Data());
  // Only the faces towards the sun: a closed shape's far side lies behind its near one, so the map
  // holds the same depths for half the triangles.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  DrawBatch({&depth_, nullptr}, shadowCasterBatch_, true);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

const SceneRenderer::GpuMesh* SceneRenderer::MeshFor(PrimitiveShape shape, float radiusPixels) const {
  // A shape number content made up draws as a box rather than reading past the shapes.
  const auto index = static_cast<size_t>(shape);
  const std::vector<GpuMesh>& details = meshes_[index < meshes_.size() ? index : 0];
  return &details[std::min(RoundDetailFor(radiusPixels), details.size() - 1)];
}

std::vector<FaceCovers> SceneRenderer::CoveredFaces(std::span<const DrawItem> items) {
  std::vector<Mat4> models;
  std::vector<BoxFaceSet> faces;
  std::vector<bool> covers;
  for (const DrawItem& item : items) {
    const bool box = item.shape == PrimitiveShape::Box;
    models.push_back(item.model);
    faces.push_back(box ? item.faces | FacesTowards(item.model, kToSun) : 0);
    covers.push_back(box);
  }
  return CoveringBoxes(models, faces, covers, kCoverTolerance);
}

void SceneRenderer::PlaceOnScreen(DrawItem& item, const View& view) {
  const std::array<Vector3, 8> corners = BoxCorners(item.shape, item.model);
  item.inView = !OutsideView(corners, view.viewProjection);
  if (item.shape == PrimitiveShape::Box) item.faces = FacesSeenFrom(item.model, view.eye);
  // Only the see-through shapes' draw order asks where they show.
  if (item.color.a < 0.999f) item.screen = BoundsOnScreen(corners, view.viewProjection);
}

float SceneRenderer::PixelsAcross(const View& view, Vector3 centre, float radius) {
  const float depth = Vector3::Dot(centre - view.eye, view.forward);
  // Up close or around the camera, a shape may fill the screen.
  if (depth <= radius) return std::numeric_limits<float>::infinity();
  return radius * view.focalPixels / depth;
}

void SceneRenderer::CollectMeshes(const World& world, const View& view) {
  for (MeshRenderer* renderer : world.FindAllOfType<MeshRenderer>()) {
    // Each of these walks up the shape's parents: once each.
    const Transform& tf = renderer->GetTransform();
    const Vector3 position = tf.Position(), scale = tf.LossyScale();
    const Quaternion rotation = tf.Rotation();
    Color color = renderer->material.GetColor("_BaseColor");
    Color rim = renderer->material.HasProperty("_HColor") ? renderer->material.GetColor("_HColor") : Color{0, 0, 0, 0};
    const float radius = IsRound(renderer->shape) ? RoundRadius(scale) : 0;
    DrawItem item{MeshFor(renderer->shape, PixelsAcross(view, position, radius)),
                  Mat4::TranslateRotateScale(position, rotation, scale),
                  NormalMatrix(rotation, scale),
                  color,
                  rim,
                  DepthFrom(view.eye, position),
                  {},
                  renderer->shape,
                  radius};
    item.pattern = static_cast<float>(SurfacePatternNamed(renderer->pattern));
    item.castsShadow = renderer->castShadows;
    item.span = HeightSpanOf(renderer->shape, item.model);
    PlaceOnScreen(item, view);
    (color.a < 0.999f ? transparent_ : opaque_).push_back(item);
  }
}

void SceneRenderer::MarkShadowCasters() {
  auto isGround = [](const DrawItem& item) { return item.pattern == static_cast<float>(SurfacePattern::Ground); };
  // A splinter that fell through the ground, or a bomb sunk into it, must not make the whole ground
  // a caster, shading every pixel of it with a lookup: nothing shows below its top.
  std::optional<float> groundTop;
  for (const DrawItem& item : opaque_) {
    if (isGround(item)) groundTop = std::min(groundTop.value_or(item.span.top), item.span.top);
  }
  std::vector<HeightSpan> spans;
  spans.reserve(opaque_.size() + transparent_.size());
  for (const std::vector<DrawItem>* items : {&opaque_, &transparent_}) {
    for (const DrawItem& item : *items)
      spans.push_back(groundTop && !isGround(item) ? AboveGround(item.span, *groundTop) : item.span);
  }
  std::vector<bool> casts = CastsOnOthers(spans);
  casters_.clear();
  ground_.clear();
  for (size_t i = 0; i < opaque_.size(); ++i) {
    (casts[i] ? casters_ : ground_).push_back(opaque_[i]);
  }
}

void SceneRenderer::CollectBursts(const World& world, const View& view) {
  for (ParticleBurst* burst : world.FindAllOfType<ParticleBurst>()) {
    ObjectId id = burst->Owner().Id();
    uint64_t seed = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    const BurstRecipe recipe{BurstKindNamed(burst->kind),
                             burst->count,
                             burst->GetTransform().Position(),
                             burst->speed,
                             burst->size,
                             burst->lifetime};
    for (const BurstBit& bit : BurstBits(seed, recipe, burst->Age())) {
      const Color color{burst->color.r * bit.brightness, burst->color.g * bit.brightness,
                        burst->color.b * bit.brightness, burst->color.a * bit.opacity};
      const float radius = IsRound(bit.shape) ? RoundRadius(bit.scale) : 0;
      DrawItem item{MeshFor(bit.shape, PixelsAcross(view, bit.position, radius)),
                    Mat4::TranslateRotateScale(bit.position, bit.rotation, bit.scale),
                    NormalMatrix(bit.rotation, bit.scale),
                    color,
                    {0, 0, 0, 0},
                    DepthFrom(view.eye, bit.position),
                    {},
                    bit.shape,
                    radius};
      item.span = HeightSpanOf(bit.shape, item.model);
      PlaceOnScreen(item, view);
      (color.a < 0.999f ? transparent_ : opaque_).push_back(item);
    }
  }
}

int SceneRenderer::SkyStartRow(const View& view, int width, int height) const {
  std::vector<ScreenOutline> outlines;
  for (const std::vector<DrawItem>* items : {&casters_, &ground_}) {
    for (const DrawItem& item : *items) {
      // Boxes and quads fill their box; the round shapes do not.
      if (!item.inView || (item.shape != PrimitiveShape::Box && item.shape != PrimitiveShape::Quad)) continue;
      const std::array<Vector3, 8> corners = BoxCorners(item.shape, item.model);
      if (SurelyNarrowerThan(corners, view.viewProjection, width, static_cast<float>(width) / 8)) continue;
      std::optional<ScreenOutline> outline = DrawnOutline(corners, view.viewProjection, width, height);
      if (!outline) continue;
      // Rows are covered by the ground and the scenery at the back; narrow shapes rarely close a
      // row, and every outline costs each row a look.
      auto [left, right] =
          std::minmax_element(outline->begin(), outline->end(), [](Vector2 a, Vector2 b) { return a.x < b.x; });
      if (right->x - left->x >= static_cast<float>(width) / 8) outlines.push_back(std::move(*outline));
    }
  }
  return FirstUncoveredRow(outlines, width, height);
}

void SceneRenderer::DrawSky(const View& view, int fromRow, int width, int height, float time) {
  if (fromRow >= height) return;
  // At the far plane behind the solid shapes, so that only the pixels they leave are shaded. Rows
  // the shapes surely cover are left out: there the sky would only fail its depth test, which a
  // software renderer still pays for at every pixel.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, fromRow, width, height - fromRow);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform3f(sky_.Uniform("uHorizon"), kHorizon.x, kHorizon.y, kHorizon.z);
  glUniform3f(sky_.Uniform("uZenith"), kZenith.x, kZenith.y, kZenith.z);
  glUniform3f(sky_.Uniform("uForward"), view.forward.x, view.forward.y, view.forward.z);
  glUniform3f(sky_.Uniform("uRight"), view.right.x, view.right.y, view.right.z);
  glUniform3f(sky_.Uniform("uUp"), view.up.x, view.up.y, view.up.z);
  glUniform1f(sky_.Uniform("uTime"), time);
  const int columns = std::max(1, width / kSkyCellPixels), rows = std::max(1, height / kSkyCellPixels);
  glUniform2i(sky_.Uniform("uCells"), columns, rows);
  glBindVertexArray(skyArray_);
  if (columns != skyColumns_ || rows != skyRows_) {
    const std::vector<uint32_t> corners = SkyCellCorners(columns, rows);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(uint32_t)), corners.data(),
                 GL_STATIC_DRAW);
    skyColumns_ = columns;
    skyRows_ = rows;
  }
  // Only the rows of cells that reach above `fromRow`.
  const int firstRow = std::min(rows - 1, fromRow * rows / height);
  glDrawElements(GL_TRIANGLES, (rows - firstRow) * columns * 6, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<size_t>(firstRow * columns * 6) * sizeof(uint32_t)));
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::SetFrameUniforms(const GlProgram& program, const View& view, const Mat4& shadowMatrix,
                                     float time) const {
  program.Use();
  glUniform1f(program.Uniform("uTime"), time);
  glUniform1i(program.Uniform("uShadowMap"), 0);
  glUniform2f(program.Uniform("uShadowTexel"), 1.0f / kShadowMapSize, 1.0f / kShadowMapSize);
  glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.Data());
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
  glUniform3f(program.Uniform("uToSun"), kToSun.x, kToSun.y, kToSun.z);
  glUniform3f(program.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(program.Uniform("uForward"), view.forward.x, view.forward.y, view.forward.z);
  glUniform3f(program.Uniform("uHorizon"), kHorizon.x, kHorizon.y, kHorizon.z);
  glUniform1f(program.Uniform("uFogDensity"), kFogDensity);
}

SceneRenderer::Batch SceneRenderer::Stage(std::span<const DrawItem> items) {
  Batch batch;
  for (const DrawItem& item : items) {
    const int pattern = ProgramPattern(item.pattern);
    if (batch.empty() || batch.back().mesh != item.mesh || batch.back().shape != item.shape ||
        batch.back().pattern != pattern)
      batch.push_back({item.mesh, item.shape, static_cast<GLsizei>(instances_.size()), 0, pattern,
                       static_cast<GLsizei>(boxCornerIndices_.size())});
    Run& run = batch.back();
    ++run.count;
    const ShapeInstance instance{item.model.m,
                                 item.normalMatrix,
                                 {item.color.r, item.color.g, item.color.b, item.color.a},
                                 {item.rim.r, item.rim.g, item.rim.b, item.rim.a},
                                 item.pattern};
    if (item.shape != PrimitiveShape::Box) {
      instances_.push_back(instance);
      continue;
    }
    const MeshData& faces = boxFaceMeshes_[item.faces];
    const auto base = static_cast<uint32_t>(boxCorners_.size());
    for (const MeshVertex& corner : faces.vertices)
      boxCorners_.push_back({corner, instance});
    for (uint32_t index : faces.indices)
      boxCornerIndices_.push_back(base + index);
    run.cornerIndexCount += static_cast<GLsizei>(faces.indices.size());
  }
  return batch;
}

void SceneRenderer::StageBatches() {
  // Nearest first, so that what they hide fails the depth test before it is shaded; the ground
  // lies under the rest.
  auto nearest = [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; };
  std::sort(casters_.begin(), casters_.end(), nearest);
  std::sort(ground_.begin(), ground_.end(), nearest);
  // A shape no shadow in the map can fall on needs no lookup: far scenery such as a backdrop
  // covers much of the screen.
  std::vector<LightBox> boxes;
  std::vector<bool> inMap;
  for (const DrawItem& item : casters_) {
    boxes.push_back(item.lightBox);
    inMap.push_back(item.inShadowMap);
  }
  const std::vector<bool> reached = ReachedByShadows(boxes, inMap, kShadowLift + ShadowTexel());
  for (size_t i = 0; i < casters_.size(); ++i)
    casters_[i].shadowed = reached[i];
  // What the camera cannot see stays out of the picture, though not out of the shadow map, since
  // its shadow may fall where the camera looks: a software renderer shades every vertex handed to
  // it, and the camera follows a shot closely through a level far wider than the screen.
  auto inView = [](const DrawItem& item) { return item.inView; };
  auto outOfView = std::stable_partition(casters_.begin(), casters_.end(), inView);
  auto unshadowed =
      std::stable_partition(casters_.begin(), outOfView, [](const DrawItem& item) { return item.shadowed; });
  const auto shadowedCount = static_cast<size_t>(unshadowed - casters_.begin());
  const auto seenCount = static_cast<size_t>(outOfView - casters_.begin());
  const auto seenGroundCount =
      static_cast<size_t>(std::stable_partition(ground_.begin(), ground_.end(), inView) - ground_.begin());
  std::erase_if(transparent_, [](const DrawItem& item) { return !item.inView; });
  GroupByMesh(std::span(casters_).first(shadowedCount));
  GroupByMesh(std::span(casters_).subspan(shadowedCount, seenCount - shadowedCount));
  GroupByMesh(std::span(ground_).first(seenGroundCount));
  // See-through shapes go farthest first over the solid ones, without hiding each other, and
  // share draws where that keeps the order wherever they overlap.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  OrderSeeThrough();

  ClearStaged();
  // The map's texels are larger than most pixels: round casters need fewer sides there.
  const float texel =
      std::max(shadowBox_.max.x - shadowBox_.min.x, shadowBox_.max.y - shadowBox_.min.y) / kShadowMapSize;
  // The faces between a wall's blocks show neither to the camera nor to the sun, found once for
  // both. The camera misses none where the block covering it is out of view (it is out of view
  // with that block); the map misses one only where the block covering it is in the map too.
  const std::vector<FaceCovers> covers = CoveredFaces(casters_);
  std::vector<DrawItem> inShadowMap;
  for (size_t i = 0; i < casters_.size(); ++i) {
    DrawItem& item = casters_[i];
    item.faces = FacesLeftOpen(item.faces, covers[i], [](uint32_t) { return true; });
    if (!item.inShadowMap) continue;
    inShadowMap.push_back(item);
    DrawItem& cast = inShadowMap.back();
    cast.mesh = MeshFor(cast.shape, cast.roundRadius / texel);
    if (cast.shape == PrimitiveShape::Box)
      cast.faces = FacesLeftOpen(FacesTowards(cast.model, kToSun), covers[i],
                                 [this](uint32_t j) { return casters_[j].inShadowMap; });
  }
  GroupByMesh(inShadowMap);
  shadowCasterBatch_ = Stage(inShadowMap);
  shadowedBatch_ = Stage(std::span(casters_).first(shadowedCount));
  unshadowedBatch_ = Stage(std::span(casters_).subspan(shadowedCount, seenCount - shadowedCount));
  groundBatch_ = Stage(std::span(ground_).first(seenGroundCount));
  transparentBatch_ = Stage(transparent_);
}

void SceneRenderer::OrderSeeThrough() {
  std::vector<DrawKind> kinds;
  std::vector<std::optional<ScreenBounds>> bounds;
  for (const DrawItem& item : transparent_) {
    kinds.emplace_back(item.mesh, ProgramPattern(item.pattern));
    bounds.push_back(item.screen);
  }
  std::vector<DrawItem> ordered;
  ordered.reserve(transparent_.size());
  for (size_t i : SeeThroughOrder(kinds, bounds))
    ordered.push_back(transparent_[i]);
  transparent_ = std::move(ordered);
}

void SceneRenderer::ClearStaged() {
  instances_.clear();
  boxCorners_.clear();
  boxCornerIndices_.clear();
}

void SceneRenderer::UploadInstances() const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(ShapeInstance)), instances_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, boxCornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxCorners_.size() * sizeof(BoxCorner)), boxCorners_.data(),
               GL_STREAM_DRAW);
  // The index buffer is the vertex array's to bind.
  glBindVertexArray(boxCornerArray_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(boxCornerIndices_.size() * sizeof(uint32_t)),
               boxCornerIndices_.data(), GL_STREAM_DRAW);
  glBindVertexArray(0);
}

void SceneRenderer::WarmUp() {
  GLint target = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
  // Every kind of shape squeezed to a point, which covers no pixel: the programs' first draws
  // without a picture. Both ways a shape is drawn (boxes from their corners, the others as
  // instances), since the renderer builds its vertex work for each.
  Mat4 point;
  point.m.fill(0);
  std::vector<DrawItem> items;
  for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere}) {
    for (size_t pattern = 0; pattern < litPatterned_.size(); ++pattern) {
      DrawItem item{MeshFor(shape, 0), point, {}, {1, 1, 1, 1}, {}, 0, {}, shape};
      item.pattern = static_cast<float>(pattern);
      item.faces = kAllBoxFaces;
      items.push_back(item);
    }
  }
  ClearStaged();
  shadowCasterBatch_ = Stage(items);
  shadowedBatch_ = Stage(items);
  unshadowedBatch_ = Stage(items);
  groundBatch_ = Stage(items);
  transparentBatch_ = Stage(items);
  UploadInstances();
  const Mat4 identity;
  DrawShadowMap(identity);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, 1, 1);
  glClear(GL_DEPTH_BUFFER_BIT);
  const View view{identity, {}, Vector3::Forward(), 1, Vector3::Right(), Vector3::Up()};
  const PixelRect everywhere{0, 0, 1, 1};
  DrawItems(view, identity, {&everywhere, 1}, 0, 1, 1, 0);
  ClearStaged();
  for (Batch* batch : {&shadowCasterBatch_, &shadowedBatch_, &unshadowedBatch_, &groundBatch_, &transparentBatch_})
    batch->clear();
}

void SceneRenderer::PointInstances(GLsizei first) const {
  PointShapeAttributes(sizeof(ShapeInstance), static_cast<size_t>(first) * sizeof(ShapeInstance));
}

void SceneRenderer::PointShapeAttributes(GLsizei stride, size_t start) {
  auto at = [start](size_t field, size_t column) { return reinterpret_cast<const void*>(start + field + column); };
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(kModelLocation + c, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(ShapeInstance, model), c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(kNormalLocation + c, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(ShapeInstance, normal), c * 3 * sizeof(float)));
  glVertexAttribPointer(kColorLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, color), 0));
  glVertexAttribPointer(kRimLocation, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, rim), 0));
  glVertexAttribPointer(kPatternLocation, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(ShapeInstance, pattern), 0));
}

void SceneRenderer::DrawBatch(Programs programs, const Batch& batch, bool cullBackFaces, GLsizei flushAt) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  GLsizei drawn = 0;
  for (const Run& run : batch) {
    const GlProgram* own = programs.patterned ? (*programs.patterned)[static_cast<size_t>(run.pattern)].get() : nullptr;
    const GlProgram& program = own ? *own : *programs.plain;
    program.Use();
    GLint twoSided = program.Uniform("uTwoSided");
    const bool flat = IsFlat(run.shape);
    if (cullBackFaces && !flat) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glUniform1i(twoSided, flat ? 1 : 0);
    if (run.shape == PrimitiveShape::Box) {
      DrawBoxes(run, flushAt > drawn && flushAt < drawn + run.count ? flushAt - drawn : 0);
      drawn += run.count;
      continue;
    }
    glBindVertexArray(run.mesh->vertexArray);
    GLsizei from = 0;
    if (flushAt > drawn && flushAt < drawn + run.count) {
      from = flushAt - drawn;
      PointInstances(run.first);
      glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr, from);
      glFlush();
    }
    PointInstances(run.first + from);
    glDrawElementsInstanced(GL_TRIANGLES, run.mesh->indexCount, GL_UNSIGNED_INT, nullptr, run.count - from);
    drawn += run.count;
  }
}

void SceneRenderer::DrawBoxes(const Run& run, GLsizei flushAfter) const {
  glBindVertexArray(boxCornerArray_);
  auto draw = [](GLsizei first, GLsizei count) {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(uint32_t)));
  };
  // About as far in as that many boxes, on a triangle's first corner.
  const auto split = static_cast<GLsizei>(static_cast<int64_t>(run.cornerIndexCount) * flushAfter / run.count / 3 * 3);
  if (split > 0) {
    draw(run.firstCornerIndex, split);
    glFlush();
  }
  draw(run.firstCornerIndex + split, run.cornerIndexCount - split);
}

GLsizei SceneRenderer::InstanceCount(const Batch& batch) {
  GLsizei count = 0;
  for (const Run& run : batch)
    count += run.count;
  return count;
}

float SceneRenderer::ShadowTexel() const {
  return 2 * std::max(shadowBox_.max.x - shadowBox_.min.x, shadowBox_.max.y - shadowBox_.min.y) / kShadowMapSize;
}

std::vector<PixelRect> SceneRenderer::ShadowRects(const View& view, int width, int height) const {
  if (ground_.empty()) return {};
  float bottom = 0, top = -std::numeric_limits<float>::infinity();
  for (const DrawItem& item : ground_) {
    bottom = std::min(bottom, item.span.bottom);
    top = std::max(top, item.span.top);
  }
  // The ground is looked up a little above itself, and the filtered lookup reaches a texel further.
  top += kShadowLift;
  const float texel = ShadowTexel();
  const Mat4 lightToWorld = Mat4::TranslateRotateScale({0, 0, 0}, SunRotation(), {1, 1, 1});
  std::vector<PixelRect> rects;
  for (const DrawItem& item : casters_) {
    if (!item.inShadowMap) continue;
    // Only the ground behind the caster as the sun sees it, within the map.
    LightBox shade{{std::max(item.lightBox.min.x - texel, shadowBox_.min.x),
                    std::max(item.lightBox.min.y - texel, shadowBox_.min.y), item.lightBox.min.z - texel},
                   {std::min(item.lightBox.max.x + texel, shadowBox_.max.x),
                    std::min(item.lightBox.max.y + texel, shadowBox_.max.y), shadowBox_.max.z}};
    if (shade.min.x >= shade.max.x || shade.min.y >= shade.max.y) continue;
    std::optional<PixelRect> r = GroundOnScreen(shade, lightToWorld, bottom, top, view.viewProjection, width, height);
    if (r) rects.push_back(*r);
  }
  return MergeOverlapping(std::move(rects));
}

void SceneRenderer::DrawItems(const View& view, const Mat4& shadowMatrix, std::span<const PixelRect> shadowRects,
                              int skyRow, int width, int height, float time) {
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  for (const GlProgram* program : {&litUnshadowed_, &lit_, &litSoft_})
    SetFrameUniforms(*program, view, shadowMatrix, time);
  for (const PatternPrograms* programs : {&litPatterned_, &litUnshadowedPatterned_}) {
    for (const std::unique_ptr<GlProgram>& program : *programs) {
      if (program) SetFrameUniforms(*program, view, shadowMatrix, time);
    }
  }
  const Programs shadowed{&lit_, &litPatterned_}, unshadowed{&litUnshadowed_, &litUnshadowedPatterned_},
      groundShadowed{&litSoft_, &litPatterned_};
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Our shapes are wound outward by the right-hand rule in a left-handed world, which shows them
  // clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // The solid shapes are most of the frame's triangles: the rasteriser's threads start on the first
  // half while the second is set up.
  DrawBatch(shadowed, shadowedBatch_, true, InstanceCount(shadowedBatch_) / 2);
  DrawBatch(unshadowed, unshadowedBatch_, true);
  DrawBatch(unshadowed, groundBatch_, true);
  // The ground's shadows, shaded again only around each caster's: most of the screen is ground
  // no shadow reaches, and the lookup is the dearest part of its shading.
  glDepthFunc(GL_EQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_SCISSOR_TEST);
  for (const PixelRect& r : shadowRects) {
    glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
    DrawBatch(groundShadowed, groundBatch_, true);
  }
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LEQUAL);
  DrawSky(view, skyRow, width, height, time);
  // Everything solid goes to the rasteriser now, to be drawn while the see-through shapes, the
  // lines and the HUD are handed over: what is left for the swap to wait on is small.
  glFlush();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawBatch(shadowed, transparentBatch_, true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawLines(const World& world, const View& view) {
  flat_.Use();
  glUniformMatrix4fv(flat_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
  GLint color = flat_.Uniform("uColor");
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(lineArray_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  for (LineRenderer* line : world.FindAllOfType<LineRenderer>()) {
    // A little wider than asked, since its edges fade.
    const std::vector<EdgeVertex> halves = HalfStrips(LineStrip(line->positions, line->width * 1.3f, view.eye));
    if (halves.empty()) continue;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(halves.size() * sizeof(EdgeVertex)), halves.data(),
                 GL_STREAM_DRAW);
    glUniform4f(color, line->color.r, line->color.g, line->color.b, line->color.a);
    const auto half = static_cast<GLsizei>(halves.size() / 2);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, half);
    glDrawArrays(GL_TRIANGLE_STRIP, half, half);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace rubble::desktop
