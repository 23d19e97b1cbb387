#pragma once

namespace rubble::desktop::shaders {

// The version line and precision come from GlProgram, so one source serves GL 3.3 and GLES 3.

/// Lit shapes: soft wrapped light from one sun, sky and ground ambient, a rim in the highlight
/// colour, and distance fog into the horizon colour.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  // Looked up a little off the surface, so that a face does not shadow itself.
  vShadow = uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.12, 1.0);
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec4 uRim;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uToSun;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float wrap = dot(n, uToSun) * 0.5 + 0.5;
  vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  float lit = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 offset = vec2(float(i & 1) - 0.5, float(i >> 1) - 0.5) * 1.5 * uShadowTexel;
    lit += texture(uShadowMap, vec3(s.xy + offset, s.z)) * 0.25;
  }
  if (s.x < 0.0 || s.x > 1.0 || s.y < 0.0 || s.y > 1.0 || s.z > 1.0) lit = 1.0;
  vec3 sun = vec3(1.0, 0.95, 0.86) * 0.78 * wrap * wrap * mix(0.35, 1.0, lit);
  vec3 ambient = mix(vec3(0.36, 0.33, 0.3), vec3(0.42, 0.5, 0.62), n.y * 0.5 + 0.5);
  vec3 color = uColor.rgb * (ambient + sun);
  vec3 toEye = uEye - vWorld;
  float rim = pow(1.0 - max(dot(n, normalize(toEye)), 0.0), 3.0);
  color += uRim.rgb * (uRim.a * rim);
  float fog = 1.0 - exp(-length(toEye) * uFogDensity);
  fragColor = vec4(mix(color, uHorizon, fog), uColor.a);
}
)";

/// Depth only, from the sun, for the shadow map.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
out vec4 fragColor;
void main() {
  fragColor = vec4(1.0);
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
