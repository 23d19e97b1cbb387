#pragma once

namespace rubble::desktop::shaders {

// The version line and precision come from GlProgram, so one source serves GL 3.3 and GLES 3.

/// What both lit programs share ahead of their own main: the attributes, and the light worked out
/// at the corners. Each shape drawn is one instance: where it stands, how its normals turn and its
/// two colours come with it, so a whole kind of shape is one draw. The light is worked out at the
/// corners and blended across: it is exact on flat faces, near enough on the round shapes, and
/// keeps a software renderer's per-pixel work to the shadow lookup and the fog, which a large face
/// cannot blend.
inline constexpr const char* kLitVertexCommon = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aRim;
layout(location = 11) in float aPattern;
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform vec3 uEye;
uniform vec3 uForward;
uniform float uFogDensity;
uniform bool uTwoSided;
// The ground is drawn again with its shadows where they can fall, matching depths exactly.
invariant gl_Position;
out float vFogDepth;
// Where on the shape a pixel is, for its pattern (see kSurfaceFragment): the unit shape's own
// coordinates, or the world's for the ground, and the grain's coordinates.
out vec3 vSurface;
out vec3 vGrain;
flat out int vPattern;
struct Lit {
  vec3 world;
  vec3 normal;
  vec3 unlit;
  vec3 sun;
};
Lit Light() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // Fog goes by depth along the view, which blends exactly across a face, unlike the distance; it
  // is squared per pixel, so that near shapes stay clear and far ones fade fast.
  vFogDepth = max(dot(world.xyz - uEye, uForward), 0.0) * uFogDensity;
  vec3 n = normalize(aNormalMatrix * aNormal);
  vec3 toEye = normalize(uEye - world.xyz);
  // A flat two-sided shape shows its back: light that side. Every corner agrees on the side.
  if (uTwoSided && dot(n, toEye) < 0.0) n = -n;
  float wrap = dot(n, uToSun) * 0.5 + 0.5;
  vec3 ambient = mix(vec3(0.36, 0.33, 0.3), vec3(0.42, 0.5, 0.62), n.y * 0.5 + 0.5);
  // Powers by multiplying: a software renderer works out pow() from a logarithm and an exponential.
  float edgeOn = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edgeOn * edgeOn * edgeOn;
  vPattern = int(aPattern + 0.5);
  vSurface = vPattern == 5 ? world.xyz : aPosition;
  // The grain runs along a shape's longest side: squeezed along it, it changes slowly there.
  vec3 size = vec3(length(aModel[0].xyz), length(aModel[1].xyz), length(aModel[2].xyz));
  vec3 along = step(vec3(0.999 * max(size.x, max(size.y, size.z))), size);
  vGrain = aPosition * size * mix(vec3(1.0), vec3(0.08), along);
  // Glass and metal catch the sun.
  float towards = max(dot(reflect(-uToSun, n), toEye), 0.0);
  float towards8 = towards * towards;
  towards8 *= towards8;
  towards8 *= towards8;
  float glint = (vPattern == 3 || vPattern == 4) ? towards8 * towards8 * towards8 : 0.0;
  gl_Position = uViewProjection * world;
  return Lit(world.xyz, n, aColor.rgb * ambient + aRim.rgb * (aRim.a * rim) + vec3(0.9 * glint),
             aColor.rgb * vec3(1.0, 0.95, 0.86) * (0.78 * wrap * wrap));
}
)";

/// What both lit fragment programs share: the pattern of what a shape is made of, drawn over its
/// lit colour, with the numbers of SurfacePattern. Built with PatternDefines(n) ahead for the shapes
/// of pattern n, without it for the plain ones and the ground: with the pattern fixed, the compiler
/// drops the others, which a software renderer would otherwise run on every pixel.
inline constexpr const char* kSurfaceFragment = R"(
in vec3 vSurface;
in vec3 vGrain;
flat in int vPattern;
uniform float uTime;
// 1 along a box's edges, fading to 0 a tenth of the way in: the second largest of the unit
// coordinates reaches its half only where two faces meet.
float Bevel(vec3 p) {
  vec3 a = abs(p);
  float most = max(a.x, max(a.y, a.z));
  float second = a.x + a.y + a.z - most - min(a.x, min(a.y, a.z));
  return smoothstep(0.4, 0.5, second);
}
float Hash(vec3 p) {
  return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}
// The ground's soft patches, as of grass mown this way and that, too broad to shimmer in the
// distance: triangle waves, cheaper than sines on the pixels of most of the screen.
vec3 Ground(vec3 color, vec2 p) {
  vec2 wave = abs(fract(p * 0.07) - 0.5);
  return color * (0.955 + 0.18 * wave.x * wave.y);
}
#ifdef PATTERN
vec3 Surface(vec3 color) {
  vec3 p = vSurface;
  if (PATTERN == 1) {
    vec3 g = vGrain;
    float grain = sin((g.x * 1.7 + g.y * 2.3 + g.z * 1.1) * 14.0 + sin(g.x * 5.0 + g.z * 3.0 + g.y * 4.0) * 2.2);
    return color * (0.9 + 0.1 * grain) * (1.0 - 0.38 * Bevel(p));
  }
  if (PATTERN == 2) {
    float speck = Hash(floor(vGrain * 7.0));
    return color * (0.86 + 0.2 * speck) * (1.0 - 0.3 * Bevel(p));
  }
  if (PATTERN == 3) return color + vec3(0.55, 0.6, 0.65) * Bevel(p);
  if (PATTERN == 6) {
    // Eyes and a smile on the side facing -z, a unit sphere's coordinates.
    if (p.z > -0.2) return color;
    float eye = length(vec2(abs(p.x) - 0.15, p.y - 0.08));
    vec3 face = mix(color, vec3(1.0), 1.0 - smoothstep(0.085, 0.1, eye));
    face = mix(face, vec3(0.06), 1.0 - smoothstep(0.04, 0.055, eye));
    float smile = abs(length(vec2(p.x, p.y + 0.02)) - 0.2);
    return mix(face, vec3(0.12, 0.04, 0.04), (1.0 - smoothstep(0.02, 0.035, smile)) * step(p.y, -0.1));
  }
  if (PATTERN == 7) return color * (1.4 + 0.8 * sin(uTime * 37.0 + p.y * 12.0));
  if (PATTERN == 5) return Ground(color, p.xz);
  return color;
}
#else
// Plain shapes and the ground: a software renderer runs every branch of a shader on every pixel,
// so the patterns of the few patterned shapes are left to a program of their own.
vec3 Surface(vec3 color) {
  return vPattern == 5 ? Ground(color, vSurface.xz) : color;
}
#endif
)";

/// Put ahead of kLitFragment for the ground, where shadows are large and their edges show: two
/// lookups instead of one. On the shapes themselves, where a software renderer pays most for them,
/// one filtered lookup is soft enough.
inline constexpr const char* kSoftShadows = "#define SOFT_SHADOWS\n";

/// Lit shapes with shadows: soft wrapped light from one sun, sky and ground ambient, a rim in the
/// highlight colour, and distance fog into the horizon colour.
inline constexpr const char* kLitVertexMain = R"(
uniform mat4 uShadowMatrix;
out vec3 vShadow;
out vec3 vUnlit;
out vec3 vSun;
flat out float vAlpha;
void main() {
  Lit lit = Light();
  // Looked up a little off the surface, so that a face does not shadow itself.
  vShadow = (uShadowMatrix * vec4(lit.world + lit.normal * 0.12, 1.0)).xyz * 0.5 + 0.5;
  vUnlit = lit.unlit;
  vSun = lit.sun;
  vAlpha = aColor.a;
}
)";

inline constexpr const char* kLitFragment = R"(
in float vFogDepth;
in vec3 vShadow;
in vec3 vUnlit;
in vec3 vSun;
flat in float vAlpha;
uniform highp sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
#ifdef SOFT_SHADOWS
  // Two filtered lookups, each comparing the four texels nearest it and blending them, most of a
  // texel apart across the diagonal: a soft edge without the map's steps, for the price of two.
  vec3 across = vec3(uShadowTexel * 0.6, 0.0);
  float lit = 0.5 * (texture(uShadowMap, vShadow + across) + texture(uShadowMap, vShadow - across));
#else
  float lit = texture(uShadowMap, vShadow);
#endif
  // Outside the map nothing is shadowed.
  vec3 inside = step(vec3(0.0), vShadow) * step(vShadow, vec3(1.0));
  lit = mix(1.0, lit, inside.x * inside.y * inside.z);
  vec3 color = Surface(vUnlit + vSun * mix(0.35, 1.0, lit));
  fragColor = vec4(mix(uHorizon, color, exp(-vFogDepth * vFogDepth)), vAlpha);
}
)";

/// The same light without the shadow lookup, for solid shapes no shadow can fall on: most of the
/// screen, the ground drawn again with kLitFragment only around the shadows. Blended ahead, the
/// two parts of the light pass as one colour.
inline constexpr const char* kLitUnshadowedVertexMain = R"(
out vec3 vColor;
void main() {
  Lit lit = Light();
  vColor = lit.unlit + lit.sun;
}
)";

inline constexpr const char* kLitUnshadowedFragment = R"(
in float vFogDepth;
in vec3 vColor;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(uHorizon, Surface(vColor), exp(-vFogDepth * vFogDepth)), 1.0);
}
)";

/// Depth only, from the sun, for the shadow map: no colour is written, so nothing to shade.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
  gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kDepthFragment = R"(
void main() {
}
)";

/// Unlit flat colour, for lines drawn as strips from an edge to the middle (HalfStrips).
inline constexpr const char* kFlatVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aEdge;
uniform mat4 uViewProjection;
out float vEdge;
void main() {
  vEdge = aEdge;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

/// Solid over the inner half of a line, fading out over the outer half: smooth edges at any width.
inline constexpr const char* kFlatFragment = R"(
in float vEdge;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(uColor.rgb, uColor.a * clamp(2.0 - 2.0 * vEdge, 0.0, 1.0));
}
)";

/// The sky behind everything, each point coloured by the direction it looks in, as a dome: the haze
/// at the horizon (the fog's colour, so the far ground melts into it) deepening to blue overhead,
/// with soft clouds drifting slowly high up. The colour changes slowly across the screen, so it is
/// worked out at the corners of a grid of cells over the screen, uCells across and up, and blended
/// between them: a software renderer then pays for it at a few thousand corners, not at every pixel.
inline constexpr const char* kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform float uTime;
uniform ivec2 uCells;
out vec3 vColor;
vec3 Sky(vec3 ray) {
  ray = normalize(ray);
  float up = max(ray.y, 0.0);
  vec3 sky = mix(uHorizon, uZenith, pow(smoothstep(0.0, 0.55, up), 0.7));
  // Clouds on a high flat layer: where the ray meets it, two crossed waves make soft lumps.
  vec2 layer = ray.xz / (up + 0.12) * 1.6 + vec2(uTime * 0.012, 0.0);
  float lumps = sin(layer.x * 1.3 + sin(layer.y * 0.9) * 1.7) * sin(layer.y * 1.9 + sin(layer.x * 0.7) * 1.3);
  float cloud = smoothstep(0.25, 0.75, lumps) * smoothstep(0.04, 0.2, up);
  return mix(sky, vec3(0.97, 0.98, 1.0), cloud * 0.85);
}
void main() {
  // The cells' corners row by row from the bottom of the screen, each shared by the cells around it.
  ivec2 grid = ivec2(gl_VertexID % (uCells.x + 1), gl_VertexID / (uCells.x + 1));
  vec2 corner = vec2(grid) / vec2(uCells) * 2.0 - 1.0;
  vColor = Sky(uForward + uRight * corner.x + uUp * corner.y);
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(vColor, 1.0);
}
)";

}  // namespace rubble::desktop::shaders
