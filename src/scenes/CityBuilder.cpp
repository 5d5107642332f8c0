#include "scenes/CityBuilder.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/MeshCollider.hpp"
#include "platform/render/MeshMerge.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "traffic/GPSSystem.hpp"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshPtr;
using engine::Vec2;
using engine::Vec3;
using engine::meshes::MeshPiece;
using game::CityLayout;
namespace meshes = engine::meshes;

constexpr Color kAsphalt{0.24f, 0.25f, 0.27f, 1.0f};
constexpr Color kPavement{0.6f, 0.59f, 0.56f, 1.0f};
constexpr Color kSquare{0.68f, 0.63f, 0.55f, 1.0f};
constexpr Color kLot{0.32f, 0.33f, 0.35f, 1.0f};
constexpr Color kPaint{0.92f, 0.92f, 0.88f, 1.0f};
constexpr Color kWindows{0.16f, 0.22f, 0.3f, 1.0f};
constexpr Color kWall{0.52f, 0.5f, 0.47f, 1.0f};
constexpr Color kGrass{0.33f, 0.47f, 0.27f, 1.0f};

// Flat ground (squares, the lot) and paint stand just above the asphalt, so they never flicker on it.
constexpr float kFlatHeight = 0.02f;
constexpr float kPaintThickness = 0.01f;
constexpr float kPaintWidth = 0.15f;
constexpr float kDash = 3.0f;
constexpr float kDashGap = 6.0f;
// Window panes on every front, in rows a storey apart, and a shop window along each front's ground
// floor. A row is one dark band, and piers of the wall's own paint, standing a little further out, part
// it into panes: a few quads a front rather than one a pane. Both stand off the wall so they never
// flicker on it.
constexpr float kStorey = 3.5f;
constexpr float kSill = 0.9f;
constexpr float kPaneHeight = 1.6f;
constexpr float kPaneWidth = 2.0f;
constexpr float kPanePitch = 4.0f;
constexpr float kPaneOffset = 0.04f;
constexpr float kPierOffset = 0.08f;
constexpr float kShopBottom = 0.5f;
constexpr float kShopHeight = 2.2f;
// What a shop window leaves of its front at the corners.
constexpr float kShopCorner = 1.5f;
// The pavement's band along the kerb of a block of buildings; lawns lie inside it, round the buildings.
constexpr float kWalkWidth = 2.0f;
constexpr float kGrassSize = 3000.0f;
constexpr int kDistrictBlocks = 3;

Vec3 ground(Vec2 point, float y = 0.0f) {
    return {point.x, y, point.y};
}

MeshPiece piece(MeshPtr mesh) {
    return {std::move(mesh), Vec3::zero(), engine::Quat::identity(), Vec3::one()};
}

MeshPiece boxPiece(Vec3 centre, Vec3 size) {
    return {meshes::box(size), centre, engine::Quat::identity(), Vec3::one()};
}

GameObject& meshChild(GameObject& map, std::string name, MeshPtr mesh, Color color, bool shadows = true,
                      Material material = Material::Matte) {
    GameObject& object = GameObject::create(std::move(name));
    object.transform().setParent(&map.transform(), false);
    auto& renderer = object.addComponent<engine::MeshRenderer>(std::move(mesh), color);
    renderer.castShadows = shadows;
    renderer.material = material;
    return object;
}

void collide(GameObject& object, const MeshPtr& mesh) {
    object.addComponent<engine::MeshCollider>().setMesh(mesh->positions(), mesh->indices());
}

// A drawn mesh that also collides as one static body.
void solidChild(GameObject& map, std::string name, const std::vector<MeshPiece>& pieces, Color color) {
    MeshPtr mesh = meshes::merge(pieces);
    collide(meshChild(map, std::move(name), mesh, color), mesh);
}

// The outline drawn in by `by` on every side: blocks are near rectangles, so a scale about the middle
// along each axis does.
std::vector<Vec2> inset(const std::vector<Vec2>& outline, float by) {
    Vec2 low = outline.front(), high = outline.front();
    for (Vec2 p : outline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    const Vec2 middle = (low + high) * 0.5f, half = (high - low) * 0.5f;
    const Vec2 scale{std::max(half.x - by, 0.0f) / half.x, std::max(half.y - by, 0.0f) / half.y};
    std::vector<Vec2> drawnIn;
    for (Vec2 p : outline)
        drawnIn.push_back(middle + Vec2{(p.x - middle.x) * scale.x, (p.y - middle.y) * scale.y});
    return drawnIn;
}

// Flat faces put together into one mesh, each wound to look the way it faces.
struct Faces {
    std::vector<Vec3> positions, normals;
    std::vector<std::uint32_t> indices;

    // Four corners in order round the face.
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 out) {
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (const Vec3& corner : {a, b, c, d}) {
            positions.push_back(corner);
            normals.push_back(out);
        }
        if (engine::dot(engine::cross(b - a, c - a), out) < 0.0f)
            indices.insert(indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        else
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    // An upright rectangle facing `out`, `across` its horizontal direction.
    void rectangle(Vec3 centre, Vec3 out, Vec3 across, float width, float height) {
        const Vec3 side = across * (width * 0.5f), up{0.0f, height * 0.5f, 0.0f};
        quad(centre - side - up, centre + side - up, centre + side + up, centre - side + up, out);
    }
    // A convex outline (x, z) at height y, facing up.
    void flat(const std::vector<Vec2>& outline, float y) {
        const auto first = static_cast<std::uint32_t>(positions.size());
        for (Vec2 p : outline) {
            positions.push_back(ground(p, y));
            normals.push_back(Vec3::up());
        }
        for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
            const Vec3 a = positions[first], b = positions[first + i], c = positions[first + i + 1];
            if (engine::cross(b - a, c - a).y < 0.0f)
                indices.insert(indices.end(), {first, first + i + 1, first + i});
            else
                indices.insert(indices.end(), {first, first + i, first + i + 1});
        }
    }
    MeshPtr mesh() const { return std::make_shared<engine::Mesh>(positions, normals, indices); }
};

// The city cut into districts of kDistrictBlocks x kDistrictBlocks blocks. What covers the whole city is
// drawn a district a mesh, so that the cameras leave out the districts behind them or beyond their
// draw distance.
class Districts {
  public:
    explicit Districts(const CityLayout::Grid& grid)
        : grid_(grid),
          size_(grid.spacing * kDistrictBlocks),
          across_((grid.linesX - 2) / kDistrictBlocks + 1),
          down_((grid.linesZ - 2) / kDistrictBlocks + 1) {}
    std::size_t count() const { return static_cast<std::size_t>(across_ * down_); }
    std::size_t of(Vec2 point) const {
        const int x = std::clamp(static_cast<int>((point.x - grid_.originX) / size_), 0, across_ - 1);
        const int z = std::clamp(static_cast<int>((point.y - grid_.originZ) / size_), 0, down_ - 1);
        return static_cast<std::size_t>(x * down_ + z);
    }

  private:
    CityLayout::Grid grid_;
    float size_;
    int across_, down_;
};

// Faces filed by the district they lie in.
struct DistrictFaces {
    Districts districts;
    std::vector<Faces> faces = std::vector<Faces>(districts.count());
    Faces& at(Vec2 point) { return faces[districts.of(point)]; }
};

// A pavement between two parallel closed lines, its kerb along the first: its top and the kerb's face.
// What lies against its back (a lawn, the wall) hides the rest.
void addWalk(Faces& faces, const std::vector<Vec2>& kerb, const std::vector<Vec2>& back, float height) {
    for (std::size_t i = 0; i < kerb.size(); ++i) {
        const std::size_t next = (i + 1) % kerb.size();
        faces.quad(ground(kerb[i], height), ground(back[i], height), ground(back[next], height),
                   ground(kerb[next], height), Vec3::up());
        const Vec2 along = kerb[next] - kerb[i], away = kerb[i] - back[i];
        if (along.magnitude() < 1e-4f) continue;
        Vec3 out = ground(Vec2{along.y, -along.x} * (1.0f / along.magnitude()));
        if (out.x * away.x + out.z * away.y < 0.0f) out = out * -1.0f;
        faces.quad(ground(kerb[i]), ground(kerb[next]), ground(kerb[next], height), ground(kerb[i], height),
                   out);
    }
}

// The quads between two parallel closed lines, each raised into a block of its own.
void addBand(std::vector<MeshPiece>& pieces, const std::vector<Vec2>& inner, const std::vector<Vec2>& outer,
             float height) {
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const std::size_t next = (i + 1) % inner.size();
        pieces.push_back(piece(meshes::prism({inner[i], outer[i], outer[next], inner[next]}, height)));
    }
}

// A flat paint line from a to b (along x or z): its top alone, as thin as it is.
void addLine(Faces& paint, Vec2 a, Vec2 b, float width, float base) {
    const Vec2 middle = (a + b) * 0.5f, span = b - a;
    const Vec2 half{std::max(std::abs(span.x), width) * 0.5f, std::max(std::abs(span.y), width) * 0.5f};
    const float y = base + kPaintThickness;
    paint.quad(ground(middle + Vec2{-half.x, -half.y}, y), ground(middle + Vec2{half.x, -half.y}, y),
               ground(middle + Vec2{half.x, half.y}, y), ground(middle + Vec2{-half.x, half.y}, y),
               Vec3::up());
}

void addStreetMarkings(DistrictFaces& paint, const CityLayout& layout) {
    const float edge = layout.road().halfWidth - 0.3f;
    for (const CityLayout::Street& street : layout.streets()) {
        Faces& faces = paint.at((street.first + street.last) * 0.5f);
        const Vec2 across{street.direction.y, -street.direction.x};
        const float length = (street.last - street.first).magnitude();
        // Between the two lanes, dashed; along both kerbs, solid.
        for (float at = 1.0f; at + kDash < length; at += kDash + kDashGap)
            addLine(faces, street.first + street.direction * at,
                    street.first + street.direction * (at + kDash), kPaintWidth, 0.0f);
        for (float side : {-1.0f, 1.0f})
            addLine(faces, street.first + across * (edge * side), street.last + across * (edge * side),
                    kPaintWidth, 0.0f);
        if (!layout.isRingCorner(street.toI, street.toJ))
            addLine(faces, street.last - across * edge, street.last + across * edge, 0.4f, 0.0f);
    }
}

void addBayMarkings(DistrictFaces& paint, const CityLayout& layout) {
    const float width = layout.parking().bayWidth;
    const float depth = layout.parking().bayDepth;
    for (const CityLayout::Bay& bay : layout.bays()) {
        for (float side : {-0.5f, 0.5f}) {
            const Vec2 line = bay.centre + Vec2{side * width, 0.0f};
            addLine(paint.at(bay.centre), line - Vec2{0.0f, depth * 0.5f}, line + Vec2{0.0f, depth * 0.5f},
                    kPaintWidth, kFlatHeight);
        }
    }
}

// One front of a building: its middle at ground level, the way it faces and its width.
struct Front {
    Vec3 middle, out, across;
    float width;
};

// What a building front carries: its windows and, in the wall's paint, the piers between the panes.
struct FrontParts {
    Faces& windows;
    Faces& piers;
};

void addFrontWindows(const FrontParts& parts, const Front& front, float height) {
    const Vec3 wall = front.middle + front.out * kPaneOffset;
    if (front.width > kShopCorner * 3.0f)
        parts.windows.rectangle(wall + Vec3{0.0f, kShopBottom + kShopHeight * 0.5f, 0.0f}, front.out,
                                front.across, front.width - kShopCorner * 2.0f, kShopHeight);
    const int count = static_cast<int>(front.width / kPanePitch);
    if (count == 0) return;
    const float pitch = front.width / static_cast<float>(count);
    const float row = pitch * static_cast<float>(count - 1) + kPaneWidth;
    float lowest = 0.0f, highest = 0.0f;
    for (float floor = kStorey; floor + kSill + kPaneHeight + 1.0f < height; floor += kStorey) {
        lowest = lowest > 0.0f ? lowest : floor + kSill;
        highest = floor + kSill + kPaneHeight;
        parts.windows.rectangle(wall + Vec3{0.0f, floor + kSill + kPaneHeight * 0.5f, 0.0f}, front.out,
                                front.across, row, kPaneHeight);
    }
    if (highest <= lowest) return;
    const Vec3 face = front.middle + front.out * kPierOffset + Vec3{0.0f, (lowest + highest) * 0.5f, 0.0f};
    for (int i = 1; i < count; ++i) {
        const float along = -front.width * 0.5f + pitch * static_cast<float>(i);
        parts.piers.rectangle(face + front.across * along, front.out, front.across, pitch - kPaneWidth,
                              highest - lowest);
    }
}

void addWindows(const FrontParts& parts, const CityLayout::Building& building) {
    const Vec3 centre = ground(building.centre);
    const float halfX = building.size.x * 0.5f, halfZ = building.size.y * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        addFrontWindows(parts, {centre + Vec3{side * halfX, 0, 0}, {side, 0, 0}, {0, 0, 1}, building.size.y},
                        building.height);
        addFrontWindows(parts, {centre + Vec3{0, 0, side * halfZ}, {0, 0, side}, {1, 0, 0}, building.size.x},
                        building.height);
    }
}

// Buildings and their windows, one mesh per material in each district.
void buildBuildings(GameObject& map, const CityLayout& layout) {
    const std::vector<Color>& colours = layout.buildingStyle().colours;
    const Districts districts(layout.grid());
    // Per district: one list per colour, and the windows.
    std::vector<std::vector<MeshPiece>> pieces(districts.count() * colours.size());
    std::vector<Faces> windows(districts.count()), piers(pieces.size());
    for (const CityLayout::Building& building : layout.buildings()) {
        const std::size_t place = districts.of(building.centre);
        const std::size_t walls = place * colours.size() + static_cast<std::size_t>(building.colour);
        const Vec3 size{building.size.x, building.height, building.size.y};
        pieces[walls].push_back(boxPiece(ground(building.centre, building.height * 0.5f), size));
        addWindows({windows[place], piers[walls]}, building);
    }
    GameObject& buildings = GameObject::create("Buildings");
    buildings.transform().setParent(&map.transform(), false);
    std::vector<MeshPiece> solid;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].empty()) continue;
        const std::size_t material = i % colours.size();
        const std::string name = "District" + std::to_string(i / colours.size() + 1);
        // The piers are drawn with the walls; the car hits the walls alone.
        const MeshPtr walls = meshes::merge(pieces[i]);
        const MeshPiece drawn[] = {piece(walls), piece(piers[i].mesh())};
        meshChild(buildings, name + "Buildings" + std::to_string(material + 1), meshes::merge(drawn),
                  colours[material]);
        solid.push_back(piece(walls));
    }
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (!windows[i].indices.empty())
            meshChild(buildings, "District" + std::to_string(i + 1) + "Windows", windows[i].mesh(), kWindows,
                      false, Material::Glass)
                .setLayer(game::GPSSystem::kUnmappedLayer);
    const MeshPtr all = meshes::merge(solid);
    buildings.addComponent<engine::MeshCollider>().setMesh(all->positions(), all->indices());
}

void buildGround(GameObject& map, const CityLayout& layout) {
    float reach = 0.0f;
    for (Vec2 corner : layout.ringOutline(layout.road().pavementWidth + layout.boundary().wallThickness))
        reach = std::max({reach, std::abs(corner.x), std::abs(corner.y)});
    const float side = reach * 2.0f + 2.0f;
    // A mesh like the other statics: the physics never works out contacts between two of those.
    const MeshPtr quad = meshes::quad({side, side});
    GameObject& asphalt = meshChild(map, "Ground", quad, kAsphalt, false, Material::Asphalt);
    asphalt.setTag("Ground");
    asphalt.addComponent<engine::MeshCollider>().setMesh(quad->positions(), quad->indices());
    // Beyond the wall, so the city does not end at the sky.
    GameObject& grass = meshChild(map, "Grass", meshes::box({kGrassSize, 1.0f, kGrassSize}), kGrass, false);
    grass.transform().setLocalPosition({0.0f, -0.53f, 0.0f});
}

void buildOpenGround(GameObject& map, const CityLayout& layout) {
    const float kerb = layout.road().kerbHeight;
    std::vector<MeshPiece> squares, lot;
    Faces walks, lawns;
    for (const CityLayout::Block& block : layout.blocks()) {
        switch (block.kind) {
            case CityLayout::BlockKind::Buildings: {
                // A pavement along the kerb, grass inside it round the buildings.
                const std::vector<Vec2> lawn = inset(block.outline, kWalkWidth);
                addWalk(walks, block.outline, lawn, kerb);
                lawns.flat(lawn, kerb);
                break;
            }
            case CityLayout::BlockKind::Square:
                squares.push_back(piece(meshes::prism(block.outline, kFlatHeight)));
                break;
            case CityLayout::BlockKind::Parking:
                lot.push_back(piece(meshes::prism(block.outline, kFlatHeight)));
                break;
        }
    }
    addWalk(walks, layout.ringOutline(0.0f), layout.ringOutline(layout.road().pavementWidth), kerb);
    // Pavements and lawns are drawn apart and collide as one.
    const MeshPtr pavements = walks.mesh(), grass = lawns.mesh();
    GameObject& pavement = meshChild(map, "Pavements", pavements, kPavement);
    meshChild(map, "Lawns", grass, kGrass, false);
    const MeshPiece both[] = {piece(pavements), piece(grass)};
    collide(pavement, meshes::merge(both));
    meshChild(map, "Squares", meshes::merge(squares), kSquare, false);
    meshChild(map, "ParkingLot", meshes::merge(lot), kLot, false, Material::Asphalt);
}

}  // namespace

GameObject& buildCity(const CityLayout& layout) {
    GameObject& map = GameObject::create("Map");
    buildGround(map, layout);
    buildOpenGround(map, layout);
    DistrictFaces paint{Districts(layout.grid())};
    addStreetMarkings(paint, layout);
    addBayMarkings(paint, layout);
    for (std::size_t i = 0; i < paint.faces.size(); ++i)
        if (!paint.faces[i].indices.empty())
            meshChild(map, "District" + std::to_string(i + 1) + "Markings", paint.faces[i].mesh(), kPaint,
                      false);
    buildBuildings(map, layout);
    std::vector<MeshPiece> wall;
    const float pavement = layout.road().pavementWidth;
    addBand(wall, layout.ringOutline(pavement),
            layout.ringOutline(pavement + layout.boundary().wallThickness), layout.boundary().wallHeight);
    solidChild(map, "Wall", wall, kWall);
    return map;
}

}  // namespace scenes
