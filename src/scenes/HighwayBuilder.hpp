#pragma once

#include "traffic/HighwayContent.hpp"
#include "traffic/HighwayMap.hpp"

namespace scenes {

// The endless highway of the content: the group "Highway" at the content's origin holding its equal
// parts "HighwayPart1".. along +z, each with its asphalt, markings, guard rails, verge, bank and
// scenery (merged into one mesh per material) and one static collider; and the map that keeps it
// going. The centre line is marked for a one-way road until showHighwayDirections says otherwise.
game::HighwayMap buildHighway(const game::HighwayContent& content);

// Marks the centre line as a two-way road's double line or as one more one-way lane line.
void showHighwayDirections(const game::HighwayMap& map, bool twoWay);

}  // namespace scenes
