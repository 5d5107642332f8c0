#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"

namespace game {

// Keeps the minimap's marker on the followed car: flat on the ground under it, pointing the way the car
// points. Only the minimap's cameras see the marker's layer. One per driving scene.
class GPSSystem : public engine::Component {
  public:
    static inline engine::Ref<GPSSystem> instance;

    // The layer of the markers, which the driver's cameras leave out.
    static constexpr int kMarkerLayer = 8;
    // The layer of what the map leaves out: detail that is not seen from above (building fronts' windows)
    // and would only cost the map's camera its triangles.
    static constexpr int kUnmappedLayer = 9;

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Transform> gpsLocation;
    // Copied onto a traffic car by addAi.
    engine::Ref<engine::GameObject> aiMarker;

    void awake() override;
    void lateUpdate() override;
    void references(engine::ReferenceVisitor& visit) override { visit(target, gpsLocation, aiMarker); }

    // The object to follow from now on (the player car); the marker stays where it is until then.
    void setTarget(engine::GameObject& followed);
    // Gives a traffic car a marker of its own, at its origin.
    void addAi(engine::GameObject& ai);
};

}  // namespace game
