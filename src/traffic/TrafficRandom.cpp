/*
 * Holds one generator local to a function, created on first use and restarted by seeding.
 */
#include "traffic/TrafficRandom.hpp"

namespace game {

std::mt19937& trafficRandom() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void seedTrafficRandom(std::uint32_t seed) {
    trafficRandom().seed(seed);
}

}  // namespace game
