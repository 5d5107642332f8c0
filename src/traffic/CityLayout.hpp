#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"

namespace game {

// The city as the layout file "content/city" describes it: a grid of two-lane one-way streets whose
// outermost lines form a ring road with rounded corners, blocks of buildings between them, some blocks
// left open as squares and one laid out as a parking lot, a pavement and a wall around it all. The
// scene builds its geometry from this, and the network generator its paths, so the two always agree.
// Positions on the ground are (x, z); y is up and the roads lie at 0.
class CityLayout {
  public:
    static constexpr const char* kResource = "content/city";

    struct Grid {
        float originX = 0.0f;
        float originZ = 0.0f;
        float spacing = 0.0f;
        int linesX = 0;  // streets running along z, at x = originX + i * spacing
        int linesZ = 0;  // streets running along x
    };
    struct Road {
        float halfWidth = 0.0f;       // kerb to kerb / 2; two lanes of stripWidth and a gutter
        float crossingRadius = 0.0f;  // streets' paths stop this far from a crossing; turns have this radius
        float bendRadius = 0.0f;      // the ring road's corners
        float cornerCut = 0.0f;       // blocks' corners are cut back this far at crossings
        float pavementWidth = 0.0f;
        float kerbHeight = 0.0f;
        float pointSpacing = 0.0f;  // at most this far between two points of a street's path
    };
    struct Speeds {
        float street = 0.0f;
        float ring = 0.0f;
        float approach = 0.0f;  // the last stretch before a crossing
        float straight = 0.0f;  // across a crossing
        float turn = 0.0f;
        float bend = 0.0f;
    };
    struct BuildingStyle {
        std::uint32_t seed = 0;
        int minLots = 1;  // per block side
        int maxLots = 1;
        float minHeight = 0.0f;
        float maxHeight = 0.0f;
        float gap = 0.0f;  // between two buildings of a block
        std::vector<engine::Color> colours;
    };
    struct Parking {
        int blockX = 0;
        int blockZ = 0;
        int rows = 0;
        int baysPerRow = 0;
        float bayWidth = 0.0f;
        float bayDepth = 0.0f;
        float aisle = 0.0f;
        std::vector<int> parkBoxBays;  // bays kept free for the park task's box
    };
    struct Boundary {
        float wallHeight = 0.0f;
        float wallThickness = 0.0f;
    };
    struct Pose {
        engine::Vec3 position;
        float heading = 0.0f;
    };

    enum class BlockKind { Buildings, Square, Parking };
    struct Block {
        int x = 0;
        int z = 0;
        BlockKind kind = BlockKind::Buildings;
        // Convex, clockwise seen from above; the kerb's line.
        std::vector<engine::Vec2> outline;
    };
    struct Building {
        engine::Vec2 centre;
        engine::Vec2 size;
        float height = 0.0f;
        int colour = 0;
    };
    // A street between two crossings, the way it runs.
    struct Street {
        int fromI = 0, fromJ = 0, toI = 0, toJ = 0;
        engine::Vec2 direction;
        engine::Vec2 first;  // where its lanes start and end, clear of the crossings
        engine::Vec2 last;
        bool ring = false;
    };
    struct Bay {
        engine::Vec2 centre;
        float heading = 0.0f;  // the way a car parked in it faces
        bool freeForParkBox = false;
    };

    // Reads the layout; none, with log lines naming the file and field (added to errors), when it is
    // missing or broken.
    static std::optional<CityLayout> read(std::string_view text, std::string_view source,
                                          std::vector<std::string>& errors);
    static std::optional<CityLayout> load(std::vector<std::string>& errors);

    const Grid& grid() const { return grid_; }
    const Road& road() const { return road_; }
    const Speeds& speeds() const { return speeds_; }
    const BuildingStyle& buildingStyle() const { return buildingStyle_; }
    const Parking& parking() const { return parking_; }
    const Boundary& boundary() const { return boundary_; }
    const Pose& start() const { return start_; }

    float lineX(int i) const { return grid_.originX + static_cast<float>(i) * grid_.spacing; }
    float lineZ(int j) const { return grid_.originZ + static_cast<float>(j) * grid_.spacing; }
    bool isRingCorner(int i, int j) const;
    bool isRing(int i, int j) const;
    // +1: the street runs towards +z (lines along z) or +x (lines along x); -1 the other way. Neighbours
    // alternate, and the ring runs clockwise seen from above.
    int directionOfLineX(int i) const { return i % 2 == 0 ? 1 : -1; }
    int directionOfLineZ(int j) const { return j % 2 == 0 ? -1 : 1; }

    engine::Vec2 node(int i, int j) const { return {lineX(i), lineZ(j)}; }
    // How far from a crossing its streets' lanes start: the turns' radius, the bend's at the ring's corners.
    float turnRadius(int i, int j) const;
    // The streets along z first, then those along x, each line from its low end.
    std::vector<Street> streets() const;

    const std::vector<Block>& blocks() const { return blocks_; }
    const std::vector<Building>& buildings() const { return buildings_; }
    const std::vector<Bay>& bays() const { return bays_; }
    // Where the park task puts parked traffic cars: a bay's centre, turned a quarter from its heading
    // (the task turns each car a further quarter either way, into the bay).
    std::vector<Pose> aiParkPoints() const;
    // Bays left free of parked cars, for the park task's box.
    std::vector<Pose> parkBoxes() const;
    // The middle of the parking lot.
    engine::Vec3 gpsPivot() const;

    // The ring road's outer kerb (offset 0) and lines parallel to it further out, clockwise from above.
    std::vector<engine::Vec2> ringOutline(float offset) const;
    // On the carriageway of a street or a crossing (not a square, the lot or a pavement).
    bool onStreet(engine::Vec2 point) const;
    // On the squares or in the lot.
    bool onOpenGround(engine::Vec2 point) const;

  private:
    void expand();
    Block makeBlock(int x, int z, BlockKind kind) const;
    void placeBuildings(const Block& block, std::uint32_t& random);
    void layOutParking();
    const Block* blockAt(engine::Vec2 point) const;
    bool insideRing(engine::Vec2 point) const;

    Grid grid_;
    Road road_;
    Speeds speeds_;
    BuildingStyle buildingStyle_;
    std::vector<std::pair<int, int>> squares_;
    Parking parking_;
    Boundary boundary_;
    Pose start_;

    std::vector<Block> blocks_;
    std::vector<Building> buildings_;
    std::vector<Bay> bays_;
};

// How far inside a convex clockwise outline a point lies (negative outside).
float insideDistance(const std::vector<engine::Vec2>& outline, engine::Vec2 point);

}  // namespace game
