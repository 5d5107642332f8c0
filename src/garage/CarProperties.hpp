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
#define REDLINE_LIST_MEMBER(Type, word, ...) std::vector<Type> word##List;
    REDLINE_UPGRADE_CATEGORIES(REDLINE_LIST_MEMBER)
#undef REDLINE_LIST_MEMBER

    void awake() override;
    void start() override;
    void references(engine::ReferenceVisitor& visit) override;

    // The list of a category, by its item struct.
    template <class T>
    std::vector<T>& list();
    template <class T>
    const std::vector<T>& list() const;
    // With an id: the first item with exactly that id, or null. Without: the fitted item, falling back
    // to the list's first item when the stored id names none (null for an empty list).
    template <class T>
    const T* get(Id id = std::nullopt) const;
    // Applies an item of this car's list and makes it the active one; nothing is stored.
    template <class T>
    void select(const T* item);
    // Selects the item unless it is already active, then stores it as fitted. No ownership check.
    template <class T>
    void use(const T* item);
    template <class T>
    const T* active() const;

    // The same by name for each category: GetPaint, SelectPaint, UsePaint, activePaint and so on.
#define REDLINE_NAMED_OPERATIONS(Type, ...)             \
    const Type* Get##Type(Id id = std::nullopt) const { \
        return get<Type>(id);                           \
    }                                                   \
    void Select##Type(const Type* item) {               \
        select(item);                                   \
    }                                                   \
    void Use##Type(const Type* item) {                  \
        use(item);                                      \
    }                                                   \
    const Type* active##Type() const {                  \
        return active<Type>();                          \
    }
    REDLINE_UPGRADE_CATEGORIES(REDLINE_NAMED_OPERATIONS)
#undef REDLINE_NAMED_OPERATIONS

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

    game::CarMovement* getCarMovement() const {
        return carMovement.get();
    }

  private:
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
    std::array<std::optional<std::size_t>, kCategoryCount> activeIndex_;
    // Copies of the rim on the front-right, rear-left and rear-right wheels.
    std::array<engine::Ref<engine::GameObject>, 3> rimCopies_;
    // The wheels' radius as built, which the wheel models are drawn for.
    std::array<float, 4> builtRadius_{};
};

#define REDLINE_LIST_OF(Type, word, ...)                                \
    template <>                                                         \
    inline std::vector<Type>& CarProperties::list<Type>() {             \
        return word##List;                                              \
    }                                                                   \
    template <>                                                         \
    inline const std::vector<Type>& CarProperties::list<Type>() const { \
        return word##List;                                              \
    }
REDLINE_UPGRADE_CATEGORIES(REDLINE_LIST_OF)
#undef REDLINE_LIST_OF

}  // namespace game
