/*
 * Keeps one car of carList on the showroom floor and ties the menu HUD to it. ChangeCar is the
 * hub: it parks the car shown before, lowers the new one, rewrites name and buttons, and records
 * the position in active_, from which the other actions find their car. Paging, the first display
 * and a finished purchase go through it. The modification and viewing screens are pushed on the
 * screen stack as an opening and a closing step, and the closing step has to put back what the
 * opening one changed.
 */
#include "garage/GarageManager.hpp"

#include "core/PrefsManager.hpp"
#include "garage/CarFeaturesManager.hpp"
#include "garage/CarProperties.hpp"
#include "garage/GarageMenu.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Singleton.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/Share.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/DialogPanel.hpp"
#include "services/ScreenStack.hpp"
#include "vehicle/CarCameraRig.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

constexpr std::string_view kCaller = "GarageManager";

// Fetched anew for each use, also inside stack and dialog callbacks, because those run later than
// the code that made them. The warning is logged here, so callers only test for null.
GarageMenu* menu() {
    if (!GarageMenu::instance) engine::log::warning("GarageManager: no menu HUD in the scene");
    return GarageMenu::instance.get();
}

// A car without a scene object or a Rigidbody is passed over.
void setKinematic(const Car& car, bool kinematic) {
    if (!car.car) return;
    if (auto* body = car.car->getComponent<engine::Rigidbody>()) body->setIsKinematic(kinematic);
}

std::string buyLabel(int price) {
    LanguageManager* language = LanguageManager::instance();
    if (!language) return {};
    // The price goes in as text with grouped thousands, so 1500 is inserted as "1,500".
    return language->GetKeyValueWithFormat("BUY_WITH_VALUE", TextTransform::Capitalize,
                                           {formatNumber(static_cast<std::int64_t>(price), "#,##0")});
}

// The car's name in the active language; the id when the content names none or the language lacks it.
void showName(const Car& car) {
    GarageMenu* hud = menu();
    if (!hud || !hud->carNameText) return;
    LanguageManager* language = LanguageManager::instance();
    std::string name = car.nameKey.empty() || !language
                           ? std::string()
                           : language->GetKeyValue(car.nameKey, TextTransform::Default);
    hud->carNameText->setText(name.empty() ? car.getId() : std::move(name));
}

}  // namespace

void GarageManager::awake() {
    // When registration fails, the cars are left as they are.
    if (!engine::registerSingleton(instance, *this)) return;
    // Showroom cars stand still: no physics pushing them about, no camera rig, no driving.
    for (const Car& car : carList) {
        if (!car.car) continue;
        setKinematic(car, true);
        if (auto* rig = car.car->getComponent<CarCameraRig>()) engine::GameObject::destroy(*rig);
        if (auto* movement = car.car->getComponent<CarMovement>()) movement->gameMode = GameMode::Menu;
    }
}

void GarageManager::start() {
    // carList.front() below needs at least one car.
    if (carList.empty()) return;
    const Car* driven = getCarWithId();
    // A save naming a car that is not on offer (any more) opens on the first car, which offers "use".
    if (!driven)
        engine::log::warning("GarageManager: no car on offer has the id of the car driven, '" +
                             PrefsManager::ActiveCarId() + "'; showing the first car");
    // On the first change active_ is still empty, so ChangeCar has no earlier car to park.
    ChangeCar(driven ? *driven : carList.front());
}

void GarageManager::onDestroy() {
    // Only the registered manager clears the reference, so destroying a duplicate leaves the
    // registered one reachable.
    if (instance.get() == this) instance.reset();
}

void GarageManager::references(engine::ReferenceVisitor& visit) {
    // The cars are values held in carList, so their references are visited through this component.
    for (Car& car : carList)
        car.references(visit);
}

// The first match wins if two cars share an id. The pointer leads into carList and is good only
// until that vector is changed.
const Car* GarageManager::getCarWithId(std::optional<std::string_view> id) const {
    // Only a missing id stands for the saved one; an empty string is looked up as it is.
    const std::string wanted = id ? std::string(*id) : PrefsManager::ActiveCarId();
    for (const Car& car : carList)
        if (car.getId() == wanted) return &car;
    return nullptr;
}

const Car* GarageManager::activeCar() const {
    // active_ is a position and is not checked against the size here, so carList must not shrink
    // once a car is shown.
    return active_ ? &carList[*active_] : nullptr;
}

CarProperties* GarageManager::activeCarProperties() const {
    const Car* car = activeCar();
    return car ? car->properties() : nullptr;
}

// Compares addresses, not ids: a copy of a listed car is not found, and neither is null. NextCar
// and PreviousCar rely on the null case when no car is shown yet.
std::optional<std::size_t> GarageManager::indexOf(const Car* car) const {
    for (std::size_t i = 0; i < carList.size(); ++i)
        if (&carList[i] == car) return i;
    return std::nullopt;
}

// The order differs by direction. A car going up is made kinematic before it moves, so physics
// does not act on it at height 50; a car coming down is placed at 0 first and only then released.
void GarageManager::park(const Car& car, bool shown) const {
    if (!car.car) return;
    if (!shown) setKinematic(car, true);
    car.car->transform().setLocalPosition({0.0f, shown ? 0.0f : kParkedHeight, 0.0f});
    // A shown car settles on its wheels under physics.
    if (shown) setKinematic(car, false);
}

// The argument must be an element of carList itself, since it is found by address.
void GarageManager::ChangeCar(const Car& car) {
    const std::optional<std::size_t> index = indexOf(&car);
    if (!index) {
        engine::log::warning("GarageManager: asked to show a car that is not on offer");
        return;
    }
    // active_ still names the previous car here. If the same car is asked for again, it is lifted
    // and set down once more and ends up shown.
    if (const Car* shown = activeCar()) park(*shown, false);
    park(car, true);
    showName(car);
    showButtons(car);
    // Set only after parking, which needed the old value.
    active_ = index;
    if (CarFeaturesManager::instance) CarFeaturesManager::instance->setValues(car);
}

void GarageManager::refreshView() {
    const Car* car = activeCar();
    if (!car) return;
    showName(*car);
    showButtons(*car);
    if (CarFeaturesManager::instance) CarFeaturesManager::instance->setValues(*car);
}

void GarageManager::showButtons(const Car& car) {
    GarageMenu* hud = menu();
    if (!hud || !hud->buyCarButton) return;
    engine::Button& buy = *hud->buyCarButton;
    // Each call adds a listener below, so without clearing, one press would also buy cars shown
    // earlier.
    buy.onClick.removeAllListeners();
    if (car.purchased()) {
        // The driven car needs no "use" button; any other purchased car gets one.
        setShown(hud->useCarButton, PrefsManager::ActiveCarId() != car.getId());
        setShown(hud->buyCarButton, false);
        return;
    }
    setShown(hud->useCarButton, false);
    // Dereferenced without a test because both callers pass an element of carList: ChangeCar has
    // already looked it up, and refreshView takes it from activeCar.
    const std::size_t index = *indexOf(&car);
    // The position is captured and the car looked up when the button is pressed.
    buy.onClick.addListener([this, index] { BuyCar(carList[index]); });
    if (auto* label = buy.gameObject().getComponentInChildren<engine::Text>(true))
        label->setText(buyLabel(car.price));
    setShown(hud->buyCarButton, true);
}

void GarageManager::NextCar() {
    if (carList.empty()) return;
    const std::optional<std::size_t> index = indexOf(activeCar());
    // Wraps at the end: with three cars, position 2 fails 2 + 1 < 3 and gives 0. With no car shown
    // the result is also 0.
    ChangeCar(carList[index && *index + 1 < carList.size() ? *index + 1 : 0]);
}

void GarageManager::PreviousCar() {
    if (carList.empty()) return;
    const std::optional<std::size_t> index = indexOf(activeCar());
    // Wraps at the start: with three cars, position 0 gives 2, as does having no car shown.
    ChangeCar(carList[index && *index > 0 ? *index - 1 : carList.size() - 1]);
}

// Expects a purchased car and does not test for it: showButtons offers the button only for one,
// and BuyCar calls this only after a successful purchase.
void GarageManager::UseCar() {
    const Car* car = activeCar();
    if (!car) return;
    PrefsManager::setActiveCarId(car->getId());
    if (GarageMenu* hud = menu()) setShown(hud->useCarButton, false);
}

void GarageManager::BuyCar(const Car& car) {
    const std::optional<std::size_t> index = indexOf(&car);
    if (!index) return;
    // The purchase is finished before any dialog opens; the dialogs only report it or offer a next
    // step.
    switch (car.Buy()) {
        case PurchaseResult::PurchaseSuccessful:
            DialogPanel::Ask({"CONGRATULATIONS", false, "BOUGHT_THE_CAR_MESSAGE", "DONE", ""},
                             [this, index] {
                                 // ChangeCar comes first because UseCar acts on the active car,
                                 // and because ChangeCar shows the "use" button that UseCar then
                                 // hides.
                                 ChangeCar(carList[*index]);
                                 UseCar();
                             },
                             {});
            break;
        case PurchaseResult::DeficientMoney:
            DialogPanel::Ask(
                {"WARNING", true, "DEFICIENT_MONEY_QUESTION", "YES", "NO"},
                [] {
                    if (ScreenStack* stack = screens(kCaller)) stack->pop();
                },
                [] {});
            break;
        case PurchaseResult::SaveFailed:
            DialogPanel::TellSaveFailed();
            break;
        default:
            break;
    }
}

void GarageManager::ModificationCar() {
    const Car* car = activeCar();
    GarageMenu* hud = menu();
    if (!car || !hud) return;
    if (!car->purchased()) {
        DialogPanel::Ask(
            {"WARNING", true, "MODIFICATION_WARNING", "BUY", "CANCEL"},
            [] {
                // Accepting presses the buy button in code, so the purchase runs through the
                // listener showButtons attached, with the same dialogs as a real press.
                if (GarageMenu* shown = menu(); shown && shown->buyCarButton)
                    shown->buyCarButton->onClick.invoke();
            },
            [] {});
        return;
    }
    if (ScreenStack* stack = screens(kCaller))
        stack->push({"Modification",
                     [] {
                         if (GarageMenu* shown = menu()) {
                             setShown(shown->carChangePanel, false);
                             shown->placeCarFeatures(kModificationFeaturesY);
                             setShown(shown->modificationPanel, true);
                         }
                     },
                     [this] { closeModification(); }});
}

// Also the place to extend when the opening step in ModificationCar changes something more.
void GarageManager::closeModification() {
    if (GarageMenu* hud = menu()) {
        setShown(hud->modificationPanel, false);
        hud->placeCarFeatures(kShowroomFeaturesY);
        setShown(hud->carChangePanel, true);
    }
}

void GarageManager::SeeCar() {
    ScreenStack* stack = screens(kCaller);
    if (!menu() || !stack) return;
    stack->push({"SeeCar",
                 [] {
                     GarageMenu* hud = menu();
                     setShown(hud->carFeaturesPanel, false);
                     setShown(hud->carChangePanel, false);
                     setShown(hud->hiddenWhileViewing, false);
                     setShown(hud->shownWhileViewing, true);
                     setShown(hud->shareButton, true);
                     // The background is thinned to alpha 0.2 while the car is viewed. Closing
                     // sets the fixed value 0.8, not whatever was in force before.
                     hud->setTransparancy(0.2f);
                 },
                 [] {
                     if (GarageMenu* hud = menu()) {
                         setShown(hud->shareButton, false);
                         setShown(hud->shownWhileViewing, false);
                         setShown(hud->carFeaturesPanel, true);
                         setShown(hud->carChangePanel, true);
                         setShown(hud->hiddenWhileViewing, true);
                         hud->setTransparancy(0.8f);
                     }
                 }});
}

void GarageManager::BackButtonBaseEvent() {
    GarageMenu* hud = menu();
    if (!hud) return;
    setShown(hud->garage, false);
    setShown(hud->mainMenu, true);
}

// Run as a routine because the capture has to wait for the end of a frame.
void GarageManager::Share() {
    startRoutine(shareScreen());
}

engine::Routine GarageManager::shareScreen() {
    engine::GameObject* root = engine::GameObject::find(interfaceRootName);
    engine::Canvas* canvas = root ? root->getComponent<engine::Canvas>() : nullptr;
    if (!canvas)
        engine::log::warning("GarageManager: no interface canvas '" + interfaceRootName + "' to hide");
    // Switched off before the wait, so the frame that is captured is drawn without the interface.
    // If no canvas was found, the picture is still taken, with nothing hidden.
    if (canvas) canvas->setEnabled(false);
    co_await engine::endOfFrame();
    const std::filesystem::path folder = engine::share().temporaryCachePath();
    engine::log::info("GarageManager: sharing from " + folder.string());
    // The name is fixed, so each share writes to the same file in the cache folder.
    const std::filesystem::path file = folder / kShareFileName;
    const bool written = engine::Screen::capture().writePng(file);
    // The interface comes back whether or not the picture could be written; only a written file is
    // shared.
    if (root && (canvas = root->getComponent<engine::Canvas>())) canvas->setEnabled(true);
    if (written) engine::share().shareFile(file);
}

}  // namespace game
