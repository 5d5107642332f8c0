#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Constants.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace game {

class CarProperties;
struct Suspension;

// The garage's air-suspension control: while a button is held that end of the shown car rises or
// sinks at a fixed speed on real time (it works in a paused garage too), with a sound while anything
// moves. The heights are stored with the suspension item and put on the wheels at once.
class AirSuspensionManager : public engine::Component {
  public:
    // The car the garage shows now; the control works on its active suspension when that has air.
    std::function<CarProperties*()> shownCarProperties;

    void FrontIncrease(bool value) { frontIncrease = value; }
    void FrontDecrease(bool value) { frontDecrease = value; }
    void RearIncrease(bool value) { rearIncrease = value; }
    void RearDecrease(bool value) { rearDecrease = value; }

    float getFrontDistance() const { return frontDistance; }
    float getRearDistance() const { return rearDistance; }

    void awake() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void references(engine::ReferenceVisitor& visit) override { visit(source); }

  private:
    // The shown car's active suspension, or null when it has none or it has no air.
    const Suspension* airSuspension() const;
    void load(const Suspension& suspension);
    bool moveHeights();
    void setSound(bool moving);
    void store(const Suspension& suspension);
    void apply() const;

    engine::Ref<engine::AudioSource> source;
    float frontDistance = Constants::SUSPENSION_HEIGHT::MAX;
    float rearDistance = Constants::SUSPENSION_HEIGHT::MAX;
    bool frontIncrease = false;
    bool frontDecrease = false;
    bool rearIncrease = false;
    bool rearDecrease = false;
    float sensitivity = 0.1f;
    // Whose heights are loaded (its id and car id): a different suspension is read afresh before it
    // is written, so one item's heights never land on another's keys.
    std::optional<std::pair<std::string, std::string>> loaded_;
    // What was last stored, so a still control does not write the save every frame.
    std::optional<std::pair<float, float>> stored_;
};

}  // namespace game
