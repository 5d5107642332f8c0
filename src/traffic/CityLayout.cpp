/*
 * Turns the layout text into a checked city and then answers questions about points on its ground.
 * The grid is read first because the road and parking checks need it, and a last step derives
 * blocks, buildings and bays from the fields. Blocks are stored column by column, and the point
 * queries find theirs by that index. Buildings draw from one seeded generator, so the order of
 * blocks and draws decides what the city looks like. A faulty field throws, which the reader turns
 * into an error line and no city.
 */
#include "traffic/CityLayout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"

namespace game {
namespace {

using content::Object;
using content::Value;
using engine::Vec2;

constexpr float kPi = 3.14159265358979f;
constexpr int kArcSteps = 8;
// Buildings shrink in these steps where a cut or rounded corner takes their lot's corner away.
constexpr float kShrinkStep = 2.0f;

// The same city from the same seed on every machine: a generator of our own, not the library's
// distributions, whose results may differ between standard libraries.
float nextUnit(std::uint32_t& state) {
    // The product wraps at 32 bits, as unsigned arithmetic defines. The top 24 bits fit a float
    // exactly, so the result runs from 0 to just below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

// Takes one draw per call. With min 2 and max 4, a draw of 0.5 gives 2 + int(0.5 * 3) = 3.
int nextWhole(std::uint32_t& state, int min, int max) {
    return std::min(max, min + static_cast<int>(nextUnit(state) * static_cast<float>(max - min + 1)));
}

// Heading 0 points to +z and 90 to +x, so headings grow clockwise seen from above.
Vec2 along(float headingDegrees) {
    const float radians = headingDegrees * kPi / 180.0f;
    return {std::sin(radians), std::cos(radians)};
}

std::pair<int, int> cell(const Value& value) {
    if (!value.json().is_array() || value.json().size() != 2)
        value.fail("must be a list of two whole numbers");
    return {value[0].whole(0, 1000), value[1].whole(0, 1000)};
}

engine::Color colour(const Value& value) {
    const bool ok = value.json().is_array() && value.json().size() == 3;
    if (!ok) value.fail("must be a list of three numbers from 0 to 1");
    return {value[0].number(0.0f, 1.0f), value[1].number(0.0f, 1.0f), value[2].number(0.0f, 1.0f), 1.0f};
}

CityLayout::Grid readGrid(const Object& grid) {
    CityLayout::Grid result;
    result.originX = grid["originX"].number();
    result.originZ = grid["originZ"].number();
    result.spacing = grid["spacing"].positive();
    result.linesX = grid["linesX"].whole(4, 64);
    result.linesZ = grid["linesZ"].whole(4, 64);
    // Neighbouring streets run opposite ways; only an even count lets the ring close.
    if (result.linesX % 2 != 0) grid.fail("linesX", "must be even, so the ring road runs one way round");
    if (result.linesZ % 2 != 0) grid.fail("linesZ", "must be even, so the ring road runs one way round");
    return result;
}

// With radii of 12 and 8 and a point spacing of 5, crossings must be more than 2 * 12 + 5 = 29
// apart. That margin also keeps each street's straight part longer than one point spacing, which
// the network's street paths rely on.
CityLayout::Road readRoad(const Object& road, const CityLayout::Grid& grid) {
    CityLayout::Road result;
    result.halfWidth = road["halfWidth"].positive();
    result.crossingRadius = road["crossingRadius"].positive();
    result.bendRadius = road["bendRadius"].positive();
    result.cornerCut = road["cornerCut"].notNegative();
    result.pavementWidth = road["pavementWidth"].positive();
    result.kerbHeight = road["kerbHeight"].positive();
    result.pointSpacing = road["pointSpacing"].positive();
    // makeBlock rounds corners with bendRadius - halfWidth, which has to stay positive. The
    // negated comparison also rejects a NaN.
    if (!(result.bendRadius > result.halfWidth)) road.fail("bendRadius", "must be above halfWidth");
    if (!(result.crossingRadius >= result.halfWidth))
        road.fail("crossingRadius", "must not be below halfWidth");
    // Every street keeps a straight stretch between the turns at its ends.
    if (!(grid.spacing > 2.0f * std::max(result.bendRadius, result.crossingRadius) + result.pointSpacing))
        road.fail("bendRadius", "leaves no straight stretch between crossings " +
                                    std::to_string(grid.spacing) + " m apart");
    return result;
}

CityLayout::Speeds readSpeeds(const Object& speeds) {
    // The braces fill Speeds by position, so this order must match the struct's fields.
    return {speeds["street"].positive(),   speeds["ring"].positive(), speeds["approach"].positive(),
            speeds["straight"].positive(), speeds["turn"].positive(), speeds["bend"].positive()};
}

CityLayout::BuildingStyle readBuildings(const Object& buildings) {
    CityLayout::BuildingStyle result;
    result.seed = static_cast<std::uint32_t>(buildings["seed"].atLeast(0));
    result.minLots = buildings["minLots"].whole(1, 8);
    result.maxLots = buildings["maxLots"].whole(result.minLots, 8);
    result.minHeight = buildings["minHeight"].positive();
    result.maxHeight = buildings["maxHeight"].number(result.minHeight, 1000.0f);
    result.gap = buildings["gap"].notNegative();
    const Value colours = buildings["colours"];
    // placeBuildings draws a colour index from 0 to size - 1, which needs at least one entry.
    const std::size_t count = colours.list(1, "colour");
    for (std::size_t i = 0; i < count; ++i)
        result.colours.push_back(colour(colours[i]));
    return result;
}

CityLayout::Parking readParking(const Object& parking, const CityLayout::Grid& grid) {
    CityLayout::Parking result;
    const auto [x, z] = cell(parking["block"]);
    if (x > grid.linesX - 2 || z > grid.linesZ - 2) parking.fail("block", "lies outside the street grid");
    result.blockX = x;
    result.blockZ = z;
    result.rows = parking["rows"].whole(2, 20);
    if (result.rows % 2 != 0) parking.fail("rows", "must be even: rows stand back to back");
    result.baysPerRow = parking["baysPerRow"].whole(1, 100);
    result.bayWidth = parking["bayWidth"].positive();
    result.bayDepth = parking["bayDepth"].positive();
    result.aisle = parking["aisle"].positive();
    const Value free = parking["parkBoxBays"];
    // Bays are numbered row by row, as layOutParking counts them: in 4 rows of 10, number 23 is
    // the fourth bay of the third row.
    const std::size_t count = free.list(1, "bay");
    for (std::size_t i = 0; i < count; ++i)
        result.parkBoxBays.push_back(free[i].whole(0, result.rows * result.baysPerRow - 1));
    return result;
}

}  // namespace

// Takes the smallest signed distance to the lines through the edges; in a convex outline one
// negative distance already puts the point outside. In a square, a point 3 from the nearest side
// gives 3, and one 2 beyond a side gives -2. Beyond a corner the value is the distance to the
// farther line, not to the corner. An empty outline gives the largest float.
float insideDistance(const std::vector<Vec2>& outline, Vec2 point) {
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i];
        const Vec2 edge = outline[(i + 1) % outline.size()] - a;
        const float length = edge.magnitude();
        // A corner cut of 0 puts two equal points into a block's outline, and the edge between
        // them would divide by zero.
        if (length <= 0.0f) continue;
        // Clockwise from above: the inside is on the right of every edge.
        const Vec2 toPoint = point - a;
        nearest = std::min(nearest, (toPoint.x * edge.y - toPoint.y * edge.x) / length);
    }
    return nearest;
}

std::optional<CityLayout> CityLayout::read(std::string_view text, std::string_view source,
                                           std::vector<std::string>& errors) {
    const auto fail = [&](const std::string& why) {
        errors.push_back(std::string(source) + ": " + why);
        engine::log::error(errors.back());
        return std::nullopt;
    };
    const content::Document document = content::parse(text);
    if (!document) return fail(document.problem);
    try {
        const Object root(document.json, "");
        CityLayout layout;
        layout.grid_ = readGrid(root["grid"].object());
        layout.road_ = readRoad(root["road"].object(), layout.grid_);
        layout.speeds_ = readSpeeds(root["speeds"].object());
        layout.buildingStyle_ = readBuildings(root["buildings"].object());
        const Value squares = root["squares"];
        for (std::size_t i = 0, count = squares.list(0, "square"); i < count; ++i)
            layout.squares_.push_back(cell(squares[i]));
        layout.parking_ = readParking(root["parking"].object(), layout.grid_);
        const Object boundary = root["boundary"].object();
        layout.boundary_ = {boundary["wallHeight"].positive(), boundary["wallThickness"].positive()};
        const Object start = root["start"].object();
        layout.start_ = {start["position"].vector(), start["heading"].number(-360.0f, 360.0f)};
        // Checked only now because the parking block has to be known. A square listed twice does
        // no harm, since expand only asks whether the block is in the list.
        for (const auto& [x, z] : layout.squares_)
            if (x > layout.grid_.linesX - 2 || z > layout.grid_.linesZ - 2)
                squares.fail("holds a block outside the street grid");
            else if (x == layout.parking_.blockX && z == layout.parking_.blockZ)
                squares.fail("holds the parking lot's block");
        layout.expand();
        return layout;
    } catch (const content::FieldError& error) {
        return fail(error.what());
    }
}

std::optional<CityLayout> CityLayout::load(std::vector<std::string>& errors) {
    const std::optional<std::string> text = content::loadText(kResource, errors);
    if (!text) return std::nullopt;
    return read(*text, kResource, errors);
}

bool CityLayout::isRingCorner(int i, int j) const {
    return (i == 0 || i == grid_.linesX - 1) && (j == 0 || j == grid_.linesZ - 1);
}

bool CityLayout::isRing(int i, int j) const {
    return i == 0 || i == grid_.linesX - 1 || j == 0 || j == grid_.linesZ - 1;
}

// Streets and the network's crossing paths both take their distance from here, so their end points
// meet.
float CityLayout::turnRadius(int i, int j) const {
    return isRingCorner(i, j) ? road_.bendRadius : road_.crossingRadius;
}

// A street's place in the result matters: the network builder uses it as the path's id. A grid of
// 4 by 4 lines gives 4 * 3 + 4 * 3 = 24 streets.
std::vector<CityLayout::Street> CityLayout::streets() const {
    std::vector<Street> streets;
    const auto add = [&](int ai, int aj, int bi, int bj, int way, bool ring) {
        if (way < 0) {
            std::swap(ai, bi);
            std::swap(aj, bj);
        }
        Street street{ai, aj, bi, bj, {}, {}, {}, ring};
        const Vec2 from = node(ai, aj);
        const Vec2 to = node(bi, bj);
        street.direction = (to - from) / (to - from).magnitude();
        street.first = from + street.direction * turnRadius(ai, aj);
        street.last = to - street.direction * turnRadius(bi, bj);
        streets.push_back(street);
    };
    for (int i = 0; i < grid_.linesX; ++i)
        for (int j = 0; j + 1 < grid_.linesZ; ++j)
            add(i, j, i, j + 1, directionOfLineX(i), i == 0 || i == grid_.linesX - 1);
    for (int j = 0; j < grid_.linesZ; ++j)
        for (int i = 0; i + 1 < grid_.linesX; ++i)
            add(i, j, i + 1, j, directionOfLineZ(j), j == 0 || j == grid_.linesZ - 1);
    return streets;
}

void CityLayout::expand() {
    // One generator state runs through the whole city. Squares and the lot draw nothing, so
    // turning a building block into a square shifts the draws of the building blocks after it.
    std::uint32_t random = buildingStyle_.seed;
    // With x outside and z inside, block (x, z) lands at index x * (linesZ - 1) + z, which blockAt
    // counts on.
    for (int x = 0; x < grid_.linesX - 1; ++x)
        for (int z = 0; z < grid_.linesZ - 1; ++z) {
            BlockKind kind = BlockKind::Buildings;
            if (std::find(squares_.begin(), squares_.end(), std::pair{x, z}) != squares_.end())
                kind = BlockKind::Square;
            if (x == parking_.blockX && z == parking_.blockZ) kind = BlockKind::Parking;
            blocks_.push_back(makeBlock(x, z, kind));
            if (kind == BlockKind::Buildings) placeBuildings(blocks_.back(), random);
        }
    layOutParking();
}

// Walks the corners clockwise, as insideDistance requires. A cut corner gives two points and one
// on the ring's bend nine; the block's sides are the edges from one corner's last point to the
// next one's first.
CityLayout::Block CityLayout::makeBlock(int x, int z, BlockKind kind) const {
    Block block{x, z, kind, {}};
    const float w = road_.halfWidth;
    // Clockwise from above, from the south-west corner: each corner with the way the outline arrives
    // and leaves, and the crossing (grid node) it faces.
    struct Corner {
        Vec2 at;
        Vec2 in;
        Vec2 out;
        int i;
        int j;
    };
    const Corner corners[] = {
        {{lineX(x) + w, lineZ(z) + w}, {-1, 0}, {0, 1}, x, z},
        {{lineX(x) + w, lineZ(z + 1) - w}, {0, 1}, {1, 0}, x, z + 1},
        {{lineX(x + 1) - w, lineZ(z + 1) - w}, {1, 0}, {0, -1}, x + 1, z + 1},
        {{lineX(x + 1) - w, lineZ(z) + w}, {0, -1}, {-1, 0}, x + 1, z},
    };
    for (const Corner& corner : corners) {
        if (!isRingCorner(corner.i, corner.j)) {
            // Steps back along the arrival, then on along the departure. For a south-west corner
            // at (5, 5) and a cut of 3, the points are (8, 5) and (5, 8).
            block.outline.push_back(corner.at - corner.in * road_.cornerCut);
            block.outline.push_back(corner.at + corner.out * road_.cornerCut);
            continue;
        }
        // Follows the ring road's bend, one lane's half width inside it.
        const float radius = road_.bendRadius - w;
        // With bendRadius 20 and halfWidth 5, the south-west centre lies 20 in from both street
        // lines, which is also the centre of the traffic's bend. Measured from the crossing, the
        // arc runs from (20, 5) to (5, 20).
        const Vec2 centre = corner.at - corner.in * radius + corner.out * radius;
        for (int step = 0; step <= kArcSteps; ++step) {
            const float t = static_cast<float>(step) / kArcSteps * kPi * 0.5f;
            block.outline.push_back(centre - corner.out * (radius * std::cos(t)) +
                                    corner.in * (radius * std::sin(t)));
        }
    }
    return block;
}

void CityLayout::placeBuildings(const Block& block, std::uint32_t& random) {
    const BuildingStyle& style = buildingStyle_;
    const float inset = road_.halfWidth + road_.pavementWidth;
    const Vec2 low{lineX(block.x) + inset, lineZ(block.z) + inset};
    const Vec2 high{lineX(block.x + 1) - inset, lineZ(block.z + 1) - inset};
    const int lotsX = nextWhole(random, style.minLots, style.maxLots);
    const int lotsZ = nextWhole(random, style.minLots, style.maxLots);
    // Lots have one gap fewer than their number: 50 m with 3 lots and gaps of 4 leaves (50 - 8) /
    // 3 = 14 m each.
    const Vec2 lot{(high.x - low.x - style.gap * static_cast<float>(lotsX - 1)) / static_cast<float>(lotsX),
                   (high.y - low.y - style.gap * static_cast<float>(lotsZ - 1)) / static_cast<float>(lotsZ)};
    for (int a = 0; a < lotsX; ++a)
        for (int b = 0; b < lotsZ; ++b) {
            Building building;
            building.centre = low + Vec2{(lot.x + style.gap) * static_cast<float>(a) + lot.x * 0.5f,
                                         (lot.y + style.gap) * static_cast<float>(b) + lot.y * 0.5f};
            // Height and colour are drawn before the fit is known, so a lot left empty uses as
            // many draws as a built one. With heights from 6 to 46, a draw of 0.5 gives 6 + 40 *
            // 0.25 = 16.
            const float u = nextUnit(random);
            // Mostly low houses, now and then a tower.
            building.height = style.minHeight + (style.maxHeight - style.minHeight) * u * u;
            building.colour = nextWhole(random, 0, static_cast<int>(style.colours.size()) - 1);
            // The outline is convex, so the four corners speak for the whole footprint. Each must
            // lie at least half a pavement's width inside the kerb.
            const auto fits = [&](Vec2 size) {
                for (float sx : {-0.5f, 0.5f})
                    for (float sz : {-0.5f, 0.5f})
                        if (insideDistance(block.outline, building.centre + Vec2{sx * size.x, sz * size.y}) <
                            road_.pavementWidth * 0.5f)
                            return false;
                return true;
            };
            // Shrinks about the centre, so each wall moves in by half a step. A lot of 14 by 14 is
            // tried at 14, 12, 10 and 8; 6 is under half, so the lot stays empty. A lot size of
            // zero or less gets no building either.
            for (Vec2 size = lot; size.x > lot.x * 0.5f && size.y > lot.y * 0.5f;
                 size -= Vec2{kShrinkStep, kShrinkStep}) {
                if (!fits(size)) continue;
                building.size = size;
                buildings_.push_back(building);
                break;
            }
        }
}

// Rows come in pairs that touch, with an aisle before, between and after the pairs, all centred on
// the block. Four rows of bays 5 deep with aisles of 6 take 2 * 2 * 5 + 3 * 6 = 38.
void CityLayout::layOutParking() {
    const Parking& lot = parking_;
    const Vec2 centre{(lineX(lot.blockX) + lineX(lot.blockX + 1)) * 0.5f,
                      (lineZ(lot.blockZ) + lineZ(lot.blockZ + 1)) * 0.5f};
    const int pairs = lot.rows / 2;
    const float depth =
        static_cast<float>(pairs) * 2.0f * lot.bayDepth + static_cast<float>(pairs + 1) * lot.aisle;
    const float firstZ = centre.y - depth * 0.5f + lot.aisle;
    for (int row = 0; row < lot.rows; ++row) {
        const int pair = row / 2;
        const bool back = row % 2 == 1;
        // Row centres lie half a bay and one and a half bays into their pair. In the example above
        // the rows stand at -10.5, -5.5, 5.5 and 10.5 from the centre.
        const float z = firstZ + static_cast<float>(pair) * (2.0f * lot.bayDepth + lot.aisle) +
                        lot.bayDepth * (back ? 1.5f : 0.5f);
        for (int k = 0; k < lot.baysPerRow; ++k) {
            Bay bay;
            bay.centre = {centre.x + (static_cast<float>(k) - static_cast<float>(lot.baysPerRow - 1) * 0.5f) *
                                         lot.bayWidth,
                          z};
            // Nose towards the pair's middle line, the back to its aisle.
            bay.heading = back ? 180.0f : 0.0f;
            // The numbering readParking checks parkBoxBays against. A number listed twice changes
            // nothing.
            const int index = row * lot.baysPerRow + k;
            bay.freeForParkBox =
                std::find(lot.parkBoxBays.begin(), lot.parkBoxBays.end(), index) != lot.parkBoxBays.end();
            bays_.push_back(bay);
        }
    }
}

// Takes the bays parkBoxes leaves out, so each bay is in exactly one of the two lists.
std::vector<CityLayout::Pose> CityLayout::aiParkPoints() const {
    std::vector<Pose> points;
    for (const Bay& bay : bays_)
        if (!bay.freeForParkBox) points.push_back({{bay.centre.x, 0.0f, bay.centre.y}, bay.heading + 90.0f});
    return points;
}

std::vector<CityLayout::Pose> CityLayout::parkBoxes() const {
    std::vector<Pose> boxes;
    for (const Bay& bay : bays_)
        if (bay.freeForParkBox) boxes.push_back({{bay.centre.x, 0.0f, bay.centre.y}, bay.heading});
    return boxes;
}

engine::Vec3 CityLayout::gpsPivot() const {
    return {(lineX(parking_.blockX) + lineX(parking_.blockX + 1)) * 0.5f, 0.0f,
            (lineZ(parking_.blockZ) + lineZ(parking_.blockZ + 1)) * 0.5f};
}

// Only the corners yield points, 9 each; the straight sides are the edges between arcs, and the
// last point joins the first. With bendRadius 20 and halfWidth 5, the west side lies 20 - 25 = -5
// from the ring's line at offset 0.
std::vector<Vec2> CityLayout::ringOutline(float offset) const {
    const float inner = road_.bendRadius;
    const float radius = inner + road_.halfWidth + offset;
    const float west = lineX(0) + inner;
    const float east = lineX(grid_.linesX - 1) - inner;
    const float south = lineZ(0) + inner;
    const float north = lineZ(grid_.linesZ - 1) - inner;
    // Corner centres clockwise from the north-west, each arc turning a quarter from where the last left.
    const Vec2 centres[] = {{west, north}, {east, north}, {east, south}, {west, south}};
    std::vector<Vec2> outline;
    for (int corner = 0; corner < 4; ++corner)
        for (int step = 0; step <= kArcSteps; ++step) {
            const float heading = 270.0f + 90.0f * static_cast<float>(corner) +
                                  90.0f * static_cast<float>(step) / static_cast<float>(kArcSteps);
            outline.push_back(centres[corner] + along(heading) * radius);
        }
    return outline;
}

// The ring's outer edge is the rectangle of bend centres grown by a radius. Clamping finds the
// rectangle's nearest point, so the distance is measured straight out along the sides and from the
// bend's centre at corners. readRoad's spacing check keeps the clamp bounds in order.
bool CityLayout::insideRing(Vec2 point) const {
    const float inner = road_.bendRadius;
    const float nearX = std::clamp(point.x, lineX(0) + inner, lineX(grid_.linesX - 1) - inner);
    const float nearZ = std::clamp(point.y, lineZ(0) + inner, lineZ(grid_.linesZ - 1) - inner);
    return (point - Vec2{nearX, nearZ}).magnitude() <= inner + road_.halfWidth;
}

// A cell reaches to the centre lines of the streets around it, so its points may still lie on a
// street, and callers test the outline. The pointer goes into blocks_ and lives no longer than the
// layout.
const CityLayout::Block* CityLayout::blockAt(Vec2 point) const {
    // A plain cast rounds towards zero and would put points just below the origin into block 0;
    // floor gives -1.
    const int x = static_cast<int>(std::floor((point.x - grid_.originX) / grid_.spacing));
    const int z = static_cast<int>(std::floor((point.y - grid_.originZ) / grid_.spacing));
    if (x < 0 || z < 0 || x > grid_.linesX - 2 || z > grid_.linesZ - 2) return nullptr;
    return &blocks_[static_cast<std::size_t>(x * (grid_.linesZ - 1) + z)];
}

// Inside the ring but in no block means the outer half of the ring road. A point exactly on a
// block's kerb is not street, as its distance is 0.
bool CityLayout::onStreet(Vec2 point) const {
    if (!insideRing(point)) return false;
    const Block* block = blockAt(point);
    return !block || insideDistance(block->outline, point) < 0.0f;
}

// Counts the kerb line itself, unlike onStreet. The pavement of a building block belongs to
// neither.
bool CityLayout::onOpenGround(Vec2 point) const {
    const Block* block = blockAt(point);
    return block && block->kind != BlockKind::Buildings && insideDistance(block->outline, point) >= 0.0f;
}

}  // namespace game
