#include "scenes/CarItemModels.hpp"

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "platform/log/Log.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/scene/GameObject.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::MeshPtr;
using engine::Transform;
using engine::Vec3;
namespace meshes = engine::meshes;

constexpr Color kCarbon{0.09f, 0.09f, 0.10f, 1.0f};
constexpr Color kIntake{0.03f, 0.03f, 0.04f, 1.0f};
constexpr Color kRackMetal{0.18f, 0.18f, 0.20f, 1.0f};
constexpr Color kSteel{0.46f, 0.47f, 0.50f, 1.0f};
constexpr Color kSteelLight{0.72f, 0.73f, 0.76f, 1.0f};
constexpr Color kHubDark{0.22f, 0.22f, 0.24f, 1.0f};
constexpr Color kSilver{0.88f, 0.89f, 0.92f, 1.0f};
constexpr Color kRimFace{0.10f, 0.10f, 0.11f, 1.0f};
constexpr Color kChrome{1.0f, 1.0f, 1.05f, 1.0f};
constexpr Color kRaceGold{1.25f, 0.85f, 0.08f, 1.0f};
constexpr Color kRaceNut{1.1f, 0.12f, 0.08f, 1.0f};

// What a design draws against: the car's shape, the wheel radius the wheel models are built for and
// where the painted parts go.
struct ModelSpace {
    const CarShape& shape;
    float wheelRadius;
    PaintedParts& painted;
};

void paintedPart(const ModelSpace& m, Transform& model, std::string name, MeshPtr mesh, Vec3 at,
                 Vec3 euler = Vec3::zero()) {
    engine::MeshRenderer& part = modelPart(model, std::move(name), std::move(mesh), kCarPaint, at, euler);
    part.material = engine::Material::Paint;
    m.painted.emplace_back(part);
}

// The boot lid's height at a distance from the car's rear.
float bootLidY(const CarShape& s, float fromRear) {
    return s.beltY(s.rear() + fromRear);
}

// A boot lid shorter than this takes no wing.
constexpr float kShortestDeck = 0.45f;

// A ducktail kick on the boot lid's rear edge, rising towards the tail; its front half sinks into the lid.
void lip(Transform& model, const ModelSpace& m) {
    const CarShape& s = m.shape;
    const float rise = 0.1f, length = std::max(s.bootLength(), kShortestDeck) * 0.45f, overhang = 0.02f;
    paintedPart(m, model, "LipBlade", meshes::wedge({s.halfWidth(s.rear()) * 2.0f * 0.9f, rise, length}),
                {0, bootLidY(s, 0.0f) + rise * 0.5f, s.rear() - overhang + length * 0.5f});
}

// A blade with end plates on two struts: on the boot lid, or, where the boot is too short (a hatch), on
// the roof's rear edge.
void wing(Transform& model, const ModelSpace& m) {
    const CarShape& s = m.shape;
    const bool onBoot = s.bootLength() >= kShortestDeck;
    const float z = onBoot ? s.rear() + s.bootLength() * 0.4f : s.along(s.style.roofRear) - 0.05f;
    const float deck = s.surfaceY(z), bladeY = deck + (onBoot ? 0.24f : 0.08f);
    const float chord = onBoot ? s.bootLength() * 0.55f : 0.3f;
    const float span = (onBoot ? s.halfWidth(z) * 2.0f : s.cabinWidth()) * 0.96f;
    modelPart(model, "WingBlade", meshes::box({span, 0.035f, chord}), kCarbon, {0, bladeY, z});
    const float strutHeight = bladeY - deck + 0.03f;
    for (float side : {-1.0f, 1.0f}) {
        modelPart(model, "WingPlate", meshes::box({0.03f, 0.15f, chord * 1.1f}), kCarbon,
                  {side * span * 0.5f, bladeY - 0.04f, z});
        modelPart(model, "WingStrut", meshes::box({0.05f, strutHeight, 0.09f}), kCarbon,
                  {side * span * 0.3f, deck - 0.03f + strutHeight * 0.5f, z});
    }
}

// A painted hump on the front of the roof, tall at its open front and running out towards the rear.
void scoop(Transform& model, const ModelSpace& m) {
    const CarShape& s = m.shape;
    const float length = s.cabinLength() * 0.45f, width = s.cabinWidth() * 0.36f, tall = 0.11f;
    const float z = s.cabinZ() + s.cabinLength() * 0.1f, roof = s.roofTop();
    paintedPart(m, model, "ScoopHump", meshes::wedge({width, tall, length}), {0, roof + tall * 0.5f, z},
                {0, 180, 0});
    modelPart(model, "ScoopIntake", meshes::box({width * 0.8f, tall * 0.65f, 0.02f}), kIntake,
              {0, roof + tall * 0.42f, z + length * 0.5f});
}

// Two rails on feet along the roof's edges with bars across.
void rack(Transform& model, const ModelSpace& m) {
    const CarShape& s = m.shape;
    const float roof = s.roofTop(), z = s.cabinZ(), length = s.cabinLength() * 0.85f;
    const float railX = s.cabinWidth() * 0.5f - 0.06f;
    for (float side : {-1.0f, 1.0f}) {
        modelPart(model, "RackRail", meshes::box({0.04f, 0.04f, length}), kRackMetal,
                  {side * railX, roof + 0.06f, z});
        for (float end : {-1.0f, 1.0f})
            modelPart(model, "RackFoot", meshes::box({0.05f, 0.06f, 0.06f}), kRackMetal,
                      {side * railX, roof + 0.03f, z + end * length * 0.45f});
    }
    constexpr int kBars = 4;
    for (int bar = 0; bar < kBars; ++bar) {
        const float at = z + length * (static_cast<float>(bar) / (kBars - 1) - 0.5f) * 0.8f;
        modelPart(model, "RackBar", meshes::box({railX * 2.0f + 0.08f, 0.03f, 0.04f}), kRackMetal,
                  {0, roof + 0.095f, at});
    }
}

// Rims are drawn in the front-left wheel model: the axle is x and the outer side is -x (the copies on
// the right-hand wheels are turned about). `outset` is how far a part's outer face stands out from
// the tyre's side wall.
struct RimBuilder {
    Transform& model;
    float r;
    float tyreWidth;

    float faceX(float outset, float thickness) const { return -tyreWidth * 0.5f - outset + thickness * 0.5f; }

    // A rim's bright parts are polished metal; steel and the dark faces are painted.
    static void finish(engine::MeshRenderer& part) {
        const Color c = part.color;
        if (c.r + c.g + c.b > 2.4f) part.material = engine::Material::Chrome;
    }

    // A disc on the outer side, or with `barrel` one through the whole wheel, showing on both sides.
    void disc(std::string name, float radius, float outset, float thickness, Color color) const {
        finish(modelPart(model, std::move(name), meshes::cylinder(radius * r, thickness), color,
                         {faceX(outset, thickness), 0, 0}, {0, 0, 90}));
    }
    void barrel(std::string name, float radius, float outset, Color color) const {
        finish(modelPart(model, std::move(name), meshes::cylinder(radius * r, tyreWidth + outset * 2.0f),
                         color, Vec3::zero(), {0, 0, 90}));
    }
    // Bars through the hub, each making two spokes, evenly spread.
    void spokes(int bars, float length, float width, float outset, Color color) const {
        const float thickness = 0.018f;
        MeshPtr bar = meshes::box({thickness, length * r, width * r});
        for (int i = 0; i < bars; ++i)
            finish(modelPart(model, "Spoke", bar, color, {faceX(outset, thickness), 0, 0},
                             {180.0f * static_cast<float>(i) / static_cast<float>(bars), 0, 0}));
    }
};

RimBuilder rimIn(Transform& model, const ModelSpace& m) {
    return {model, m.wheelRadius, m.shape.tyreWidth};
}

// Plain steel: a grey disc, four broad spokes, a dark hub.
void stockRim(Transform& model, const ModelSpace& m) {
    const RimBuilder rim = rimIn(model, m);
    rim.barrel("RimDisc", 0.6f, 0.01f, kSteel);
    rim.spokes(2, 1.08f, 0.2f, 0.025f, kSteelLight);
    rim.disc("RimHub", 0.17f, 0.035f, 0.03f, kHubDark);
}

// A bright lip round a dark face with ten thin spokes.
void sportRim(Transform& model, const ModelSpace& m) {
    const RimBuilder rim = rimIn(model, m);
    rim.barrel("RimLip", 0.68f, 0.01f, kSilver);
    rim.disc("RimFace", 0.6f, 0.02f, 0.02f, kRimFace);
    rim.spokes(5, 1.18f, 0.05f, 0.032f, kSilver);
    rim.disc("RimHub", 0.12f, 0.042f, 0.03f, kSilver);
}

// Deep dish: a wide chrome lip round a dark well, six gold spokes and a red centre-lock nut.
void raceRim(Transform& model, const ModelSpace& m) {
    const RimBuilder rim = rimIn(model, m);
    rim.barrel("RimDish", 0.72f, 0.02f, kChrome);
    rim.disc("RimWell", 0.56f, 0.026f, 0.02f, kRimFace);
    rim.spokes(3, 1.1f, 0.17f, 0.036f, kRaceGold);
    rim.disc("RimHub", 0.16f, 0.045f, 0.03f, kRaceGold);
    rim.disc("RimNut", 0.07f, 0.055f, 0.03f, kRaceNut);
}

struct Design {
    std::string_view name;
    void (*build)(Transform& model, const ModelSpace& m);
};

constexpr Design kSpoilers[] = {{"Lip", lip}, {"Wing", wing}};
constexpr Design kRoofs[] = {{"Scoop", scoop}, {"Rack", rack}};
constexpr Design kRims[] = {{"RimStock", stockRim}, {"RimSport", sportRim}, {"RimRace", raceRim}};

std::string_view leafName(std::string_view path) {
    while (!path.empty() && path.back() == '/')
        path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Builds one item's model: the object at the path (with any missing parents) and its design.
class ModelBuilder {
  public:
    ModelBuilder(game::CarMovement& car, const ModelSpace& space, std::string carId)
        : car_(car.transform()), space_(space), carId_(std::move(carId)) {}

    template <game::ModelledItem T>
    void buildAll(const std::vector<T>& items, std::span<const Design> designs,
                  const Transform* mount = nullptr) {
        const auto modelled = static_cast<std::size_t>(
            std::ranges::count_if(items, [&](const T& item) { return !(item.*T::model).name.empty(); }));
        std::size_t rank = 0;
        for (const T& item : items) {
            const std::string& path = (item.*T::model).name;
            if (path.empty()) continue;
            const std::string what = "car '" + carId_ + "' " + std::string(game::categoryOf<T>().word) +
                                     " '" + item.id + "' model '" + path + "'";
            build(path, design(designs, path, rank++ * designs.size() / modelled, what), mount, what);
        }
    }

  private:
    static const Design& design(std::span<const Design> designs, std::string_view path, std::size_t byRank,
                                const std::string& what) {
        const std::string_view leaf = leafName(path);
        for (const Design& d : designs)
            if (d.name == leaf) return d;
        const Design& chosen = designs[std::min(byRank, designs.size() - 1)];
        engine::log::warning(what + ": no design named '" + std::string(leaf) + "'; drawn as " +
                             std::string(chosen.name));
        return chosen;
    }

    void build(const std::string& path, const Design& design, const Transform* mount,
               const std::string& what) {
        if (built_.contains(path)) return;  // items may share one model
        Transform* model = makeObject(path, what);
        if (!model) return;
        built_.insert(path);
        if (mount && model->parent() != mount)
            engine::log::warning(what + ": not on the front-left wheel model; its copies will not fit");
        design.build(*model, space_);
        model->gameObject().setActive(false);
    }

    // The object at a child path, made with any missing parents at the origin of the one above.
    Transform* makeObject(std::string_view path, const std::string& what) {
        if (leafName(path).empty()) {
            engine::log::warning(what + ": names no object; nothing built");
            return nullptr;
        }
        if (car_.find(path)) {
            engine::log::warning(what + ": names a part the car has already; nothing built");
            return nullptr;
        }
        Transform* parent = &car_;
        while (!path.empty()) {
            const std::size_t slash = path.find('/');
            const std::string name(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            if (name.empty()) continue;
            Transform* next = parent->find(name);
            if (!next) {
                next = &engine::GameObject::create(name).transform();
                next->setParent(parent, false);
            }
            parent = next;
        }
        return parent;
    }

    Transform& car_;
    const ModelSpace& space_;
    std::string carId_;
    std::set<std::string, std::less<>> built_;
};

const Transform* frontLeftModel(game::CarMovement& car) {
    game::Wheel& wheel = car.wheels.frontWheels.FrontLeft;
    if (wheel.wheelTransform) return wheel.wheelTransform.get();
    return wheel.wheelCollider ? wheel.wheelCollider->transform().child(0) : nullptr;
}

}  // namespace

PaintedParts buildItemModels(game::CarMovement& car, const game::CarContent& physics,
                             const game::GarageCar& items) {
    const CarShape shape = CarShape::of(physics);
    PaintedParts painted;
    const ModelSpace space{shape, physics.wheel.radius, painted};
    ModelBuilder builder(car, space, items.id);
    builder.buildAll(items.spoilers, kSpoilers);
    builder.buildAll(items.roofs, kRoofs);
    builder.buildAll(items.rims, kRims, frontLeftModel(car));
    return painted;
}

PaintedParts buildGarageCarModel(game::CarMovement& car, const game::CarContent& physics,
                                 const game::GarageCar& items) {
    const bool itemRims =
        std::ranges::any_of(items.rims, [](const game::Rim& rim) { return !rim.rim.name.empty(); });
    PaintedParts parts =
        buildCarModel(car, physics, kCarPaint, itemRims ? WheelRims::Tyres : WheelRims::Stock);
    const PaintedParts itemParts = buildItemModels(car, physics, items);
    parts.insert(parts.end(), itemParts.begin(), itemParts.end());
    return parts;
}

}  // namespace scenes
