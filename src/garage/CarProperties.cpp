/*
 * Applies upgrade items to a car and keeps track of which are active and which are fitted. awake
 * finds the CarMovement, fills gaps in the save, notes the wheels' built radii and installs the
 * hooks; start then applies the fitted items. Every change goes through select, which runs the
 * apply overload for the item's type and then records its index in activeIndex_. The current
 * figures are computed from those active items, and the "Last" figures from the end of each list.
 * carId must be set before waking, since the save keys are built from it.
 */
#include "garage/CarProperties.hpp"

#include <type_traits>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

constexpr const char* kEngineMissing = "Add Default Engine Property";
constexpr const char* kHandlingMissing = "Add Default Brake And Handling Property";
constexpr const char* kBrakeMissing = "Add Default Brake Property";

// Hands the pointer straight back, so a caller can test for a missing item and log it in one
// expression.
template <class T>
const T* present(const T* item, const char* warning) {
    if (!item) engine::log::warning(warning);
    return item;
}

template <class T>
const T* lastOf(const std::vector<T>& list) {
    // The top upgrade is the last by position; the figures themselves are not compared.
    return list.empty() ? nullptr : &list.back();
}

float topSpeed(const Engine* engine) {
    return present(engine, kEngineMissing) ? engine->gear.topSpeed(static_cast<float>(engine->torque)) : 0.0f;
}

float grip(const Handling* handling) {
    return present(handling, kHandlingMissing) ? handling->roadGrip : 0.0f;
}

float force(const Brake* brake) {
    return present(brake, kBrakeMissing) ? static_cast<float>(brake->brakeForce) : 0.0f;
}

float accelerationOf(const Engine* engine, const Handling* handling) {
    // Without an engine the result is 0 and the handling is not looked at, so only one warning
    // appears. Without handling the grip counts as 0 and the bare torque is left. Torque 400 with
    // grip 0.5 gives 400 + 200 = 600.
    if (!present(engine, kEngineMissing)) return 0.0f;
    const float torque = static_cast<float>(engine->torque);
    return torque + torque * grip(handling);
}

// Shows the chosen item's model and hides the others'; models that are not on the car are skipped.
template <ModelledItem T>
void showOnly(const std::vector<T>& list, const T& chosen, const std::string& carId) {
    // Everything is hidden before the chosen model is shown. In the other order, an item sharing
    // its model with the chosen one would hide it again.
    for (const T& item : list)
        if (engine::GameObject* object = (item.*T::model).object.get()) object->setActive(false);
    // An empty model name means the item has nothing to show, so only a named model that was not
    // found is logged.
    const ItemModel& shown = chosen.*T::model;
    if (engine::GameObject* object = shown.object.get())
        object->setActive(true);
    else if (!shown.name.empty())
        engine::log::warning("CarProperties '" + carId + "': " + std::string(categoryOf<T>().word) + " '" +
                             chosen.id + "' has no model '" + shown.name + "' on the car; not shown");
}

// Prefers the transform set on the wheel, then the first child of its collider. Callers must
// handle null, which is the answer when the wheel has neither.
engine::Transform* wheelModel(Wheel& wheel) {
    if (wheel.wheelTransform) return wheel.wheelTransform.get();
    return wheel.wheelCollider ? wheel.wheelCollider->transform().child(0) : nullptr;
}

}  // namespace

template <class T>
const T* CarProperties::get(Id id) const {
    const std::vector<T>& list = this->list<T>();
    if (id) return content::findId(list, *id);
    const std::string fitted =
        engine::settings().getString(SaveKeys::fittedItem(carId, categoryOf<T>().word));
    if (const T* item = content::findId(list, fitted)) return item;
    return list.empty() ? nullptr : &list.front();
}

template <class T>
const T* CarProperties::active() const {
    const std::optional<std::size_t>& index = activeIndex_[categoryIndex<T>()];
    const std::vector<T>& list = this->list<T>();
    // The index is checked on each read, so a list that has become shorter since the selection
    // gives null instead of a pointer past its end.
    return index && *index < list.size() ? &list[*index] : nullptr;
}

template <class T>
void CarProperties::select(const T* item) {
    const std::vector<T>& list = this->list<T>();
    // The pointer must lead into this car's own list, because the index stored below is its
    // distance from the list's start. A copy of an item is refused even if its id matches.
    if (!item || item < list.data() || item >= list.data() + list.size()) {
        engine::log::warning("CarProperties '" + carId + "': no " + std::string(categoryOf<T>().word) +
                             " of this car to select");
        return;
    }
    apply(*item);
    // Recorded only after apply, so while an item is being applied active still returns the
    // previous one.
    activeIndex_[categoryIndex<T>()] = static_cast<std::size_t>(item - list.data());
}

template <class T>
void CarProperties::use(const T* item) {
    if (active<T>() != item) select(item);
    // select may have refused the item, so its id is stored only if it is now the active one. A
    // null item never reaches the save.
    if (item && active<T>() == item)
        engine::settings().setString(SaveKeys::fittedItem(carId, categoryOf<T>().word), item->id);
}

void CarProperties::awake() {
    carMovement = getComponent<game::CarMovement>();
    // Done before the check for CarMovement, so a car without one still gets its fitted items
    // stored.
    storeMissingFittedItems();
    if (!carMovement) {
        engine::log::warning("CarProperties '" + carId +
                             "': no CarMovement on the car; only its looks change");
        return;
    }
    const auto wheels = carMovement->wheels.all();
    // Must be read before start applies a rim, which changes the radius. A wheel without a
    // collider gets 0, which scaleWheelModels takes as "do not scale".
    for (std::size_t i = 0; i < wheels.size(); ++i)
        builtRadius_[i] = wheels[i]->wheelCollider ? wheels[i]->wheelCollider->radius() : 0.0f;
    fillHooks();
}

void CarProperties::fillHooks() {
    // The hooks hold a Ref instead of a bare this and answer 0 once it is empty. They compute the
    // figure on each call, so a newly selected item counts without filling them again.
    const engine::Ref<CarProperties> self(*this);
    carMovement->hooks.maxSpeed = [self] { return self ? self->maxSpeed() : 0.0f; };
    carMovement->hooks.brakeForce = [self] { return self ? self->brakeForce() : 0.0f; };
}

void CarProperties::start() {
    SelectDefaultProperty();
}

void CarProperties::references(engine::ReferenceVisitor& visit) {
    visit(bodyMesh);
    visit(carMovement);
    for (auto& copy : rimCopies_)
        visit(copy);
    forEachCategory([&]<class T>(std::type_identity<T>) {
        // Only categories whose items carry a model are walked; the references sit inside the list
        // items themselves.
        if constexpr (ModelledItem<T>)
            for (T& item : list<T>())
                visit((item.*T::model).object);
    });
}

void CarProperties::storeMissingFittedItems() const {
    engine::SettingsStore& store = engine::settings();
    forEachCategory([&]<class T>(std::type_identity<T>) {
        const std::string_view word = categoryOf<T>().word;
        const std::string key = SaveKeys::fittedItem(carId, word);
        // This return leaves the lambda only, and the next category follows. A stored id that is
        // no longer in the list is kept; get falls back to the first item for it.
        if (store.hasKey(key)) return;
        if (list<T>().empty()) {
            engine::log::warning("CarProperties '" + carId + "': the " + std::string(word) +
                                 " list is empty; nothing fitted");
            return;
        }
        store.setString(key, list<T>().front().id);
    });
}

void CarProperties::SelectDefaultProperty() {
    // For an empty list get returns null, so select logs and the category stays without an active
    // item.
    forEachCategory([&]<class T>(std::type_identity<T>) { select(get<T>()); });
}

bool CarProperties::containsID(std::string_view id) const {
    bool found = false;
    forEachCategory([&]<class T>(std::type_identity<T>) { found = found || content::findId(list<T>(), id); });
    return found;
}

PurchaseResult CarProperties::buyCarProperty(std::string_view id) const {
    std::optional<PurchaseResult> result;
    forEachCategory([&]<class T>(std::type_identity<T>) {
        // Once a list has held the id, the remaining categories are skipped. Without this, an id
        // present in two lists would be bought twice.
        if (result) return;
        if (const T* item = content::findId(list<T>(), id)) result = item->Buy();
    });
    return result.value_or(PurchaseResult::ProductNotFound);
}

void CarProperties::apply(const Paint& paint) {
    if (bodyMesh.empty()) engine::log::warning("CarProperties '" + carId + "': no body renderer to paint");
    for (auto& renderer : bodyMesh)
        if (renderer) renderer->color = paint.color;
}

void CarProperties::apply(const Spoiler& spoiler) {
    showOnly(spoilerList, spoiler, carId);
}

void CarProperties::apply(const Roof& roof) {
    showOnly(roofList, roof, carId);
}

void CarProperties::apply(const Rim& rim) {
    for (const engine::Ref<engine::GameObject>& copy : rimCopies_) {
        if (!copy) continue;
        // Off the wheel at once: the destroy itself waits for the end of the frame.
        copy->transform().setParent(nullptr, false);
        engine::GameObject::destroy(*copy);
    }
    rimCopies_ = {};
    // The chosen model is switched on before placeRimCopies clones it.
    showOnly(rimList, rim, carId);
    if (!carMovement) return;
    if (rim.rim.object) placeRimCopies(rim);
    carMovement->wheels.setRadius(rim.radius);
    scaleWheelModels(rim.radius);
}

void CarProperties::placeRimCopies(const Rim& rim) {
    Wheels& wheels = carMovement->wheels;
    // The front-left wheel gets no copy. The two right-hand wheels take a half turn about the
    // vertical axis, so the side that faces outward on the left does so on the right too.
    const std::array<Wheel*, 3> others{&wheels.frontWheels.FrontRight, &wheels.rearWheels.RearLeft,
                                       &wheels.rearWheels.RearRight};
    const std::array<float, 3> turn{180.0f, 0.0f, 180.0f};
    for (std::size_t i = 0; i < others.size(); ++i) {
        engine::Transform* model = wheelModel(*others[i]);
        // A wheel without a model leaves its slot in rimCopies_ empty, as apply cleared them all
        // beforehand.
        if (!model) continue;
        engine::GameObject& copy = engine::GameObject::instantiate(*rim.rim.object, model);
        copy.transform().setLocalPosition(engine::Vec3::zero());
        copy.transform().setLocalEulerAngles({0.0f, turn[i], 0.0f});
        rimCopies_[i] = copy;
    }
}

// The wheel models are built for the stock radius; they grow across the tyre, not along the axle.
void CarProperties::scaleWheelModels(float radius) {
    const auto wheels = carMovement->wheels.all();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        engine::Transform* model = wheelModel(*wheels[i]);
        // Written as a negated "greater than" so that NaN is skipped along with 0, which would
        // otherwise be divided by.
        if (!model || !(builtRadius_[i] > 0.0f)) continue;
        // Measured against the built radius, not the current one, so repeated rim changes do not
        // add up: 0.36 on a wheel built at 0.30 always gives 1.2.
        const float scale = radius / builtRadius_[i];
        model->setLocalScale({1.0f, scale, scale});
    }
}

void CarProperties::apply(const Engine& engine) {
    if (!carMovement) return;
    CarConfig& config = carMovement->carConfig;
    config.EngineTorque = static_cast<float>(engine.torque);
    config.GearSettings = engine.gear;
    // The gear's speed band and the speed dial follow the new engine.
    carMovement->gearUpOrDown(CarMovement::GearUpDown::none);
    // Computed from the engine passed in, because maxSpeed would still see the previous one.
    // Adding 0.5 before the cast rounds to the nearest whole: 187.6 becomes 188.
    carMovement->interiorSpeedMeter.maxValue = static_cast<int>(topSpeed(&engine) + 0.5f);
}

void CarProperties::apply(const Handling& handling) {
    if (carMovement) carMovement->wheels.setRoadGrip(handling.roadGrip);
}

void CarProperties::apply(const Brake& brake) {
    if (carMovement) carMovement->carConfig.BreakePower = static_cast<float>(brake.brakeForce);
}

void CarProperties::apply(const Suspension& suspension) {
    if (!carMovement) return;
    carMovement->wheels.setFrontSuspensionHeight(suspension.airFrontHeight());
    carMovement->wheels.setRearSuspensionHeight(suspension.airRearHeight());
}

// Reads the active item, so one that is only being tried on already counts. Until an engine has
// been selected the result is 0.
float CarProperties::maxSpeed() const {
    return topSpeed(activeEngine());
}

float CarProperties::maxSpeedLast() const {
    return topSpeed(lastOf(engineList));
}

float CarProperties::handling() const {
    return grip(activeHandling());
}

float CarProperties::handlingLast() const {
    return grip(lastOf(handlingList));
}

float CarProperties::brakeForce() const {
    return force(activeBrake());
}

float CarProperties::brakeForceLast() const {
    return force(lastOf(brakeList));
}

float CarProperties::acceleration() const {
    return accelerationOf(activeEngine(), activeHandling());
}

float CarProperties::accelerationLast() const {
    // Pairs the last engine with the last handling item, whichever ones are active.
    return accelerationOf(lastOf(engineList), lastOf(handlingList));
}

// The shared steps for the item struct of every category, which the named operations and the menu use.
#define REDLINE_INSTANTIATE(Type, ...)                       \
    template const Type* CarProperties::get<Type>(Id) const; \
    template void CarProperties::select<Type>(const Type*);  \
    template void CarProperties::use<Type>(const Type*);     \
    template const Type* CarProperties::active<Type>() const;
// The template bodies live in this source file, so each item type has to be instantiated here for
// callers elsewhere to link. A category added to the macro list is covered automatically.
REDLINE_UPGRADE_CATEGORIES(REDLINE_INSTANTIATE)
#undef REDLINE_INSTANTIATE

}  // namespace game
