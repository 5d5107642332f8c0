#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "garage/UpgradeItems.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// A car's upgrade lists, the item of each category applied now, and the fitted item of each category
// kept in the save (under carId + category word, plain). Select applies an item (trying it on); Use
// applies it and stores it as fitted. The lists must be filled before the component wakes.
class CarProperties : public engine::Component {
  public:
    using Id = std::optional<std::string_view>;  // nullopt: the fitted item

    std::string carId = defaultRecordId();
    // The body's renderers, all of which take the paint colour.
    std::vector<engine::Ref<engine::MeshRenderer>> bodyMesh;
    std::vector<Paint> paintList;
    std::vector<Spoiler> spoilerList;
    std::vector<Roof> roofList;
    std::vector<Rim> rimList;
    std::vector<Engine> engineList;
    std::vector<Brake> brakeList;
    std::vector<Handling> handlingList;
    std::vector<Suspension> suspensionList;

    void awake() override;
    void start() override;
    void references(engine::ReferenceVisitor& visit) override;

    // With an id: the first item with exactly that id, or null. Without: the fitted item, falling back
    // to the list's first item when the stored id names none (null for an empty list).
    const Paint* GetPaint(Id id = std::nullopt) const;
    const Spoiler* GetSpoiler(Id id = std::nullopt) const;
    const Roof* GetRoof(Id id = std::nullopt) const;
    const Rim* GetRim(Id id = std::nullopt) const;
    const Engine* GetEngine(Id id = std::nullopt) const;
    const Handling* GetHandling(Id id = std::nullopt) const;
    const Brake* GetBrake(Id id = std::nullopt) const;
    const Suspension* GetSuspension(Id id = std::nullopt) const;

    // Applies an item of this car's list and makes it the active one; nothing is stored.
    void SelectPaint(const Paint* paint);
    void SelectSpoiler(const Spoiler* spoiler);
    void SelectRoof(const Roof* roof);
    void SelectRim(const Rim* rim);
    void SelectEngine(const Engine* engine);
    void SelectHandling(const Handling* handling);
    void SelectBrake(const Brake* brake);
    void SelectSuspension(const Suspension* suspension);

    // Selects the item unless it is already active, then stores it as fitted. No ownership check.
    void UsePaint(const Paint* paint);
    void UseSpoiler(const Spoiler* spoiler);
    void UseRoof(const Roof* roof);
    void UseRim(const Rim* rim);
    void UseEngine(const Engine* engine);
    void UseHandling(const Handling* handling);
    void UseBrake(const Brake* brake);
    void UseSuspension(const Suspension* suspension);

    const Paint* activePaint() const;
    const Spoiler* activeSpoiler() const;
    const Roof* activeRoof() const;
    const Rim* activeRim() const;
    const Engine* activeEngine() const;
    const Handling* activeHandling() const;
    const Brake* activeBrake() const;
    const Suspension* activeSuspension() const;

    // Applies the fitted item of every category.
    void SelectDefaultProperty();
    bool containsID(std::string_view id) const;
    // Buy of the item with this id; ProductNotFound when no list holds it.
    PurchaseResult buyCarProperty(std::string_view id) const;
    // Writes the first item of each list under every fitted-item key that is missing. Runs on waking;
    // safe to run again.
    void storeMissingFittedItems() const;

    // Performance figures, computed on every read; 0 (with a log line) when the item is missing.
    float maxSpeed() const;
    float maxSpeedLast() const;
    float handling() const;
    float handlingLast() const;
    float brakeForce() const;
    float brakeForceLast() const;
    float acceleration() const;
    float accelerationLast() const;

    game::CarMovement* getCarMovement() const { return carMovement.get(); }

  private:
    template <class T, class Self>
    static auto& listOf(Self& self);
    template <class T>
    const T* get(Id id) const;
    template <class T>
    const T* active() const;
    template <class T>
    void select(const T* item);
    template <class T>
    void use(const T* item);
    template <class Visit>
    void eachList(Visit visit) const;

    void apply(const Paint& paint);
    void apply(const Spoiler& spoiler);
    void apply(const Roof& roof);
    void apply(const Rim& rim);
    void apply(const Engine& engine);
    void apply(const Handling& handling);
    void apply(const Brake& brake);
    void apply(const Suspension& suspension);
    void placeRimCopies(const Rim& rim);
    void scaleWheelModels(float radius);
    void fillHooks();

    engine::Ref<game::CarMovement> carMovement;
    // Index into the category's list, in the order of the category words.
    std::array<std::optional<std::size_t>, 8> activeIndex_;
    // Copies of the rim on the front-right, rear-left and rear-right wheels.
    std::array<engine::Ref<engine::GameObject>, 3> rimCopies_;
    // The wheels' radius as built, which the wheel models are drawn for.
    std::array<float, 4> builtRadius_{};
};

}  // namespace game
