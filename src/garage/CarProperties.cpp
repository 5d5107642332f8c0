#include "garage/CarProperties.hpp"

#include <type_traits>

#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"

namespace game {
namespace {

// Position of a category among the words of the fitted-item keys.
template <class T>
constexpr std::size_t categoryIndex() {
    if constexpr (std::is_same_v<T, Paint>) return 0;
    if constexpr (std::is_same_v<T, Spoiler>) return 1;
    if constexpr (std::is_same_v<T, Roof>) return 2;
    if constexpr (std::is_same_v<T, Rim>) return 3;
    if constexpr (std::is_same_v<T, Engine>) return 4;
    if constexpr (std::is_same_v<T, Brake>) return 5;
    if constexpr (std::is_same_v<T, Handling>) return 6;
    if constexpr (std::is_same_v<T, Suspension>) return 7;
}

template <class T>
const T* findId(const std::vector<T>& list, std::string_view id) {
    for (const T& item : list)
        if (item.id == id) return &item;
    return nullptr;
}

constexpr const char* kEngineMissing = "Add Default Engine Property";
constexpr const char* kHandlingMissing = "Add Default Brake And Handling Property";
constexpr const char* kBrakeMissing = "Add Default Brake Property";

template <class T>
const T* present(const T* item, const char* warning) {
    if (!item) engine::log::warning(warning);
    return item;
}

template <class T>
const T* lastOf(const std::vector<T>& list) {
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
    if (!present(engine, kEngineMissing)) return 0.0f;
    const float torque = static_cast<float>(engine->torque);
    return torque + torque * grip(handling);
}

// Shows the chosen item's model and hides the others'; models that are not on the car are skipped.
template <class T>
void showOnly(const std::vector<T>& list, ItemModel T::*model, const T& chosen, const std::string& carId) {
    for (const T& item : list)
        if (engine::GameObject* object = (item.*model).object.get()) object->setActive(false);
    const ItemModel& shown = chosen.*model;
    if (engine::GameObject* object = shown.object.get())
        object->setActive(true);
    else if (!shown.name.empty())
        engine::log::warning("CarProperties '" + carId + "': " + std::string(T::category) + " '" + chosen.id +
                             "' has no model '" + shown.name + "' on the car; not shown");
}

engine::Transform* wheelModel(Wheel& wheel) {
    if (wheel.wheelTransform) return wheel.wheelTransform.get();
    return wheel.wheelCollider ? wheel.wheelCollider->transform().child(0) : nullptr;
}

}  // namespace

template <class T, class Self>
auto& CarProperties::listOf(Self& self) {
    if constexpr (std::is_same_v<T, Paint>) return self.paintList;
    if constexpr (std::is_same_v<T, Spoiler>) return self.spoilerList;
    if constexpr (std::is_same_v<T, Roof>) return self.roofList;
    if constexpr (std::is_same_v<T, Rim>) return self.rimList;
    if constexpr (std::is_same_v<T, Engine>) return self.engineList;
    if constexpr (std::is_same_v<T, Brake>) return self.brakeList;
    if constexpr (std::is_same_v<T, Handling>) return self.handlingList;
    if constexpr (std::is_same_v<T, Suspension>) return self.suspensionList;
}

template <class Visit>
void CarProperties::eachList(Visit visit) const {
    visit(paintList);
    visit(spoilerList);
    visit(roofList);
    visit(rimList);
    visit(engineList);
    visit(brakeList);
    visit(handlingList);
    visit(suspensionList);
}

template <class T>
const T* CarProperties::get(Id id) const {
    const std::vector<T>& list = listOf<T>(*this);
    if (id) return findId(list, *id);
    const std::string fitted = engine::settings().getString(SaveKeys::fittedItem(carId, T::category));
    if (const T* item = findId(list, fitted)) return item;
    return list.empty() ? nullptr : &list.front();
}

template <class T>
const T* CarProperties::active() const {
    const std::optional<std::size_t>& index = activeIndex_[categoryIndex<T>()];
    const std::vector<T>& list = listOf<T>(*this);
    return index && *index < list.size() ? &list[*index] : nullptr;
}

template <class T>
void CarProperties::select(const T* item) {
    const std::vector<T>& list = listOf<T>(*this);
    if (!item || item < list.data() || item >= list.data() + list.size()) {
        engine::log::warning("CarProperties '" + carId + "': no " + std::string(T::category) +
                             " of this car to select");
        return;
    }
    apply(*item);
    activeIndex_[categoryIndex<T>()] = static_cast<std::size_t>(item - list.data());
}

template <class T>
void CarProperties::use(const T* item) {
    if (active<T>() != item) select(item);
    if (item && active<T>() == item)
        engine::settings().setString(SaveKeys::fittedItem(carId, T::category), item->id);
}

void CarProperties::awake() {
    carMovement = getComponent<game::CarMovement>();
    storeMissingFittedItems();
    if (!carMovement) {
        engine::log::warning("CarProperties '" + carId +
                             "': no CarMovement on the car; only its looks change");
        return;
    }
    const auto wheels = carMovement->wheels.all();
    for (std::size_t i = 0; i < wheels.size(); ++i)
        builtRadius_[i] = wheels[i]->wheelCollider ? wheels[i]->wheelCollider->radius() : 0.0f;
    fillHooks();
}

void CarProperties::fillHooks() {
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
    for (Spoiler& item : spoilerList)
        visit(item.spoiler.object);
    for (Roof& item : roofList)
        visit(item.roof.object);
    for (Rim& item : rimList)
        visit(item.rim.object);
}

void CarProperties::storeMissingFittedItems() const {
    engine::SettingsStore& store = engine::settings();
    eachList([&](const auto& list) {
        using Item = typename std::decay_t<decltype(list)>::value_type;
        const std::string key = SaveKeys::fittedItem(carId, Item::category);
        if (store.hasKey(key)) return;
        if (list.empty()) {
            engine::log::warning("CarProperties '" + carId + "': the " + std::string(Item::category) +
                                 " list is empty; nothing fitted");
            return;
        }
        store.setString(key, list.front().id);
    });
}

void CarProperties::SelectDefaultProperty() {
    SelectPaint(GetPaint());
    SelectSpoiler(GetSpoiler());
    SelectRoof(GetRoof());
    SelectRim(GetRim());
    SelectEngine(GetEngine());
    SelectHandling(GetHandling());
    SelectBrake(GetBrake());
    SelectSuspension(GetSuspension());
}

bool CarProperties::containsID(std::string_view id) const {
    bool found = false;
    eachList([&](const auto& list) { found = found || findId(list, id); });
    return found;
}

PurchaseResult CarProperties::buyCarProperty(std::string_view id) const {
    std::optional<PurchaseResult> result;
    eachList([&](const auto& list) {
        if (result) return;
        if (const auto* item = findId(list, id)) result = item->Buy();
    });
    return result.value_or(PurchaseResult::ProductNotFound);
}

void CarProperties::apply(const Paint& paint) {
    if (bodyMesh.empty()) engine::log::warning("CarProperties '" + carId + "': no body renderer to paint");
    for (auto& renderer : bodyMesh)
        if (renderer) renderer->color = paint.color;
}

void CarProperties::apply(const Spoiler& spoiler) {
    showOnly(spoilerList, &Spoiler::spoiler, spoiler, carId);
}

void CarProperties::apply(const Roof& roof) {
    showOnly(roofList, &Roof::roof, roof, carId);
}

void CarProperties::apply(const Rim& rim) {
    for (const engine::Ref<engine::GameObject>& copy : rimCopies_) {
        if (!copy) continue;
        // Off the wheel at once: the destroy itself waits for the end of the frame.
        copy->transform().setParent(nullptr, false);
        engine::GameObject::destroy(*copy);
    }
    rimCopies_ = {};
    showOnly(rimList, &Rim::rim, rim, carId);
    if (!carMovement) return;
    if (rim.rim.object) placeRimCopies(rim);
    carMovement->wheels.setRadius(rim.radius);
    scaleWheelModels(rim.radius);
}

void CarProperties::placeRimCopies(const Rim& rim) {
    Wheels& wheels = carMovement->wheels;
    const std::array<Wheel*, 3> others{&wheels.frontWheels.FrontRight, &wheels.rearWheels.RearLeft,
                                       &wheels.rearWheels.RearRight};
    const std::array<float, 3> turn{180.0f, 0.0f, 180.0f};
    for (std::size_t i = 0; i < others.size(); ++i) {
        engine::Transform* model = wheelModel(*others[i]);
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
        if (!model || !(builtRadius_[i] > 0.0f)) continue;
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
    return accelerationOf(lastOf(engineList), lastOf(handlingList));
}

// The named operations of each category, over the shared steps above.
const Paint* CarProperties::GetPaint(Id id) const {
    return get<Paint>(id);
}
const Spoiler* CarProperties::GetSpoiler(Id id) const {
    return get<Spoiler>(id);
}
const Roof* CarProperties::GetRoof(Id id) const {
    return get<Roof>(id);
}
const Rim* CarProperties::GetRim(Id id) const {
    return get<Rim>(id);
}
const Engine* CarProperties::GetEngine(Id id) const {
    return get<Engine>(id);
}
const Handling* CarProperties::GetHandling(Id id) const {
    return get<Handling>(id);
}
const Brake* CarProperties::GetBrake(Id id) const {
    return get<Brake>(id);
}
const Suspension* CarProperties::GetSuspension(Id id) const {
    return get<Suspension>(id);
}

void CarProperties::SelectPaint(const Paint* paint) {
    select(paint);
}
void CarProperties::SelectSpoiler(const Spoiler* spoiler) {
    select(spoiler);
}
void CarProperties::SelectRoof(const Roof* roof) {
    select(roof);
}
void CarProperties::SelectRim(const Rim* rim) {
    select(rim);
}
void CarProperties::SelectEngine(const Engine* engine) {
    select(engine);
}
void CarProperties::SelectHandling(const Handling* handling) {
    select(handling);
}
void CarProperties::SelectBrake(const Brake* brake) {
    select(brake);
}
void CarProperties::SelectSuspension(const Suspension* suspension) {
    select(suspension);
}

void CarProperties::UsePaint(const Paint* paint) {
    use(paint);
}
void CarProperties::UseSpoiler(const Spoiler* spoiler) {
    use(spoiler);
}
void CarProperties::UseRoof(const Roof* roof) {
    use(roof);
}
void CarProperties::UseRim(const Rim* rim) {
    use(rim);
}
void CarProperties::UseEngine(const Engine* engine) {
    use(engine);
}
void CarProperties::UseHandling(const Handling* handling) {
    use(handling);
}
void CarProperties::UseBrake(const Brake* brake) {
    use(brake);
}
void CarProperties::UseSuspension(const Suspension* suspension) {
    use(suspension);
}

const Paint* CarProperties::activePaint() const {
    return active<Paint>();
}
const Spoiler* CarProperties::activeSpoiler() const {
    return active<Spoiler>();
}
const Roof* CarProperties::activeRoof() const {
    return active<Roof>();
}
const Rim* CarProperties::activeRim() const {
    return active<Rim>();
}
const Engine* CarProperties::activeEngine() const {
    return active<Engine>();
}
const Handling* CarProperties::activeHandling() const {
    return active<Handling>();
}
const Brake* CarProperties::activeBrake() const {
    return active<Brake>();
}
const Suspension* CarProperties::activeSuspension() const {
    return active<Suspension>();
}

}  // namespace game
