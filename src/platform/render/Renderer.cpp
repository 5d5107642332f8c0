/*
 * Turns the registered cameras, lights, skies and drawables into a FramePlan, which a backend then
 * draws. render lists the drawables that have geometry as candidates; planFrame fixes quality,
 * size, light and sky, then plans each view and the shadow map; count fills the counters, and the
 * backend's draw and drawUi do the output. The views share the candidates and mark what they see,
 * and once everything is drawn those marks are passed on to the drawables.
 */
#include "platform/render/Renderer.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <tuple>
#include <utility>

#include "platform/math/Mathf.hpp"
#include "platform/render/Drawable.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/render/Sky.hpp"
#include "platform/scene/GameObject.hpp"

namespace engine {
namespace {

Renderer* currentRenderer = nullptr;

// Groups draws by mesh, keeping the order in which meshes first appear; see-through ones go last.
class Batcher {
  public:
    // Draws with the same mesh, material and flags share a batch; colour stays with the instance,
    // so a red and a blue crate still go together. Adding meshes A, B, A gives batch A with two
    // instances, then B.
    void add(const MeshPtr& mesh, Material material, bool decal, bool blended, const DrawInstance& instance) {
        auto [it, inserted] = index_.try_emplace({mesh.get(), material, decal, blended}, batches_.size());
        if (inserted) batches_.push_back({mesh, material, decal, blended, {}});
        batches_[it->second].instances.push_back(instance);
    }
    std::vector<DrawBatch> take() {
        // Partitioning can move batches away from the positions held in index_, so take comes
        // last, after the final add.
        std::stable_partition(batches_.begin(), batches_.end(),
                              [](const DrawBatch& b) { return !b.blended; });
        return std::move(batches_);
    }

  private:
    std::map<std::tuple<const Mesh*, Material, bool, bool>, std::size_t> index_;
    std::vector<DrawBatch> batches_;
};

int toPixels(float fraction, int size) {
    return std::clamp(static_cast<int>(std::lround(fraction * static_cast<float>(size))), 0, size);
}

PixelRect pixelRect(const ViewportRect& v, int width, int height) {
    // Edges are rounded, not widths, so views that meet share their edge: two halves of 1281
    // pixels become 0 to 641 and 641 to 1281, without gap or overlap.
    int x = toPixels(v.x, width), y = toPixels(v.y, height);
    int right = toPixels(v.x + v.width, width), top = toPixels(v.y + v.height, height);
    return {x, y, std::max(right - x, 1), std::max(top - y, 1)};
}

float axis(Vec3 v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// A slab thinner than this cannot visibly shadow itself.
constexpr float kSlabThickness = 0.05f;

// A thin slab (a ground plate, a road, a painted line) shadows only what lies on its far side from the
// light. When nothing drawn reaches past that side, within the box the slab's shadow sweeps through,
// leaving it out of the shadow map changes no lookup: the receivers on its lit side are nearer the
// light than it anyway. Ground plates cover the whole map, so this saves a full-map fill each.
bool shadowsNothing(const Bounds& slab, Vec3 direction, float reach, std::span<const Bounds> others) {
    const Vec3 size = slab.max - slab.min;
    const int thin = size.x <= size.y && size.x <= size.z ? 0 : size.y <= size.z ? 1 : 2;
    if (axis(size, thin) >= kSlabThickness) return false;
    const float way = axis(direction, thin);
    const float farSide = way < 0.0f ? axis(slab.min, thin) : axis(slab.max, thin);
    const Bounds shade = slab.swept(direction * reach);
    for (const Bounds& other : others) {
        if (&other == &slab) continue;
        // With the light straight down and a plate from y -0.02 to 0, the far side is -0.02: a
        // crate standing on it at 0 is not below -0.07 and is passed over, while a tunnel reaching
        // down to -3 within the shade keeps the plate in the map.
        const bool beyond = way < 0.0f ? axis(other.min, thin) < farSide - kSlabThickness
                                       : axis(other.max, thin) > farSide + kSlabThickness;
        if (beyond && other.overlaps(shade)) return false;
    }
    return true;
}

// Without a sky in the scene shiny surfaces still reflect an outdoor one; nothing else changes.
SkyPlan planSky(const Sky* sky, const Light* light) {
    const SkyKind kind = sky ? sky->kind : SkyKind::Outdoor;
    const SkyColors c = Sky::colorsOf(kind);
    SkyPlan plan{sky != nullptr,
                 linearLight(c.zenith),
                 linearLight(c.horizon),
                 linearLight(c.ground),
                 Vec3::up(),
                 linearLight(c.glow),
                 c.glowPower,
                 linearLight(c.disc),
                 sky ? std::max(sky->fogDistance, 0.0f) : 0.0f};
    // Outdoors the glow and the disc are the sun, where the main light comes from.
    if (kind == SkyKind::Outdoor)
        plan.glowDirection = light ? -light->direction().normalized() : Vec3{0.0f, 0.7f, 0.7f}.normalized();
    return plan;
}

void countBatches(const std::vector<DrawBatch>& batches, FrameStats& stats) {
    for (const DrawBatch& batch : batches) {
        // A batch counts each time it is drawn, so a mesh in two views and the shadow map adds
        // three draw calls.
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(batch.mesh->triangleCount()) * batch.instances.size();
    }
}

}  // namespace

Renderer::Renderer() {
    currentRenderer = this;
}

Renderer::~Renderer() {
    // An older renderer going away leaves the newer one current; when the current one goes, none
    // takes its place.
    if (currentRenderer == this) currentRenderer = nullptr;
}

Renderer* Renderer::current() {
    return currentRenderer;
}

void Renderer::render() {
    // A copy of the list, since the handlers called at the end may register or remove drawables.
    std::vector<Ref<Drawable>> drawables(renderWorld().drawables.begin(), renderWorld().drawables.end());
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < drawables.size(); ++i) {
        Drawable* d = drawables[i].get();
        if (!d->visible) continue;
        MeshPtr mesh = d->drawMesh();
        if (!mesh || mesh->triangleCount() == 0) continue;
        Mat4 model = d->worldMatrix();
        Bounds bounds = mesh->bounds().transformed(model);
        candidates.push_back({d, std::move(mesh), i, d->gameObject().layer(), model, bounds, false});
    }
    FramePlan frame = planFrame(candidates);
    // count resets the counters, so it has to come before the UI and visibility figures are filled
    // in.
    count(frame);
    draw(frame);
    UiFrame ui = UiFrame::collect();
    stats_.uiGraphics = static_cast<int>(ui.items.size());
    stats_.uiDrawCalls = drawUi(ui);

    // Notifications go last, as their handlers may change the scene.
    std::vector<bool> seen(drawables.size(), false);
    for (const Candidate& c : candidates) {
        seen[c.index] = c.seen;
        stats_.visibleDrawables += c.seen ? 1 : 0;
    }
    // Hidden drawables and those without geometry never became candidates and are told false. The
    // pointer is fetched again and tested, as an earlier handler may have changed the scene.
    for (std::size_t i = 0; i < drawables.size(); ++i)
        if (Drawable* d = drawables[i].get()) d->setSeen(seen[i]);
}

FramePlan Renderer::planFrame(std::vector<Candidate>& candidates) {
    FramePlan frame;
    frame.quality = Quality::current();
    // The 3D frame may be smaller than the screen: 1280 by 720 at scale 0.75 is planned as 960 by
    // 540.
    frame.width = std::max(1, static_cast<int>(std::lround(width() * frame.quality.resolutionScale)));
    frame.height = std::max(1, static_cast<int>(std::lround(height() * frame.quality.resolutionScale)));
    Light* light = Light::main();
    if (light)
        frame.light = {light->direction().normalized(), linearLight(light->color, light->intensity),
                       linearLight(light->ambient), light->shadowStrength};
    else
        frame.light = {Vec3::down(), Vec3::zero(), Vec3::one(), 0.0f};  // unlit: plain material colours
    // Set before the views are planned, as planView reads the sky, size and quality from the
    // frame.
    frame.sky = planSky(Sky::main(), light);
    for (Camera* camera : Camera::allCameras())
        frame.views.push_back(planView(*camera, frame, candidates));
    if (light && frame.quality.shadowMapSize > 0) planShadows(frame, candidates);
    return frame;
}

ViewPlan Renderer::planView(const Camera& camera, const FramePlan& frame,
                            std::vector<Candidate>& candidates) {
    ViewPlan view;
    view.rect = pixelRect(camera.viewport, frame.width, frame.height);
    view.clearMode = camera.clearMode;
    view.clearColor = camera.clearColor;
    float aspect = static_cast<float>(view.rect.width) / static_cast<float>(view.rect.height);
    view.viewProjection = camera.projectionMatrix(aspect, frame.quality.drawDistance) * camera.viewMatrix();
    const Transform& pose = camera.transform();
    view.eye = pose.position();
    const bool perspective = !camera.orthographic;
    view.sky = frame.sky.present && perspective && camera.clearMode == ClearMode::Color;
    // The limits keep the tangent finite and above zero. At 90 degrees it is 1, so with an aspect
    // of 2 the sideways ray is scaled by 2 and the upward one by 1.
    const float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
    view.rays = {pose.forward(), pose.right() * (tanHalf * aspect), pose.up() * tanHalf};
    // The nearer of the two is used, so the fog distance does not lie past the far plane.
    if (frame.sky.present && perspective && frame.sky.fogDistance > 0.0f)
        view.fogDistance = std::min(frame.sky.fogDistance, camera.farPlane(frame.quality.drawDistance));
    Frustum frustum(view.viewProjection);
    Batcher batcher;
    for (Candidate& c : candidates) {
        if (!camera.sees(c.layer) || !frustum.intersects(c.bounds)) continue;
        // Set but not cleared here, so being in one of several views is enough.
        c.seen = true;
        const Color color = c.drawable->color;
        batcher.add(c.mesh, c.drawable->material, c.drawable->decal(), color.a < 1.0f, {c.model, color});
    }
    view.batches = batcher.take();
    return view;
}

void Renderer::planShadows(FramePlan& frame, const std::vector<Candidate>& candidates) {
    Camera* main = Camera::main();
    if (!main) return;
    const QualityLevel& q = frame.quality;
    float radius = q.shadowDistance * 0.5f;
    Vec3 direction = frame.light.direction;
    // A light within about 8 degrees of vertical is nearly parallel to up, which would leave the
    // sideways axis poorly defined; forward stands in.
    Quat rotation =
        Quat::lookRotation(direction, std::abs(direction.y) > 0.99f ? Vec3::forward() : Vec3::up());
    // Whole shadow texels in light space, so shadow edges stay put while the camera moves.
    Vec3 focus = rotation.inverse() * (main->transform().position() + main->transform().forward() * radius);
    // With a shadow distance of 70 and a map of 2048, radius is 35 and a texel about 0.034.
    float texel = 2.0f * radius / static_cast<float>(q.shadowMapSize);
    focus =
        rotation * Vec3{std::round(focus.x / texel) * texel, std::round(focus.y / texel) * texel, focus.z};
    // Three radii back with a depth of six puts the focus midway, which leaves room for casters
    // between the light and the viewed area.
    Vec3 eye = focus - direction * (radius * 3.0f);
    frame.shadow.mapSize = q.shadowMapSize;
    frame.shadow.viewProjection =
        Mat4::orthographic(radius, radius, 0.1f, radius * 6.0f) * Mat4::glView(eye, rotation);
    Frustum frustum(frame.shadow.viewProjection);
    // Takes in candidates that cast nothing or are out of view, since they too may lie in a
    // shadow. Entry i belongs to candidate i, which the loop below relies on.
    std::vector<Bounds> receivers;
    receivers.reserve(candidates.size());
    for (const Candidate& c : candidates)
        receivers.push_back(c.bounds);
    const float reach = radius * 6.0f;
    Batcher batcher;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        // Being seen is not asked for: an object behind the camera can still throw its shadow into
        // view.
        if (!c.drawable->castsShadows() || !frustum.intersects(c.bounds)) continue;
        if (shadowsNothing(receivers[i], direction, reach, receivers)) continue;
        // Casters differ only in shape: one draw per mesh whatever their materials.
        batcher.add(c.mesh, Material::Matte, false, false, {c.model, c.drawable->color});
    }
    frame.shadow.casters = batcher.take();
}

void Renderer::count(const FramePlan& frame) {
    stats_ = {};
    for (const ViewPlan& view : frame.views)
        countBatches(view.batches, stats_);
    countBatches(frame.shadow.casters, stats_);
    stats_.views = static_cast<int>(frame.views.size());
}

}  // namespace engine
