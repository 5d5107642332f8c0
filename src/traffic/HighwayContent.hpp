#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"

namespace game {

// The endless highway as the content file describes it: equal road parts along +z, starting at
// `origin`, lanes, shoulders, the verge and what stands on it. The defaults are the shipped road.
struct HighwayContent {
    // Fewer parts than this leave no room for the far range where traffic is put back.
    static constexpr int kMinParts = 8;

    // Where the rear end of the road's centre line starts; the city lies around the world origin.
    engine::Vec3 origin{4000.0f, 0.0f, 0.0f};
    int parts = 12;
    float partLength = 100.0f;
    // Lane width; the road has four lanes, two each side of the centre line.
    float stripWidth = 3.5f;
    // Paved strip between the outer lane and the guard rail.
    float shoulderWidth = 2.5f;
    float railHeight = 0.8f;
    // Grass beyond the rails, up to a bank that keeps cars from leaving the world.
    float vergeWidth = 60.0f;
    // Trees per part and side.
    int treesPerPart = 6;
    // Light poles per part on each side.
    int polesPerPart = 2;

    // Half the width of the paved road, centre line to rail.
    float halfRoadWidth() const { return stripWidth * 2.0f + shoulderWidth; }
};

struct HighwayContentRead {
    HighwayContent highway;
    // One line for a refused file, naming the source and the field; the defaults are used then.
    std::vector<std::string> errors;
};

// The highway of a content text (an object with a "highway" object).
HighwayContentRead parseHighwayContent(std::string_view text, std::string_view source);
// The shipped highway, "content/highway".
HighwayContentRead loadHighwayContent(std::string_view path = "content/highway");

}  // namespace game
