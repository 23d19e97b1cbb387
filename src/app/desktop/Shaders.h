#pragma once

namespace rubble::desktop::shaders {

// The version line and precision come from GlProgram, so one source serves GL 3.3 and GLES 3.

/// Lit shapes: soft wrapped light from one sun, sky and ground ambient, a rim in the highlight
/// colour, and distance fog into the horizon colour. The light is worked out at the corners and
/// blended across: it is exact on flat faces, near enough on the round shapes, and keeps a software
/// renderer's per-pixel work to the shadow lookup and the fog, which a large face cannot blend.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
uniform vec4 uColor;
uniform vec4 uRim;
uniform vec3 uToSun;
uniform vec3 uEye;
uniform vec3 uForward;
uniform bool uTwoSided;
// The ground is drawn again with its shadows where they can fall, matching depths exactly.
invariant gl_Position;
out float vDepth;
out vec3 vShadow;
out vec3 vUnlit;
out vec3 vSun;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  // Fog goes by depth along the view, which blends exactly across a face, unlike the distance.
  vDepth = dot(world.xyz - uEye, uForward);
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 toEye = normalize(uEye - world.xyz);
  // A flat two-sided shape shows its back: light that side. Every corner agrees on the side.
  if (uTwoSided && dot(n, toEye) < 0.0) n = -n;
  // Looked up a little off the surface, so that a face does not shadow itself.
  vShadow = (uShadowMatrix * vec4(world.xyz + n * 0.12, 1.0)).xyz * 0.5 + 0.5;
  float wrap = dot(n, uToSun) * 0.5 + 0.5;
  vSun = uColor.rgb * vec3(1.0, 0.95, 0.86) * (0.78 * wrap * wrap);
  vec3 ambient = mix(vec3(0.36, 0.33, 0.3), vec3(0.42, 0.5, 0.62), n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
  vUnlit = uColor.rgb * ambient + uRim.rgb * (uRim.a * rim);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in float vDepth;
in vec3 vShadow;
in vec3 vUnlit;
in vec3 vSun;
uniform vec4 uColor;
uniform highp sampler2DShadow uShadowMap;
uniform vec3 uHorizon;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  // One filtered lookup compares the four nearest texels and blends them: soft edges for the
  // price of one. Outside the map nothing is shadowed.
  float lit = texture(uShadowMap, vShadow);
  vec3 inside = step(vec3(0.0), vShadow) * step(vShadow, vec3(1.0));
  lit = mix(1.0, lit, inside.x * inside.y * inside.z);
  vec3 color = vUnlit + vSun * mix(0.35, 1.0, lit);
  float fog = 1.0 - exp(-max(vDepth, 0.0) * uFogDensity);
  fragColor = vec4(mix(color, uHorizon, fog), uColor.a);
}
)";

/// The same light without the shadow lookup, for a ground where no shadow can fall: most of the
/// screen, drawn again with kLitFragment only around the shadows.
inline constexpr const char* kLitUnshadowedFragment = R"(
in float vDepth;
in vec3 vUnlit;
in vec3 vSun;
uniform vec4 uColor;
uniform vec3 uHorizon;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  float fog = 1.0 - exp(-max(vDepth, 0.0) * uFogDensity);
  fragColor = vec4(mix(vUnlit + vSun, uHorizon, fog), uColor.a);
}
)";

/// Depth only, from the sun, for the shadow map: no colour is written, so nothing to shade.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {
}
)";

/// Unlit flat colour: lines and anything that carries its own shading.
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kFlatFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = uColor;
}
)";

/// The sky behind everything: one triangle over the whole screen, from the horizon colour at the
/// bottom to a deeper blue at the top.
inline constexpr const char* kSkyVertex = R"(
out float vHeight;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vHeight = corner.y * 0.5 + 0.5;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in float vHeight;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uHorizon, uZenith, clamp(vHeight, 0.0, 1.0)), 1.0);
}
)";

}  // namespace rubble::desktop::shaders
