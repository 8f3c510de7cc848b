// GLSL ES 3.00 for every platform: desktop GL ES 3, WebGL 2 and headless Mesa run the
// same text. Lighting happens in world space; the z mirror of the view matrix only
// touches u_viewProj, so dot products keep the world's left-handed meaning.
#include "platform/render/Shader.h"

namespace ss {

namespace {

// Frame block: u_viewProj, u_cameraPos, u_lightDir (direction the light travels),
// u_lightColor (colour × intensity), u_ambient, u_fogColor, u_fogParams (on, mode
// 0 linear / 1 exp², start or density, end). Material block: u_color .. u_color3,
// u_params, u_params2, u_texST. Object block: u_model, u_normalMatrix.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat4 u_normalMatrix;
uniform vec4 u_texST;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec2 v_rawUv;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(u_normalMatrix) * a_normal;
  v_uv = a_uv * u_texST.xy + u_texST.zw;
  v_rawUv = a_uv;
  gl_Position = u_viewProj * world;
}
)";

#define SS_MESH_FRAGMENT_HEAD                                              \
  "#version 300 es\n"                                                      \
  "precision highp float;\n"                                               \
  "in vec3 v_world;\n"                                                     \
  "in vec3 v_normal;\n"                                                    \
  "in vec2 v_uv;\n"                                                        \
  "in vec2 v_rawUv;\n"                                                     \
  "uniform vec3 u_cameraPos;\n"                                            \
  "uniform vec3 u_lightDir;\n"                                             \
  "uniform vec3 u_lightColor;\n"                                           \
  "uniform vec3 u_ambient;\n"                                              \
  "uniform vec3 u_fogColor;\n"                                             \
  "uniform vec4 u_fogParams;\n"                                            \
  "uniform vec4 u_color;\n"                                                \
  "uniform vec4 u_color1;\n"                                               \
  "uniform vec4 u_color2;\n"                                               \
  "uniform vec4 u_color3;\n"                                               \
  "uniform vec4 u_params;\n"                                               \
  "uniform vec4 u_params2;\n"                                              \
  "uniform sampler2D u_mainTex;\n"                                         \
  "out vec4 fragColor;\n"                                                  \
  "vec3 applyFog(vec3 c) {\n"                                              \
  "  if (u_fogParams.x < 0.5) return c;\n"                                 \
  "  float d = distance(u_cameraPos, v_world);\n"                          \
  "  float f = u_fogParams.y < 0.5\n"                                      \
  "      ? clamp((u_fogParams.w - d) / max(u_fogParams.w - u_fogParams.z, 1e-4), 0.0, 1.0)\n" \
  "      : exp(-(u_fogParams.z * d) * (u_fogParams.z * d));\n"             \
  "  return mix(u_fogColor, c, f);\n"                                      \
  "}\n"

const char* kStandardFragment = SS_MESH_FRAGMENT_HEAD R"(
void main() {
  vec4 albedo = u_color * texture(u_mainTex, v_uv);
  vec3 n = normalize(v_normal);
  vec3 l = -normalize(u_lightDir);
  vec3 v = normalize(u_cameraPos - v_world);
  float ndl = max(dot(n, l), 0.0);
  vec3 h = normalize(l + v);
  float shininess = mix(4.0, 96.0, clamp(u_params.x, 0.0, 1.0));
  float specular = ndl > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * u_params.y : 0.0;
  vec3 c = albedo.rgb * (u_ambient + u_lightColor * ndl) + u_lightColor * specular + u_color3.rgb;
  fragColor = vec4(applyFog(c), albedo.a);
}
)";

const char* kUnlitFragment = SS_MESH_FRAGMENT_HEAD R"(
void main() {
  vec4 c = u_color * texture(u_mainTex, v_uv);
  fragColor = vec4(applyFog(c.rgb), c.a);
}
)";

// uv.x runs along the tube in world units, uv.y around the ring from 0 to 1. The two
// flavours alternate around the ring and turn as the tube runs on, so a strand reads as
// two twisted ropes of cream; a triangle wave keeps the bands seamless at uv.y = 0 / 1.
const char* kCreamFragment = SS_MESH_FRAGMENT_HEAD R"(
void main() {
  float bands = max(floor(u_params.x + 0.5), 1.0);
  float phase = v_rawUv.y * bands + v_rawUv.x * u_params.y;
  float tri = abs(fract(phase) * 2.0 - 1.0);
  float edge = clamp(u_params2.y, 0.001, 0.5);
  float m = smoothstep(0.5 - edge, 0.5 + edge, tri);
  vec4 base = mix(u_color1, u_color2, m) * u_color * texture(u_mainTex, v_uv);
  // A soft crease where the two ropes meet makes each turn read as its own coil.
  float crease = 1.0 - 0.10 * (1.0 - smoothstep(0.0, 0.25, abs(tri - 0.5)));
  vec3 n = normalize(v_normal);
  vec3 l = -normalize(u_lightDir);
  vec3 v = normalize(u_cameraPos - v_world);
  float wrap = clamp((dot(n, l) + 0.45) / 1.45, 0.0, 1.0);
  vec3 h = normalize(l + v);
  float shininess = mix(8.0, 64.0, clamp(u_params2.x, 0.0, 1.0));
  float specular = pow(max(dot(n, h), 0.0), shininess) * u_params.w * step(0.0, dot(n, l));
  float rim = pow(1.0 - max(dot(n, v), 0.0), 2.5) * u_params.z;
  vec3 c = base.rgb * crease * (u_ambient + u_lightColor * wrap) + u_lightColor * specular + u_color3.rgb * rim;
  fragColor = vec4(applyFog(c), base.a);
}
)";

// UI: a_local is the fragment's offset from the quad centre in pixels, a_shape holds
// the half size, the corner radius and the edge softness, a_extra the texture slot
// (4 = none) and the border width (0 = filled). Corners and circles come from a signed
// distance, so one quad is one rounded shape at any size.
const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in vec2 a_extra;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_shape;
flat out vec2 v_extra;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  v_extra = a_extra;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec4 v_shape;
flat in vec2 v_extra;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
out vec4 fragColor;
void main() {
  int slot = int(v_extra.x + 0.5);
  vec4 tex = vec4(1.0);
  if (slot == 0) tex = texture(u_tex0, v_uv);
  else if (slot == 1) tex = texture(u_tex1, v_uv);
  else if (slot == 2) tex = texture(u_tex2, v_uv);
  else if (slot == 3) tex = texture(u_tex3, v_uv);
  vec4 c = v_color * tex;
  float radius = v_shape.z;
  float border = v_extra.y;
  if (radius > 0.0 || border > 0.0) {
    vec2 q = abs(v_local) - v_shape.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    // fwidth(d) vanishes on the distance's ridge (the middle line and the corner
    // diagonals), where a 2x2 block straddles the crease symmetrically; smoothstep with
    // equal edges is undefined and some drivers cut a thin line there. The local
    // coordinates are affine on screen, so their derivatives give one pixel everywhere.
    float pixel = 0.5 * (fwidth(v_local.x) + fwidth(v_local.y));
    float aa = max(v_shape.w, max(fwidth(d), pixel));
    float cover = 1.0 - smoothstep(-0.5 * aa, 0.5 * aa, d);
    if (border > 0.0) cover *= smoothstep(-0.5 * aa, 0.5 * aa, d + border);
    c.a *= cover;
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";


// Camera-facing quads (particles in the world): the centre goes into eye space and the
// corner's offset is added there, so the quad faces the camera whatever its turn. The
// shape's signed distance is the UI's (a_shape: half size, corner radius, softness).
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 a_centre;
layout(location = 1) in vec2 a_offset;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec2 a_local;
layout(location = 5) in vec4 a_shape;
layout(location = 6) in vec2 a_extra;
uniform mat4 u_view;
uniform mat4 u_proj;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
flat out vec4 v_shape;
flat out float v_textured;
void main() {
  vec4 eye = u_view * vec4(a_centre, 1.0);
  eye.xy += a_offset;
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  v_textured = a_extra.x;
  gl_Position = u_proj * eye;
}
)";

const char* kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
flat in vec4 v_shape;
flat in float v_textured;
uniform sampler2D u_tex0;
out vec4 fragColor;
void main() {
  vec4 c = v_color;
  if (v_textured > 0.5) c *= texture(u_tex0, v_uv);
  float radius = v_shape.z;
  if (radius > 0.0) {
    vec2 q = abs(v_local) - v_shape.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float pixel = 0.5 * (fwidth(v_local.x) + fwidth(v_local.y));
    float aa = max(v_shape.w, max(fwidth(d), pixel));
    c.a *= 1.0 - smoothstep(-0.5 * aa, 0.5 * aa, d);
  }
  if (c.a <= 0.004) discard;
  fragColor = c;
}
)";

}  // namespace

ShaderSource MeshShaderSource(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Unlit: return {kMeshVertex, kUnlitFragment};
    case ShaderKind::Cream: return {kMeshVertex, kCreamFragment};
    case ShaderKind::Standard: break;
  }
  return {kMeshVertex, kStandardFragment};
}

ShaderSource UiShaderSource() { return {kUiVertex, kUiFragment}; }

ShaderSource QuadShaderSource() { return {kQuadVertex, kQuadFragment}; }

}  // namespace ss
