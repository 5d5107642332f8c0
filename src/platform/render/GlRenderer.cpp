/*
 * Draws a FramePlan with OpenGL into an off-screen buffer and brings the result to the window.
 * draw() first uploads the instances of the shadow casters and then those of the views; the shadow
 * pass and the views walk the plan in that same order, handing on the index where the next batch
 * starts. Each view draws solid batches, sky and blended batches, and present() then smooths or
 * copies the picture. The GL objects live in State, and while a program is missing draw() and
 * drawUi() do nothing. The UI goes straight into the window, so drawUi() has to follow draw().
 */
#include "platform/render/GlRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/log/Log.hpp"
#include "platform/render/GlShader.hpp"
#include "platform/render/GlUiRenderer.hpp"
#include "platform/window/Window.hpp"

namespace engine {
namespace {

// The sky's gradient and glow, and the way to the screen, shared by the lit surfaces and the sky behind
// them. Just above the horizon the sky turns into the fog's colour, so that fogged ground meets it.
constexpr const char* kSkyFunctions = R"(
uniform vec3 uZenith;
uniform vec3 uFog;
uniform vec3 uGround;
uniform vec3 uGlowDirection;
uniform vec3 uGlow;
uniform float uGlowPower;

vec3 sky(vec3 d) {
    vec3 above = mix(uFog, uZenith, smoothstep(0.0, 0.6, d.y));
    vec3 below = mix(uFog, uGround, min(-d.y * 6.0, 1.0));
    float glow = exp2(uGlowPower * (dot(d, uGlowDirection) - 1.0)) * smoothstep(0.0, 0.1, d.y);
    return (d.y > 0.0 ? above : below) + uGlow * glow;
}

// Linear below the knee, so authored colours come out as they were picked; above it highlights roll
// softly towards white instead of clipping. Then the display's gamma (2, which a square root undoes
// cheaply; the colours were squared on their way in).
vec3 display(vec3 c) {
    const float knee = 0.8;
    const float room = 0.4;
    vec3 over = max(c - knee, 0.0);
    return sqrt(min(c, knee) + over / (1.0 + over / room));
}
)";

// The light on a surface, shared by both stages: the vertex stage lights whole triangles where the
// level shades per vertex, the fragment stage each pixel otherwise.
constexpr const char* kLighting = R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
// The batch's material: highlight strength and sharpness, reflection face on and at grazing angles;
// then metal (the reflection takes the colour) and glow (no lighting at all).
uniform vec4 uSurface;
uniform vec2 uKind;

vec3 matte(vec3 base, float sun, vec3 ambient) {
    return base * (ambient + uLightColor * sun);
}

vec3 shiny(vec3 base, vec3 n, vec3 v, float sun, vec3 ambient) {
    vec3 l = -uLightDirection;
    float facing = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    float facing2 = facing * facing;
    float fresnel = mix(uSurface.z, uSurface.w, facing2 * facing2 * facing);
    vec3 tint = mix(vec3(1.0), base, uKind.x);
    float highlight = uSurface.x * exp2(uSurface.y * (max(dot(n, normalize(l + v)), 0.0) - 1.0)) * sun;
    vec3 diffuse = base * (1.0 - fresnel) * (1.0 - 0.7 * uKind.x) * (ambient + uLightColor * sun);
    vec3 lit = diffuse + tint * (sky(reflect(-v, n)) * fresnel + uLightColor * highlight);
    return mix(lit, base, uKind.y);
}

// More of the sky's light from above than from the ground.
vec3 ambientFrom(vec3 n) {
    return uAmbient * (1.0 + 0.25 * n.y);
}
)";

// Variants: SHADOWS for the levels with a shadow map; SHINY for materials with a highlight and a
// reflection, per pixel, or with VERTEX_LIT at the corners of the triangles (the fast level, which
// has no shadows). Matte surfaces, most of the screen, pay for none of it. Colours arrive in linear
// light.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uForward;  // the camera's
out vec3 vNormal;
out vec4 vColor;
// Fog goes by the depth along the view, which unlike the distance is exact between the corners of
// even the longest triangle (a street's, a whole ground's).
out float vDepth;
#if defined(SHINY) && !defined(VERTEX_LIT)
out vec3 vWorld;
#endif
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
out vec4 vLightPosition;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
    vDepth = dot(world.xyz - uEye, uForward);
#ifdef VERTEX_LIT
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uLightDirection), 0.0);
    vColor.rgb = shiny(aColor.rgb, n, normalize(uEye - world.xyz), sun, ambientFrom(n));
#elif defined(SHINY)
    vWorld = world.xyz;
#endif
#ifdef SHADOWS
    vLightPosition = uLightViewProjection * world;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Shades a pixel, mixes in the fog and applies display() last, because the mixing has to happen in
// linear light. A shadow dims only the sun, not the ambient light: with strength 0.6 a fully
// covered pixel keeps 0.4 of it. Points outside the shadow map count as lit. The fog starts at a
// tenth of its distance and is complete at the full distance, so one of 200 runs from depth 20 to
// 200.
constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec4 vColor;
in float vDepth;
uniform float uFogReach;  // 1 / the fog's distance; 0 for none
out vec4 fragColor;

#ifdef SHADOWS
in vec4 vLightPosition;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;

// One lookup: the linear filter compares and blends the four nearest texels, which is what keeps the
// edges soft (more lookups cost more than the rest of the shading on a software rasteriser).
float sunlight() {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    return 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vec3(p.xy, p.z - 0.001)));
}
#else
float sunlight() { return 1.0; }
#endif

#if defined(SHINY) && !defined(VERTEX_LIT)
in vec3 vWorld;
#endif

vec3 surface() {
#ifdef VERTEX_LIT
    return vColor.rgb;
#else
    vec3 n = normalize(vNormal);
    float sun = max(dot(n, -uLightDirection), 0.0) * sunlight();
#ifdef SHINY
    return shiny(vColor.rgb, n, normalize(uEye - vWorld), sun, ambientFrom(n));
#else
    return matte(vColor.rgb, sun, ambientFrom(n));
#endif
#endif
}

void main() {
    vec3 color = mix(surface(), uFog, smoothstep(0.1, 1.0, vDepth * uFogReach));
    fragColor = vec4(display(color), vColor.a);
}
)";

// The sky at the far plane, drawn after the solid geometry so that only the pixels it left free pay
// for it. Finely, one triangle over the view works out the sky for each pixel, the sun's disc
// included; coarsely, a grid over the view works it out at its corners and blends between them
// (the disc is lost, the gradient and the glow stay).
constexpr const char* kSkyVertex = R"(
uniform vec3 uRayForward;
uniform vec3 uRayRight;
uniform vec3 uRayUp;
#ifdef COARSE
const int kColumns = 16;
const int kRows = 12;
const ivec2 kCellCorners[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(0, 1), ivec2(1, 0), ivec2(1, 1), ivec2(0, 1));
out vec3 vColor;
#else
out vec3 vRay;
#endif
void main() {
#ifdef COARSE
    int cell = gl_VertexID / 6;
    ivec2 at = ivec2(cell % kColumns, cell / kColumns) + kCellCorners[gl_VertexID - cell * 6];
    vec2 corner = vec2(at) / vec2(kColumns, kRows) * 2.0 - 1.0;
    vColor = display(sky(normalize(uRayForward + corner.x * uRayRight + corner.y * uRayUp)));
#else
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vRay = uRayForward + corner.x * uRayRight + corner.y * uRayUp;
#endif
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The coarse colours went through display() in the vertex stage already, and a second pass here
// would apply the gamma twice. The fine variant normalises the ray for each pixel, as
// interpolation does not keep its length. Its disc is full within a cosine of 0.9998 of the glow's
// direction, about 1.1 degrees, and fades out at 0.9995, about 1.8 degrees.
constexpr const char* kSkyFragment = R"(
out vec4 fragColor;
#ifdef COARSE
in vec3 vColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
#else
in vec3 vRay;
uniform vec3 uDisc;
void main() {
    vec3 d = normalize(vRay);
    float sun = smoothstep(0.9995, 0.9998, dot(d, uGlowDirection));
    fragColor = vec4(display(sky(d) + uDisc * sun), 1.0);
}
#endif
)";

// Corners the coarse sky's grid draws.
constexpr GLsizei kCoarseSkyVertices = 16 * 12 * 6;

// Smoothed edges in one pass over the finished frame: where the luma of the four diagonal
// neighbours says an edge runs, the pixel is blended with samples taken along it. Flat areas come
// out as they went in.
constexpr const char* kSmoothVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Expects a frame texture with linear filtering, as the lookups fall between pixels. With equal
// luma all round, `along` is zero, all samples read the middle and the colour is unchanged. The
// clamp of 8 texels and the factor 0.5 let a sample reach at most 4 texels to either side on each
// axis.
constexpr const char* kSmoothFragment = R"(
in vec2 vUv;
uniform sampler2D uFrame;
uniform vec2 uTexel;
out vec4 fragColor;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 at(vec2 offset) { return texture(uFrame, vUv + offset).rgb; }

void main() {
    // Each diagonal lookup lands between four pixels, so the filter averages them.
    float nw = luma(at(vec2(-0.5, 0.5) * uTexel)), ne = luma(at(vec2(0.5, 0.5) * uTexel));
    float sw = luma(at(vec2(-0.5, -0.5) * uTexel)), se = luma(at(vec2(0.5, -0.5) * uTexel));
    vec3 middle = at(vec2(0.0));
    float m = luma(middle);
    float lowest = min(m, min(min(nw, ne), min(sw, se)));
    float highest = max(m, max(max(nw, ne), max(sw, se)));
    // Along the edge: across the steepest change of luma.
    vec2 along = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float damping = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + damping), -8.0, 8.0) * uTexel;
    vec3 near = 0.5 * (at(along * (1.0 / 3.0 - 0.5)) + at(along * (2.0 / 3.0 - 0.5)));
    vec3 wide = 0.5 * near + 0.25 * (at(along * -0.5) + at(along * 0.5));
    float w = luma(wide);
    // A wide blend that leaves the neighbourhood's range has crossed another edge: keep the near one.
    fragColor = vec4(w < lowest || w > highest ? near : wide, 1.0);
}
)";

// The attribute locations must match those of kSceneVertex, since both programs draw from the same
// vertex arrays.
constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Nothing to output: the shadow framebuffer has no colour buffer, and the depth is written without
// the shader's help.
constexpr const char* kDepthFragment = R"(
void main() {}
)";

// Laid out as the vertex attributes read it: the matrix fills locations 2 to 5, a column each, and
// the colour is location 6. That makes 20 floats or 80 bytes per instance, which drawBatch() uses
// as the stride. A new field needs its own attribute in create(), drawBatch() and the shader.
struct GpuInstance {
    float model[16];
    float color[4];  // linear light
};

// What each material gives the shiny variant: highlight strength and sharpness, reflection face on and
// at grazing angles, metal, glow.
struct Surface {
    // The first four go to uSurface and the last two to uKind, in this order. The highlight halves
    // each time the cosine between normal and half vector drops by 1 / sharpness, so a larger
    // value makes a smaller spot.
    float highlight, sharpness, faceOn, grazing, metal, glow;
};

// Indexed by the material's number in SceneProgram::material(), so the rows must stay in the order
// of the enum and a new material needs a row here. For chrome seen face on, the matte share is (1
// - 0.75) x (1 - 0.7) = 0.075, the rest of its look being reflection and highlight.
constexpr Surface kSurfaces[] = {
    {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},      // matte: never drawn shiny
    {1.6f, 300.0f, 0.03f, 0.35f, 0.0f, 0.0f},  // paint
    {2.0f, 500.0f, 0.06f, 0.95f, 0.0f, 0.0f},  // glass
    {1.5f, 150.0f, 0.75f, 1.0f, 1.0f, 0.0f},   // chrome
    {0.06f, 12.0f, 0.01f, 0.08f, 0.0f, 0.0f},  // rubber
    {0.1f, 24.0f, 0.01f, 0.25f, 0.0f, 0.0f},   // asphalt
    {0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f},      // glow
};

// The values index both State::programs and the list of defines in SceneProgram::build();
// kShadings has to stay last, as it is their count.
enum Shading { kMatte, kShinyPerPixel, kShinyPerVertex, kShadings };

// Matte surfaces take the cheap variant; so do rough ones where the level shows no sheen.
Shading shadingOf(Material material, const QualityLevel& quality) {
    // Rubber with sheen off is drawn matte, whereas paint, glass, chrome and glow take a shiny
    // variant at every level. Glow needs it because only shiny() reads the factor that switches
    // the lighting off.
    const bool rough = material == Material::Rubber || material == Material::Asphalt;
    if (material == Material::Matte || (rough && !quality.sheen)) return kMatte;
    return quality.shinePerPixel ? kShinyPerPixel : kShinyPerVertex;
}

// A mesh's copy on the GPU. The version starts at the largest value so that a new entry differs
// from the mesh and gets filled. The owner is a weak pointer, so the cache does not keep a mesh
// alive and can tell when it is gone.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = ~0ull;
    std::weak_ptr<const Mesh> owner;
};

// An off-screen colour and depth buffer, multisampled when samples > 1; its colour a texture when
// a later pass reads it.
struct Target {
    // Either `color` or `texture` is in use, and the other stays 0; present() tells from the
    // texture which way the picture takes to the window.
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint texture = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
};

// GL ignores the name 0 when deleting, so a target that is empty or only partly filled can be
// passed too. Zeroing it afterwards makes ensure() build it again.
void release(Target& target) {
    glDeleteFramebuffers(1, &target.fbo);
    glDeleteRenderbuffers(1, &target.color);
    glDeleteTextures(1, &target.texture);
    glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

// The filter has to be set, because the default one expects mipmaps and the texture would not be
// usable without them. Linear filtering also serves the smoothing pass, and clamping keeps its
// samples at the border from wrapping to the opposite side.
GLuint colorTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// A single sample gets plain storage, which unlike a multisampled buffer may be scaled while it is
// copied.
GLuint renderbuffer(GLenum format, int width, int height, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 1)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    return buffer;
}

// Keeps the target while size, sample count and kind of colour buffer match, and rebuilds it
// otherwise. withDepth is not compared, so a given target must be asked for with the same value
// each time, as `scene` and `resolve` are. A sampled target has a colour texture with one sample,
// so `samples` must then be 1 to agree with the depth buffer. A rebuild leaves the new framebuffer
// bound and an early return does not, so callers bind it themselves.
void ensure(Target& target, int width, int height, int samples, bool withDepth, bool sampled = false) {
    if (target.fbo && target.width == width && target.height == height && target.samples == samples &&
        (target.texture != 0) == sampled)
        return;
    release(target);
    target.width = width;
    target.height = height;
    target.samples = samples;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    if (sampled) {
        target.texture = colorTexture(width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    } else {
        target.color = renderbuffer(GL_RGBA8, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
    }
    if (withDepth) {
        target.depth = renderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("renderer: the off-screen buffer of " + std::to_string(width) + "x" +
                   std::to_string(height) + " with " + std::to_string(samples) + " samples is incomplete");
}

const char* errorName(GLenum error) {
    switch (error) {
        case GL_INVALID_ENUM:
            return "invalid enum";
        case GL_INVALID_VALUE:
            return "invalid value";
        case GL_INVALID_OPERATION:
            return "invalid operation";
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            return "invalid framebuffer operation";
        case GL_OUT_OF_MEMORY:
            return "out of memory";
        default:
            return "unknown error";
    }
}

void uniform(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

// The sky's uniforms, which both the lit programs and the sky's have.
struct SkyUniforms {
    GLint zenith = -1, fog = -1, ground = -1, glowDirection = -1, glow = -1, glowPower = -1;

    // A uniform the program does not use is given location -1, and GL ignores values sent there.
    // So set() needs no test for variants, such as the matte one, that use only part of the sky.
    void find(GLuint program) {
        zenith = glGetUniformLocation(program, "uZenith");
        fog = glGetUniformLocation(program, "uFog");
        ground = glGetUniformLocation(program, "uGround");
        glowDirection = glGetUniformLocation(program, "uGlowDirection");
        glow = glGetUniformLocation(program, "uGlow");
        glowPower = glGetUniformLocation(program, "uGlowPower");
    }

    // Works on the program in use, so that must be bound first. The fog takes the horizon's
    // colour, which lets distant ground run into the sky without a seam.
    void set(const SkyPlan& sky) const {
        uniform(zenith, sky.zenith);
        uniform(fog, sky.horizon);
        uniform(ground, sky.ground);
        uniform(glowDirection, sky.glowDirection);
        uniform(glow, sky.glow);
        glUniform1f(glowPower, sky.glowPower);
    }
};

std::string withSky(const char* body) {
    return std::string(kSkyFunctions) + body;
}

// The order matters: shiny() in the lighting part calls sky(), which GLSL wants declared before
// it.
std::string lit(const char* body) {
    return std::string(kSkyFunctions) + kLighting + body;
}

// One variant of the lit scene program, with its uniforms.
struct SceneProgram {
    GLuint id = 0;
    GLint viewProjection = -1, lightViewProjection = -1, lightDirection = -1, lightColor = -1;
    GLint ambient = -1, shadowStrength = -1, shadowMap = -1, eye = -1, forward = -1, fogReach = -1;
    GLint surface = -1, kind = -1;
    SkyUniforms sky;

    // Compiles both stages with the same defines, so that the outputs of one match the inputs of
    // the other. With shadows and kShinyPerPixel these are SHADOWS and SHINY. If linking fails, id
    // stays 0 and State::ready() reports it.
    void build(bool shadows, Shading shading) {
        const char* const kShadingDefines[] = {"", "#define SHINY\n", "#define SHINY\n#define VERTEX_LIT\n"};
        const std::string defines =
            std::string(shadows ? "#define SHADOWS\n" : "") + kShadingDefines[shading];
        id = linkProgram(lit(kSceneVertex).c_str(), lit(kSceneFragment).c_str(), defines.c_str());
        if (!id) return;
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        lightViewProjection = glGetUniformLocation(id, "uLightViewProjection");
        lightDirection = glGetUniformLocation(id, "uLightDirection");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        shadowStrength = glGetUniformLocation(id, "uShadowStrength");
        shadowMap = glGetUniformLocation(id, "uShadowMap");
        eye = glGetUniformLocation(id, "uEye");
        forward = glGetUniformLocation(id, "uForward");
        fogReach = glGetUniformLocation(id, "uFogReach");
        surface = glGetUniformLocation(id, "uSurface");
        kind = glGetUniformLocation(id, "uKind");
        sky.find(id);
    }

    // Binds the program with the frame's and the view's uniforms.
    void use(const FramePlan& plan, const ViewPlan& view, GLuint shadowTexture) const {
        // Uniforms belong to the program, so one that was last used in another view or frame still
        // holds that one's values; all of them are set again at each switch.
        glUseProgram(id);
        const LightPlan& light = plan.light;
        uniform(lightDirection, light.direction);
        uniform(lightColor, light.color);
        uniform(ambient, light.ambient);
        sky.set(plan.sky);
        glUniformMatrix4fv(viewProjection, 1, GL_FALSE, view.viewProjection.m);
        uniform(eye, view.eye);
        uniform(forward, view.rays.forward);
        // Inverted once here so that the shader only multiplies: a distance of 200 gives 0.005,
        // and a depth of 100 then comes to 0.5. No fog gives 0, which keeps the result below the
        // fog's start at any depth.
        glUniform1f(fogReach, view.fogDistance > 0.0f ? 1.0f / view.fogDistance : 0.0f);
        // Location -1 means the variant reads no shadow map, so the rest can be left out.
        if (shadowMap < 0) return;
        glUniform1f(shadowStrength, light.shadowStrength);
        glUniformMatrix4fv(lightViewProjection, 1, GL_FALSE, plan.shadow.viewProjection.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glUniform1i(shadowMap, 0);
    }

    void material(Material m) const {
        // The matte variant does not use uSurface and has nothing to set. For the others this
        // program must be the one in use.
        if (surface < 0) return;
        const Surface& s = kSurfaces[static_cast<int>(m)];
        glUniform4f(surface, s.highlight, s.sharpness, s.faceOn, s.grazing);
        glUniform2f(kind, s.metal, s.glow);
    }
};

// The sky behind a view.
struct SkyProgram {
    GLuint id = 0;
    GLuint vao = 0;  // the corners come from the vertex index alone
    GLsizei vertices = 3;
    GLint rayForward = -1, rayRight = -1, rayUp = -1, disc = -1;
    SkyUniforms sky;

    void build(bool coarse) {
        const char* define = coarse ? "#define COARSE\n" : "";
        id = linkProgram(withSky(kSkyVertex).c_str(), withSky(kSkyFragment).c_str(), define);
        // One triangle, or 16 x 12 cells of 6 corners, 1152 in all. The constant repeats kColumns
        // and kRows from the shader and has to change along with them.
        vertices = coarse ? kCoarseSkyVertices : 3;
        if (!id) return;
        rayForward = glGetUniformLocation(id, "uRayForward");
        rayRight = glGetUniformLocation(id, "uRayRight");
        rayUp = glGetUniformLocation(id, "uRayUp");
        disc = glGetUniformLocation(id, "uDisc");
        sky.find(id);
        // Holds no attributes, but a core profile refuses to draw without a vertex array bound.
        glGenVertexArrays(1, &vao);
    }

    void destroy() {
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(id);
    }

    void draw(const SkyPlan& plan, const ViewRays& rays) const {
        glUseProgram(id);
        sky.set(plan);
        uniform(disc, plan.disc);
        uniform(rayForward, rays.forward);
        uniform(rayRight, rays.right);
        uniform(rayUp, rays.up);
        // The sky lies at depth 1, exactly what a cleared buffer holds, so GL_LESS would reject it
        // everywhere. Equal depth passes where nothing was drawn, and nearer geometry still hides
        // it.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        // The sky's triangles wind anticlockwise and draw() makes clockwise the front, so culling
        // would remove them. The states changed here are put back below, because the batches that
        // follow rely on them.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, vertices);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }
};

// The edge smoothing pass from the frame's texture into the window.
struct SmoothProgram {
    GLuint id = 0;
    GLuint vao = 0;
    GLint frame = -1, texel = -1;

    // Needs no defines. As with the other programs, a failed link leaves id at 0 and no vertex
    // array is made.
    void build() {
        id = linkProgram(kSmoothVertex, kSmoothFragment);
        if (!id) return;
        frame = glGetUniformLocation(id, "uFrame");
        texel = glGetUniformLocation(id, "uTexel");
        glGenVertexArrays(1, &vao);
    }

    void destroy() {
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(id);
    }

    // Covers the window with one triangle, and the texture's linear filter does any scaling on the
    // way. The texel size is that of the source, not of the window, since neighbours are looked up
    // in the source. Depth test and culling stay off afterwards; draw() turns them on again for
    // the next frame.
    void draw(const Target& source, int width, int height) const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source.texture);
        glUniform1i(frame, 0);
        glUniform2f(texel, 1.0f / static_cast<float>(source.width), 1.0f / static_cast<float>(source.height));
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
};

}  // namespace

// The renderer's GL objects and what it remembers between frames. build() makes them and destroy()
// frees them; both need the GL context to be current, and there is no destructor to do it instead.
struct GlRenderer::State {
    // By shadows, then shiny.
    SceneProgram programs[2][kShadings];
    // Null at the start of a view and after the sky, which makes select() bind the next program
    // and send its uniforms again.
    const SceneProgram* program = nullptr;  // the one bound
    SkyProgram fineSky;
    SkyProgram coarseSky;
    SmoothProgram smooth;
    GLuint depthProgram = 0;
    GLint depthViewProjection = -1;
    GLuint instanceBuffer = 0;
    // In bytes, not in instances.
    std::size_t instanceCapacity = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    Target scene;
    // Used only when a multisampled scene must also be scaled to the window.
    Target resolve;
    GLuint shadowTexture = 0;
    GLuint shadowFbo = 0;
    int shadowSize = 0;
    // What the shadow map holds: its size, the light's view and every caster's mesh and matrix. While
    // a frame asks for the same, the map is kept (a still garage redraws no shadows).
    std::vector<std::uint64_t> shadowKey;
    // The key of the current frame is put together here; it is a member so that its storage is
    // reused.
    std::vector<std::uint64_t> nextShadowKey;
    int maxSamples = 1;
    std::vector<GpuInstance> instances;

    // Asks for all variants, even those the current quality level does not use, so that changing
    // the level later cannot run into a missing program.
    bool ready() const {
        for (const auto& byShine : programs)
            for (const SceneProgram& p : byShine)
                if (!p.id) return false;
        return fineSky.id && coarseSky.id && smooth.id && depthProgram;
    }

    void build() {
        for (int shadows = 0; shadows < 2; ++shadows)
            for (int shading = 0; shading < kShadings; ++shading)
                programs[shadows][shading].build(shadows, static_cast<Shading>(shading));
        fineSky.build(false);
        coarseSky.build(true);
        smooth.build();
        depthProgram = linkProgram(kDepthVertex, kDepthFragment);
        // Stopping here leaves the buffer names at 0, which destroy() can still hand to GL.
        if (!ready()) return;
        depthViewProjection = glGetUniformLocation(depthProgram, "uViewProjection");
        glGenBuffers(1, &instanceBuffer);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        glGenFramebuffers(1, &shadowFbo);
        // One texel is enough to give the shadow framebuffer a texture; the first shadow pass
        // replaces it with one of the size it needs.
        ensureShadowMap(1);
    }

    // Also works after a build() that stopped early, as names that were never made are 0 and
    // ignored.
    void destroy() {
        for (auto& [id, mesh] : meshes)
            releaseMesh(mesh);
        meshes.clear();
        release(scene);
        release(resolve);
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteBuffers(1, &instanceBuffer);
        for (const auto& byShine : programs)
            for (const SceneProgram& p : byShine)
                glDeleteProgram(p.id);
        fineSky.destroy();
        coarseSky.destroy();
        smooth.destroy();
        glDeleteProgram(depthProgram);
    }

    static void releaseMesh(GpuMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }

    // A depth texture compared in the shader; with linear filtering the hardware blends four samples.
    void ensureShadowMap(int size) {
        // A new texture starts with undefined contents. shadowPass() clears and redraws it
        // straight after, and since the size is part of the shadow key, a change of size cannot
        // pass as an unchanged map.
        if (size == shadowSize) return;
        glDeleteTextures(1, &shadowTexture);
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A sampler2DShadow needs the comparison switched on. With GL_LEQUAL a lookup gives 1
        // where the point is no farther from the light than the stored depth, meaning lit, and 0
        // behind it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        // Without a colour buffer the framebuffer must be told to draw and read none, or some GL
        // versions call it incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }

    // Finds the mesh by its id, creates its buffers the first time and fills them again only when
    // its version has moved on. The reference holds until forgetUnusedMeshes() removes the entry,
    // as a growing unordered_map does not move its elements.
    GpuMesh& upload(const MeshPtr& mesh) {
        GpuMesh& gpu = meshes[mesh->id()];
        if (!gpu.vao) create(gpu);
        if (gpu.version != mesh->version()) fill(gpu, *mesh);
        gpu.owner = mesh;
        return gpu;
    }

    void create(GpuMesh& gpu) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glEnableVertexAttribArray(0);
        // Position and normal alternate, three floats each, so a vertex takes 24 bytes and its
        // normal starts at byte 12. fill() writes the same layout.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // The vertex array remembers this binding, so drawBatch() need not bind the indices again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        // These advance once per instance instead of once per vertex. Their pointers are left for
        // drawBatch(), because the start differs from batch to batch.
        for (GLuint attribute = 2; attribute <= 6; ++attribute) {
            glEnableVertexAttribArray(attribute);
            glVertexAttribDivisor(attribute, 1);
        }
        glBindVertexArray(0);
    }

    static void fill(GpuMesh& gpu, const Mesh& mesh) {
        std::vector<float> interleaved;
        interleaved.reserve(mesh.positions().size() * 6);
        for (std::size_t i = 0; i < mesh.positions().size(); ++i) {
            Vec3 p = mesh.positions()[i];
            // A mesh with fewer normals than positions gets an upward one for the rest, so that
            // the shader has no undefined direction to normalise.
            Vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : Vec3::up();
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        // Has to come before the index upload below: the element buffer binding belongs to the
        // vertex array, and the data would otherwise go to whichever array was bound before.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
        gpu.version = mesh.version();
    }

    // Meshes nobody holds any more give their buffers back.
    void forgetUnusedMeshes() {
        // Called at the end of draw(), when the plan still holds the meshes it drew, so only
        // entries without any owner left are dropped. erase() returns the next entry, which is why
        // the loop itself does not advance.
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!it->second.owner.expired()) {
                ++it;
                continue;
            }
            releaseMesh(it->second);
            it = meshes.erase(it);
        }
    }

    // Colours are squared into linear light, so 0.5 goes up as 0.25. Alpha is a share for blending
    // rather than a brightness and is kept as it is.
    void append(const DrawBatch& batch) {
        for (const DrawInstance& instance : batch.instances) {
            GpuInstance gpu;
            std::copy(std::begin(instance.model.m), std::end(instance.model.m), gpu.model);
            gpu.color[0] = linearLight(instance.color.r);
            gpu.color[1] = linearLight(instance.color.g);
            gpu.color[2] = linearLight(instance.color.b);
            gpu.color[3] = instance.color.a;
            instances.push_back(gpu);
        }
    }

    // Every instance of the frame goes up in one upload, in the order the draws will use them.
    void uploadInstances(const FramePlan& plan) {
        // The order here is a contract with draw(): casters first, then the batches view by view.
        // The passes only count instances to find their place, so a batch added or skipped on one
        // side alone would give the ones after it the wrong matrices. A plan with a map size of 0
        // must therefore have no casters.
        instances.clear();
        for (const DrawBatch& batch : plan.shadow.casters)
            append(batch);
        for (const ViewPlan& view : plan.views)
            for (const DrawBatch& batch : view.batches)
                append(batch);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        std::size_t bytes = std::max<std::size_t>(instances.size(), 1) * sizeof(GpuInstance);
        // Doubling keeps a slowly growing scene from raising the size every frame. With room for
        // 100 instances, 8000 bytes, a frame of 101 raises it to 16000. It does not shrink again.
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        // A fresh store each frame, so the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance)),
                        instances.data());
    }

    // Draws a batch whose instances start at `first` in the instance buffer; returns the next start.
    std::size_t drawBatch(const DrawBatch& batch, std::size_t first) {
        GpuMesh& gpu = upload(batch.mesh);
        glBindVertexArray(gpu.vao);
        // Bound after upload(), which may have left a mesh's vertex buffer or none in its place;
        // the pointers below take whatever buffer is bound at that moment.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Starting at instance 10 the base is byte 800: the matrix columns lie at 800, 816, 832
        // and 848, and the colour at 864.
        std::size_t base = first * sizeof(GpuInstance);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<const void*>(base + offsetof(GpuInstance, color)));
        if (batch.decal) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negative values pull the surface slightly towards the camera, so it wins the depth
            // test against the ground it lies on.
            glPolygonOffset(-1.0f, -2.0f);
        }
        // Blended surfaces are still hidden by nearer solid ones but write no depth, so they do
        // not cut out others drawn after them. Both settings are undone after the draw, as solid
        // batches and the next clear need depth writes on.
        if (batch.blended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        if (batch.decal) glDisable(GL_POLYGON_OFFSET_FILL);
        if (batch.blended) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        return first + batch.instances.size();
    }

    // Compares bits rather than values, which makes the check exact. At worst 0 and -0 count as
    // different and cost one redraw.
    static void keyFloats(std::vector<std::uint64_t>& key, const float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            key.push_back(std::bit_cast<std::uint32_t>(values[i]));
    }

    // True when the map must be drawn again; afterwards shadowKey describes the plan.
    bool shadowsChanged(const ShadowPlan& shadow) {
        // The key lists map size, light matrix and then, for each batch, the mesh's id and
        // version, its instance count and the matrices. The count marks where a batch ends, so
        // different groupings cannot look alike. Two instances of one mesh make 1 + 16 + 3 + 32 =
        // 52 entries. Colours are left out because they do not show in a depth map.
        std::vector<std::uint64_t>& key = nextShadowKey;
        key.clear();
        key.push_back(static_cast<std::uint64_t>(shadow.mapSize));
        keyFloats(key, shadow.viewProjection.m, 16);
        for (const DrawBatch& batch : shadow.casters) {
            key.insert(key.end(), {batch.mesh->id(), batch.mesh->version(), batch.instances.size()});
            for (const DrawInstance& instance : batch.instances)
                keyFloats(key, instance.model.m, 16);
        }
        if (key == shadowKey) return false;
        // Swapping instead of copying keeps the storage of both vectors for the next frame.
        std::swap(key, shadowKey);
        return true;
    }

    // Returns where the first view's instances start. That is counted before the early return,
    // because the casters are in the instance buffer even when the map is kept and nothing is
    // drawn.
    std::size_t shadowPass(const ShadowPlan& shadow) {
        std::size_t casterInstances = 0;
        for (const DrawBatch& batch : shadow.casters)
            casterInstances += batch.instances.size();
        if (!shadowsChanged(shadow)) return casterInstances;
        ensureShadowMap(shadow.mapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadow.mapSize, shadow.mapSize);
        // Clearing obeys both the scissor and the depth mask, so both must be set for the whole
        // map to be cleared.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(depthProgram);
        glUniformMatrix4fv(depthViewProjection, 1, GL_FALSE, shadow.viewProjection.m);
        // Slope-scaled offset against shadow acne on surfaces lit at a grazing angle.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        std::size_t next = 0;
        for (const DrawBatch& batch : shadow.casters)
            next = drawBatch(batch, next);
        glDisable(GL_POLYGON_OFFSET_FILL);
        return next;
    }

    // Draws one view into its rectangle of the target and returns the start of the next view's
    // instances. The batches must come with the solid ones first, since the sky is put in front of
    // the first blended one.
    std::size_t drawView(const FramePlan& plan, const ViewPlan& view, std::size_t first) {
        const PixelRect& r = view.rect;
        glViewport(r.x, r.y, r.width, r.height);
        // The viewport does not limit glClear; without the scissor a small view would wipe the
        // ones drawn before it.
        glScissor(r.x, r.y, r.width, r.height);
        // With depth writes off the depth clear below would have no effect.
        glDepthMask(GL_TRUE);
        if (view.clearMode == ClearMode::Color) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clearMode == ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        // The last view's program still holds that view's matrix and eye, so it must be bound and
        // filled afresh.
        program = nullptr;
        // The sky goes between the solid draws and the see-through ones, which must blend over it.
        bool skyDrawn = !view.sky;
        for (const DrawBatch& batch : view.batches) {
            if (batch.blended && !skyDrawn) skyDrawn = drawSky(plan, view);
            select(plan, view, batch.material);
            first = drawBatch(batch, first);
        }
        // Reached when the view has no blended batch; the sky then closes the view.
        if (!skyDrawn) drawSky(plan, view);
        return first;
    }

    // Binds the variant the material needs, if another is bound, and the material's uniforms.
    void select(const FramePlan& plan, const ViewPlan& view, Material material) {
        // The first index is 1 when the frame has a shadow map. Batches of the same variant in a
        // row share one bind, but the material is sent for every batch, as the uniforms still hold
        // the previous one's.
        const SceneProgram& wanted = programs[plan.shadow.mapSize > 0][shadingOf(material, plan.quality)];
        if (program != &wanted) {
            program = &wanted;
            program->use(plan, view, shadowTexture);
        }
        program->material(material);
    }

    bool drawSky(const FramePlan& plan, const ViewPlan& view) {
        (plan.quality.fineSky ? fineSky : coarseSky).draw(plan.sky, view.rays);
        // The sky's program is bound now, so the next select() must not take the scene program for
        // current. The result is always true, which lets drawView() note the sky as drawn in the
        // same statement.
        program = nullptr;
        return true;
    }

    // Multisampled buffers resolve at their own size first; the copy to the window then scales.
    void present(const Target& source, int windowWidth, int windowHeight) {
        // A colour texture exists only when edge smoothing was asked for, and that pass writes to
        // the window itself.
        if (source.texture) {
            smooth.draw(source, windowWidth, windowHeight);
            return;
        }
        const Target* from = &source;
        bool scaled = source.width != windowWidth || source.height != windowHeight;
        // GL does not scale a multisampled buffer while resolving it. A scene of 1280x720 with 4
        // samples for a 1920x1080 window is first resolved at 1280x720 and then enlarged with
        // linear filtering. At equal sizes one copy does both.
        if (source.samples > 1 && scaled) {
            ensure(resolve, source.width, source.height, 1, false);
            blit(source, resolve.fbo, source.width, source.height, GL_NEAREST);
            from = &resolve;
        }
        blit(*from, 0, windowWidth, windowHeight, scaled ? GL_LINEAR : GL_NEAREST);
    }

    // Copies colour only. The copy obeys the scissor of the target, so draw() switches that off
    // before presenting.
    static void blit(const Target& from, GLuint to, int width, int height, GLenum filter) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    }
};

// Calls GL at once, so the window's context must already be current. The window is held by
// reference and has to outlive the renderer.
GlRenderer::GlRenderer(Window& window) : window_(window), state_(std::make_unique<State>()) {
    state_->build();
    ui_ = std::make_unique<GlUiRenderer>();
}

GlRenderer::~GlRenderer() {
    // The UI's objects go first and State's after them; both need the context, so it must still
    // exist here.
    ui_.reset();
    state_->destroy();
}

bool GlRenderer::ready() const {
    return state_->ready() && ui_->ready();
}

int GlRenderer::drawUi(const UiFrame& ui) {
    if (!state_->ready()) return 0;
    // The UI is drawn at the window's full size, whatever the resolution scale of the scene, and
    // so stays sharp.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ui_->draw(ui, width(), height());
}

int GlRenderer::width() const {
    // At least 1, so that a window without any area does not lead to empty buffers or a division
    // by zero.
    return std::max(window_.drawableWidth(), 1);
}

int GlRenderer::height() const {
    return std::max(window_.drawableHeight(), 1);
}

// Runs the frame in a fixed order: instances, shadow map, views, copy to the window, cleaning up.
// The shadow map must be ready before the views read it. Culling and depth state are set anew each
// time, because the smoothing pass leaves them off.
void GlRenderer::draw(const FramePlan& plan) {
    State& s = *state_;
    if (!s.ready()) return;
    s.uploadInstances(plan);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind clockwise seen from outside (left-handed); after the z flip of the view they
    // still wind clockwise on screen, so that is GL's front.
    glFrontFace(GL_CW);
    // Without a shadow pass the views' instances start at 0.
    std::size_t next = plan.shadow.mapSize > 0 ? s.shadowPass(plan.shadow) : 0;
    // A request for 8 samples on hardware that offers 4 gives 4, and 0 gives 1.
    int samples = std::clamp(plan.quality.msaaSamples, 1, std::max(s.maxSamples, 1));
    // Edge smoothing applies only without multisampling; with more than one sample the scene goes
    // into a renderbuffer and is resolved instead.
    ensure(s.scene, plan.width, plan.height, samples, true, plan.quality.smoothEdges && samples == 1);
    glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
    glEnable(GL_SCISSOR_TEST);
    for (const ViewPlan& view : plan.views)
        next = s.drawView(plan, view, next);
    // Left on, it would cut the black clear and the copy to the window down to the last view's
    // rectangle.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    if (plan.views.empty()) {
        // No camera: the screen is black rather than whatever the last frame left.
        glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    s.present(s.scene, width(), height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Comes last, once the frame's draws have used the buffers.
    s.forgetUnusedMeshes();
}

// Reads the window's back buffer, so it has to be called after drawing and before the buffers are
// swapped, when the contents become undefined.
RgbImage GlRenderer::captureScreen() {
    int w = width(), h = height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
#ifndef REDLINE_GLES
    glReadBuffer(GL_BACK);
#endif
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    RgbImage image(w, h);
    // Turns the picture over and drops alpha. In an image 720 high, row 0 comes from GL's row 719,
    // and each pixel shrinks from 4 bytes to 3.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // GL reads bottom row first; pictures start at the top.
            const std::uint8_t* from = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
            std::uint8_t* to = &image.pixels[(static_cast<std::size_t>(y) * w + x) * 3];
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
        }
    return image;
}

int GlRenderer::takeErrors() {
    int count = 0;
    // GL may hold several error flags and each call returns and clears one, so the loop runs until
    // none is left. Errors from earlier GL calls are counted here as well.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        log::error(std::string("renderer: GL ") + errorName(error));
        ++count;
    }
    return count;
}

}  // namespace engine
