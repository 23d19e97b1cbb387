#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "app/desktop/BurstBits.h"
#include "app/desktop/LineStrip.h"
#include "app/desktop/Meshes.h"
#include "app/desktop/Shaders.h"
#include "app/desktop/ShadowCasters.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"

namespace rubble::desktop {
namespace {

constexpr Vector3 kHorizon{0.74f, 0.87f, 0.96f};
constexpr Vector3 kZenith{0.38f, 0.64f, 0.93f};
constexpr float kFogDensity = 0.0035f;
const Vector3 kToSun = Vector3{-0.45f, 1.0f, -0.55f}.Normalized();

constexpr int kShadowMapSize = 1024;
/// Half the side of the square the shadow map covers, in world units, and how far ahead of the
/// camera its centre sits.
constexpr float kShadowReach = 40, kShadowAhead = 30;

constexpr PrimitiveShape kShapes[] = {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                      PrimitiveShape::Cylinder, PrimitiveShape::Quad};

float DepthFrom(Vector3 eye, Vector3 point) {
  return (point - eye).SqrMagnitude();
}

}  // namespace

SceneRenderer::SceneRenderer(bool gles)
    : lit_(gles, shaders::kLitVertex, shaders::kLitFragment),
      flat_(gles, shaders::kFlatVertex, shaders::kFlatFragment),
      sky_(gles, shaders::kSkyVertex, shaders::kSkyFragment),
      depth_(gles, shaders::kDepthVertex, shaders::kDepthFragment) {
  for (PrimitiveShape shape : kShapes) {
    MeshData data = BuildPrimitive(shape);
    GpuMesh& mesh = meshes_[static_cast<size_t>(shape)];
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
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  }
  glGenVertexArrays(1, &lineArray_);
  glBindVertexArray(lineArray_);
  glGenBuffers(1, &lineBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vector3), nullptr);
  // Core contexts draw nothing without a vertex array bound, even for the sky's generated corners.
  glGenVertexArrays(1, &skyArray_);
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
}

SceneRenderer::~SceneRenderer() {
  for (GpuMesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
  }
  glDeleteBuffers(1, &lineBuffer_);
  glDeleteVertexArrays(1, &lineArray_);
  glDeleteVertexArrays(1, &skyArray_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
}

void SceneRenderer::Draw(const World& world, int width, int height) {
  Camera* camera = Camera::Main();
  std::optional<View> view;
  Mat4 shadowMatrix;
  if (camera) {
    const Transform& eye = camera->GetTransform();
    view = View{Mat4::Perspective(camera->fieldOfView, camera->Aspect(), camera->nearClipPlane, camera->farClipPlane) *
                    Mat4::InverseRigid(eye.Position(), eye.Rotation()),
                eye.Position(), eye.Forward()};
    opaque_.clear();
    transparent_.clear();
    CollectMeshes(world, *view);
    CollectBursts(world, *view);
    MarkShadowCasters();
    shadowMatrix = DrawShadowMap(*view);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  // The sky fills every pixel the shapes leave, so the colour needs no clearing.
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!view) {
    DrawSky();
    return;
  }
  DrawItems(*view, shadowMatrix);
  DrawLines(world, *view);
}

Mat4 SceneRenderer::DrawShadowMap(const View& view) {
  Vector3 focus = view.eye + view.forward * kShadowAhead;
  focus.y = 0;
  constexpr float kDistance = 150;
  Mat4 lightView = Mat4::InverseRigid(focus + kToSun * kDistance, Quaternion::LookRotation(-kToSun));
  // An orthographic box around the focus, deep enough for anything between the sun and the ground.
  Mat4 lightProjection;
  lightProjection.At(0, 0) = 1 / kShadowReach;
  lightProjection.At(1, 1) = 1 / kShadowReach;
  lightProjection.At(2, 2) = 2 / (2 * kDistance);
  lightProjection.At(2, 3) = -1;
  Mat4 lightViewProjection = lightProjection * lightView;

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
  GLint model = depth_.Uniform("uModel");
  for (const DrawItem& item : opaque_) {
    if (!item.castsShadow) continue;
    glUniformMatrix4fv(model, 1, GL_FALSE, item.model.Data());
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return lightViewProjection;
}

void SceneRenderer::CollectMeshes(const World& world, const View& view) {
  for (MeshRenderer* renderer : world.FindAllOfType<MeshRenderer>()) {
    const Transform& tf = renderer->GetTransform();
    Vector3 scale = tf.LossyScale();
    Color color = renderer->material.GetColor("_BaseColor");
    Color rim = renderer->material.HasProperty("_HColor") ? renderer->material.GetColor("_HColor") : Color{0, 0, 0, 0};
    DrawItem item{&meshes_[static_cast<size_t>(renderer->shape)],
                  Mat4::TranslateRotateScale(tf.Position(), tf.Rotation(), scale),
                  NormalMatrix(tf.Rotation(), scale),
                  color,
                  rim,
                  renderer->shape == PrimitiveShape::Quad,
                  DepthFrom(view.eye, tf.Position()),
                  {}};
    item.span = HeightSpanOf(renderer->shape, item.model);
    (color.a < 0.999f ? transparent_ : opaque_).push_back(item);
  }
}

void SceneRenderer::MarkShadowCasters() {
  std::vector<HeightSpan> spans;
  spans.reserve(opaque_.size() + transparent_.size());
  for (const std::vector<DrawItem>* items : {&opaque_, &transparent_}) {
    for (const DrawItem& item : *items)
      spans.push_back(item.span);
  }
  std::vector<bool> casts = CastsOnOthers(spans);
  for (size_t i = 0; i < opaque_.size(); ++i)
    opaque_[i].castsShadow = casts[i];
}

void SceneRenderer::CollectBursts(const World& world, const View& view) {
  for (ParticleBurst* burst : world.FindAllOfType<ParticleBurst>()) {
    ObjectId id = burst->Owner().Id();
    uint64_t seed = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    for (const BurstBit& bit : BurstBits(seed, burst->count, burst->GetTransform().Position(), burst->speed,
                                         burst->size, burst->lifetime, burst->Age())) {
      Vector3 scale{bit.size, bit.size, bit.size};
      DrawItem item{&meshes_[static_cast<size_t>(PrimitiveShape::Box)],
                    Mat4::TranslateRotateScale(bit.position, Quaternion::Identity(), scale),
                    NormalMatrix(Quaternion::Identity(), scale),
                    burst->color,
                    {0, 0, 0, 0},
                    false,
                    DepthFrom(view.eye, bit.position),
                    {}};
      item.span = HeightSpanOf(PrimitiveShape::Box, item.model);
      (burst->color.a < 0.999f ? transparent_ : opaque_).push_back(item);
    }
  }
}

void SceneRenderer::DrawSky() {
  // At the far plane behind the solid shapes, so that only the pixels they leave are shaded.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  glUniform3f(sky_.Uniform("uHorizon"), kHorizon.x, kHorizon.y, kHorizon.z);
  glUniform3f(sky_.Uniform("uZenith"), kZenith.x, kZenith.y, kZenith.z);
  glBindVertexArray(skyArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawItems(const View& view, const Mat4& shadowMatrix) {
  lit_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glUniform1i(lit_.Uniform("uShadowMap"), 0);
  glUniformMatrix4fv(lit_.Uniform("uShadowMatrix"), 1, GL_FALSE, shadowMatrix.Data());
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.Data());
  glUniform3f(lit_.Uniform("uToSun"), kToSun.x, kToSun.y, kToSun.z);
  glUniform3f(lit_.Uniform("uEye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform3f(lit_.Uniform("uForward"), view.forward.x, view.forward.y, view.forward.z);
  glUniform3f(lit_.Uniform("uHorizon"), kHorizon.x, kHorizon.y, kHorizon.z);
  glUniform1f(lit_.Uniform("uFogDensity"), kFogDensity);
  GLint model = lit_.Uniform("uModel"), normal = lit_.Uniform("uNormalMatrix");
  GLint color = lit_.Uniform("uColor"), rim = lit_.Uniform("uRim"), twoSided = lit_.Uniform("uTwoSided");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Our shapes are wound outward by the right-hand rule in a left-handed world, which shows them
  // clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  std::optional<bool> sided;
  const GpuMesh* bound = nullptr;
  auto drawAll = [&](const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
      if (item.twoSided != sided) {
        sided = item.twoSided;
        if (item.twoSided) {
          glDisable(GL_CULL_FACE);
        } else {
          glEnable(GL_CULL_FACE);
        }
        glUniform1i(twoSided, item.twoSided ? 1 : 0);
      }
      glUniformMatrix4fv(model, 1, GL_FALSE, item.model.Data());
      glUniformMatrix3fv(normal, 1, GL_FALSE, item.normalMatrix.data());
      glUniform4f(color, item.color.r, item.color.g, item.color.b, item.color.a);
      glUniform4f(rim, item.rim.r, item.rim.g, item.rim.b, item.rim.a);
      if (item.mesh != bound) {
        bound = item.mesh;
        glBindVertexArray(item.mesh->vertexArray);
      }
      glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    }
  };
  // Nearest first, so that what they hide fails the depth test before it is shaded.
  std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  drawAll(opaque_);
  DrawSky();
  lit_.Use();
  bound = nullptr;
  // See-through shapes go farthest first over the solid ones, without hiding each other.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  sided.reset();
  drawAll(transparent_);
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
    std::vector<Vector3> strip = LineStrip(line->positions, line->width, view.eye);
    if (strip.empty()) continue;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(strip.size() * sizeof(Vector3)), strip.data(),
                 GL_STREAM_DRAW);
    glUniform4f(color, line->color.r, line->color.g, line->color.b, line->color.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace rubble::desktop
