#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scenes {

// How one car's body is drawn: its side silhouette, plan view and cross-section. Heights are metres
// above the ground under the car at its stock ride height; places along the car are shares of its
// length from the tail (0) to the nose (1).
struct BodyStyle {
    std::string id;
    float sill = 0.28f;        // the underside of the doors
    float noseHeight = 0.62f;  // top of the nose
    float cowlHeight = 0.9f;   // the bonnet's top at the windscreen's foot
    float deckHeight = 0.92f;  // the boot lid at the rear window's foot
    float tailHeight = 0.85f;  // top of the tail
    float roofHeight = 1.32f;
    float windscreenFoot = 0.66f;
    float roofFront = 0.52f;
    float roofRear = 0.3f;
    float rearGlassFoot = 0.18f;
    float noseWidth = 0.86f;  // the nose's width as a share of the body's
    float tailWidth = 0.92f;
    float roofWidth = 0.78f;
    float roundness = 3.2f;   // 2 an ellipse, higher squarer
    float widthScale = 1.0f;  // of the physics body's width
};

struct BodyStyleList {
    std::vector<BodyStyle> styles;
    std::vector<std::string> errors;
};

// Styles of a content text (an object with a "bodies" list); a bad entry is left out and logged.
BodyStyleList parseBodyStyles(std::string_view text, std::string_view source);

// The shipped style of a car ("content/cars_bodies"); a car without one gets the default, logged once.
const BodyStyle& bodyStyleOf(std::string_view carId);

}  // namespace scenes
