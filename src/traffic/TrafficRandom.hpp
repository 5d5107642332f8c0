#pragma once

#include <cstdint>
#include <random>

namespace game {

// The one generator behind every draw the traffic makes (lanes, colours, start points, branches). The
// game seeds it from the machine's entropy; a test seeds it so that a drive plays out the same each run.
std::mt19937& trafficRandom();
void seedTrafficRandom(std::uint32_t seed);

}  // namespace game
