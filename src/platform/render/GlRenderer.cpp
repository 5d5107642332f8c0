#include "platform/render/GlRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/log/Log.hpp"
#include "platform/render/GlShader.hpp"
#include "platform/render/GlUiRenderer.hpp"
#include "platform/window/Window.hpp"

namespace engine {
namespace {

constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
#ifdef SHADOWS
uniform mat4 uLightViewProjection;
out vec4 vLightPosition;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = aColor;
#ifdef SHADOWS
    vLightPosition = uLightViewProjection * world;
#endif
    gl_Position = uViewProjection * world;
}
)";

// Built twice: with SHADOWS defined for the levels with a shadow map, without for the fast path, so
// neither pays for a branch per fragment.
constexpr const char* kSceneFragment = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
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

void main() {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 light = uAmbient + uLightColor * diffuse * sunlight();
    fragColor = vec4(vColor.rgb * light, vColor.a);
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

struct GpuInstance {
    float model[16];
    float color[4];
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = ~0ull;
    std::weak_ptr<const Mesh> owner;
};

// An off-screen colour and depth buffer, multisampled when samples > 1.
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
    int samples = 0;
};

void release(Target& target) {
    glDeleteFramebuffers(1, &target.fbo);
    glDeleteRenderbuffers(1, &target.color);
    glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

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

void ensure(Target& target, int width, int height, int samples, bool withDepth) {
    if (target.fbo && target.width == width && target.height == height && target.samples == samples) return;
    release(target);
    target.width = width;
    target.height = height;
    target.samples = samples;
    glGenFramebuffers(1, &target.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    target.color = renderbuffer(GL_RGBA8, width, height, samples);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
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

// The lit scene program in one of its two variants, with its uniforms.
struct SceneProgram {
    GLuint id = 0;
    GLint viewProjection = -1, lightViewProjection = -1, lightDirection = -1, lightColor = -1;
    GLint ambient = -1, shadowStrength = -1, shadowMap = -1;

    void build(bool shadows) {
        id = linkProgram(kSceneVertex, kSceneFragment, shadows ? "#define SHADOWS\n" : "");
        if (!id) return;
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        lightViewProjection = glGetUniformLocation(id, "uLightViewProjection");
        lightDirection = glGetUniformLocation(id, "uLightDirection");
        lightColor = glGetUniformLocation(id, "uLightColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        shadowStrength = glGetUniformLocation(id, "uShadowStrength");
        shadowMap = glGetUniformLocation(id, "uShadowMap");
    }

    void use(const FramePlan& plan, GLuint shadowTexture) const {
        glUseProgram(id);
        const LightPlan& light = plan.light;
        glUniform3f(lightDirection, light.direction.x, light.direction.y, light.direction.z);
        glUniform3f(lightColor, light.color.x, light.color.y, light.color.z);
        glUniform3f(ambient, light.ambient.x, light.ambient.y, light.ambient.z);
        if (shadowMap < 0) return;
        glUniform1f(shadowStrength, light.shadowStrength);
        glUniformMatrix4fv(lightViewProjection, 1, GL_FALSE, plan.shadow.viewProjection.m);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glUniform1i(shadowMap, 0);
    }
};

}  // namespace

struct GlRenderer::State {
    SceneProgram lit;
    SceneProgram shadowed;
    const SceneProgram* program = nullptr;  // the frame's variant
    GLuint depthProgram = 0;
    GLint depthViewProjection = -1;
    GLuint instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    Target scene;
    Target resolve;
    GLuint shadowTexture = 0;
    GLuint shadowFbo = 0;
    int shadowSize = 0;
    // What the shadow map holds: its size, the light's view and every caster's mesh and matrix. While
    // a frame asks for the same, the map is kept (a still garage redraws no shadows).
    std::vector<std::uint64_t> shadowKey;
    std::vector<std::uint64_t> nextShadowKey;
    int maxSamples = 1;
    std::vector<GpuInstance> instances;

    bool ready() const { return lit.id && shadowed.id && depthProgram; }

    void build() {
        lit.build(false);
        shadowed.build(true);
        depthProgram = linkProgram(kDepthVertex, kDepthFragment);
        if (!ready()) return;
        depthViewProjection = glGetUniformLocation(depthProgram, "uViewProjection");
        glGenBuffers(1, &instanceBuffer);
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        glGenFramebuffers(1, &shadowFbo);
        ensureShadowMap(1);
    }

    void destroy() {
        for (auto& [id, mesh] : meshes)
            releaseMesh(mesh);
        meshes.clear();
        release(scene);
        release(resolve);
        glDeleteTextures(1, &shadowTexture);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteProgram(lit.id);
        glDeleteProgram(shadowed.id);
        glDeleteProgram(depthProgram);
    }

    static void releaseMesh(GpuMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }

    // A depth texture compared in the shader; with linear filtering the hardware blends four samples.
    void ensureShadowMap(int size) {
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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }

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
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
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
            Vec3 n = i < mesh.normals().size() ? mesh.normals()[i] : Vec3::up();
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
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
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (!it->second.owner.expired()) {
                ++it;
                continue;
            }
            releaseMesh(it->second);
            it = meshes.erase(it);
        }
    }

    void append(const DrawBatch& batch) {
        for (const DrawInstance& instance : batch.instances) {
            GpuInstance gpu;
            std::copy(std::begin(instance.model.m), std::end(instance.model.m), gpu.model);
            gpu.color[0] = instance.color.r;
            gpu.color[1] = instance.color.g;
            gpu.color[2] = instance.color.b;
            gpu.color[3] = instance.color.a;
            instances.push_back(gpu);
        }
    }

    // Every instance of the frame goes up in one upload, in the order the draws will use them.
    void uploadInstances(const FramePlan& plan) {
        instances.clear();
        for (const DrawBatch& batch : plan.shadow.casters)
            append(batch);
        for (const ViewPlan& view : plan.views)
            for (const DrawBatch& batch : view.batches)
                append(batch);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        std::size_t bytes = std::max<std::size_t>(instances.size(), 1) * sizeof(GpuInstance);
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
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        std::size_t base = first * sizeof(GpuInstance);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                                  reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(GpuInstance),
                              reinterpret_cast<const void*>(base + offsetof(GpuInstance, color)));
        if (batch.decal) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -2.0f);
        }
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

    static void keyFloats(std::vector<std::uint64_t>& key, const float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            key.push_back(std::bit_cast<std::uint32_t>(values[i]));
    }

    // True when the map must be drawn again; afterwards shadowKey describes the plan.
    bool shadowsChanged(const ShadowPlan& shadow) {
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
        std::swap(key, shadowKey);
        return true;
    }

    std::size_t shadowPass(const ShadowPlan& shadow) {
        std::size_t casterInstances = 0;
        for (const DrawBatch& batch : shadow.casters)
            casterInstances += batch.instances.size();
        if (!shadowsChanged(shadow)) return casterInstances;
        ensureShadowMap(shadow.mapSize);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadow.mapSize, shadow.mapSize);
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

    std::size_t drawView(const ViewPlan& view, std::size_t first) {
        const PixelRect& r = view.rect;
        glViewport(r.x, r.y, r.width, r.height);
        glScissor(r.x, r.y, r.width, r.height);
        glDepthMask(GL_TRUE);
        if (view.clearMode == ClearMode::Color) {
            glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (view.clearMode == ClearMode::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, view.viewProjection.m);
        for (const DrawBatch& batch : view.batches)
            first = drawBatch(batch, first);
        return first;
    }

    // Multisampled buffers resolve at their own size first; the copy to the window then scales.
    void present(const Target& source, int windowWidth, int windowHeight) {
        const Target* from = &source;
        bool scaled = source.width != windowWidth || source.height != windowHeight;
        if (source.samples > 1 && scaled) {
            ensure(resolve, source.width, source.height, 1, false);
            blit(source, resolve.fbo, source.width, source.height, GL_NEAREST);
            from = &resolve;
        }
        blit(*from, 0, windowWidth, windowHeight, scaled ? GL_LINEAR : GL_NEAREST);
    }

    static void blit(const Target& from, GLuint to, int width, int height, GLenum filter) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
        glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, filter);
    }
};

GlRenderer::GlRenderer(Window& window) : window_(window), state_(std::make_unique<State>()) {
    state_->build();
    ui_ = std::make_unique<GlUiRenderer>();
}

GlRenderer::~GlRenderer() {
    ui_.reset();
    state_->destroy();
}

bool GlRenderer::ready() const {
    return state_->ready() && ui_->ready();
}

int GlRenderer::drawUi(const UiFrame& ui) {
    if (!state_->ready()) return 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ui_->draw(ui, width(), height());
}

int GlRenderer::width() const {
    return std::max(window_.drawableWidth(), 1);
}

int GlRenderer::height() const {
    return std::max(window_.drawableHeight(), 1);
}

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
    std::size_t next = plan.shadow.mapSize > 0 ? s.shadowPass(plan.shadow) : 0;
    int samples = std::clamp(plan.quality.msaaSamples, 1, std::max(s.maxSamples, 1));
    ensure(s.scene, plan.width, plan.height, samples, true);
    glBindFramebuffer(GL_FRAMEBUFFER, s.scene.fbo);
    glEnable(GL_SCISSOR_TEST);
    s.program = plan.shadow.mapSize > 0 ? &s.shadowed : &s.lit;
    s.program->use(plan, s.shadowTexture);
    for (const ViewPlan& view : plan.views)
        next = s.drawView(view, next);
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
    s.forgetUnusedMeshes();
}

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
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        log::error(std::string("renderer: GL ") + errorName(error));
        ++count;
    }
    return count;
}

}  // namespace engine
