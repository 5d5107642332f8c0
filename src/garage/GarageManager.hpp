#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "garage/Car.hpp"
#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace game {

class CarProperties;

// The garage's showroom: pages through the cars on offer, buys them, chooses the one to drive, shows a
// car without the interface and shares a picture of it, and opens the modification view. Works the
// garage part of the menu HUD; its views are screens of the menu's screen stack.
class GarageManager : public engine::Component {
  public:
    static inline engine::Ref<GarageManager> instance;

    // Height a car waits at above the floor while another one is shown.
    static constexpr float kParkedHeight = 50.0f;
    // Where the stat bars sit in the showroom and in the modification view.
    static constexpr float kShowroomFeaturesY = 165.0f;
    static constexpr float kModificationFeaturesY = 75.0f;
    static constexpr const char* kShareFileName = "screen_shot_cache.png";

    std::vector<Car> carList;
    // The scene name of the interface's root, which is not drawn while a screenshot is taken.
    std::string interfaceRootName = "MenuCanvas";

    void awake() override;
    void start() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override;

    // With no id, the car the player drives. Null when no car has the id.
    const Car* getCarWithId(std::optional<std::string_view> id = std::nullopt) const;
    // The car shown now; null until the first change.
    const Car* activeCar() const;
    CarProperties* activeCarProperties() const;

    void ChangeCar(const Car& car);
    // Writes the shown car's buttons and stat bars again without moving it: after the language
    // changed, or when the bars wake with the garage view.
    void refreshView();
    void NextCar();
    void PreviousCar();
    void UseCar();
    void BuyCar(const Car& car);
    void ModificationCar();
    void SeeCar();
    void Share();
    void BackButtonBaseEvent();

  private:
    std::optional<std::size_t> indexOf(const Car* car) const;
    void showButtons(const Car& car);
    void park(const Car& car, bool shown) const;
    void closeModification();
    engine::Routine shareScreen();

    std::optional<std::size_t> active_;
};

}  // namespace game
