#include "garage/ModificationButtonEvents.hpp"

#include <optional>
#include <string>
#include <vector>

#include "garage/CarFeaturesManager.hpp"
#include "garage/CarProperties.hpp"
#include "garage/GarageManager.hpp"
#include "garage/GarageMenu.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "services/DialogPanel.hpp"
#include "services/ScreenStack.hpp"

namespace game {
namespace {

constexpr float kListFeaturesY = 780.0f;
constexpr float kCategoriesFeaturesY = GarageManager::kModificationFeaturesY;
constexpr float kShowroomFeaturesY = 175.0f;

// What sets the eight lists apart.
template <class T>
struct Category {
    std::vector<T> CarProperties::*list;
    void (CarProperties::*select)(const T*);
    void (CarProperties::*use)(const T*);
    const T* (CarProperties::*fitted)(CarProperties::Id) const;
    std::string_view title;
    // The background's alpha while the list is open; none leaves it as it was.
    std::optional<float> transparency;
    // Whether the stat bars show in the list and follow the clicked item.
    bool statBars;
};

template <class T>
constexpr Category<T> category();
template <>
constexpr Category<Paint> category() {
    return {&CarProperties::paintList,
            &CarProperties::SelectPaint,
            &CarProperties::UsePaint,
            &CarProperties::GetPaint,
            "PAINT",
            0.0f,
            false};
}
template <>
constexpr Category<Engine> category() {
    return {&CarProperties::engineList,
            &CarProperties::SelectEngine,
            &CarProperties::UseEngine,
            &CarProperties::GetEngine,
            "ENGINE",
            std::nullopt,
            true};
}
template <>
constexpr Category<Rim> category() {
    return {&CarProperties::rimList,
            &CarProperties::SelectRim,
            &CarProperties::UseRim,
            &CarProperties::GetRim,
            "RIM",
            0.0f,
            false};
}
template <>
constexpr Category<Brake> category() {
    return {&CarProperties::brakeList,
            &CarProperties::SelectBrake,
            &CarProperties::UseBrake,
            &CarProperties::GetBrake,
            "BRAKE",
            std::nullopt,
            true};
}
template <>
constexpr Category<Spoiler> category() {
    return {&CarProperties::spoilerList,
            &CarProperties::SelectSpoiler,
            &CarProperties::UseSpoiler,
            &CarProperties::GetSpoiler,
            "SPOILER",
            0.0f,
            false};
}
template <>
constexpr Category<Handling> category() {
    return {&CarProperties::handlingList,
            &CarProperties::SelectHandling,
            &CarProperties::UseHandling,
            &CarProperties::GetHandling,
            "HANDLING",
            std::nullopt,
            true};
}
template <>
constexpr Category<Roof> category() {
    return {&CarProperties::roofList,
            &CarProperties::SelectRoof,
            &CarProperties::UseRoof,
            &CarProperties::GetRoof,
            "ROOF",
            0.0f,
            false};
}
template <>
constexpr Category<Suspension> category() {
    return {&CarProperties::suspensionList,
            &CarProperties::SelectSuspension,
            &CarProperties::UseSuspension,
            &CarProperties::GetSuspension,
            "SUSPENSION",
            0.5f,
            false};
}

constexpr std::string_view kCaller = "ModificationButtonEvents";

GarageMenu* menu() {
    if (!GarageMenu::instance) engine::log::warning("ModificationButtonEvents: no menu HUD in the scene");
    return GarageMenu::instance.get();
}

CarProperties* shownCar() {
    CarProperties* car = GarageManager::instance ? GarageManager::instance->activeCarProperties() : nullptr;
    if (!car) engine::log::warning("ModificationButtonEvents: the garage shows no car with properties");
    return car;
}

void refreshFeatures(const CarProperties& car) {
    if (CarFeaturesManager::instance) CarFeaturesManager::instance->setValues(car);
}

template <class T>
engine::Component* child(engine::GameObject& entry, std::string_view name) {
    engine::Transform* found = entry.transform().find(name);
    return found ? found->gameObject().getComponent<T>() : nullptr;
}

// "Paint 2 (1,500$)": the category word, one space, the position from 1, the price.
std::string entryTitle(std::string_view key, std::size_t position, int price) {
    LanguageManager* language = LanguageManager::instance();
    const std::string word =
        language ? language->GetKeyValue(key, TextTransform::Capitalize) : std::string(key);
    return word + " " + std::to_string(position) + " (" +
           formatNumber(static_cast<std::int64_t>(price), "#,##0") + "$)";
}

}  // namespace

void ModificationButtonEvents::onEnable() {
    hidePurchaseButtons();
}

void ModificationButtonEvents::PaintClickEvent() {
    openList<Paint>();
}
void ModificationButtonEvents::EngineClickEvent() {
    openList<Engine>();
}
void ModificationButtonEvents::RimClickEvent() {
    openList<Rim>();
}
void ModificationButtonEvents::BrakeClickEvent() {
    openList<Brake>();
}
void ModificationButtonEvents::SpoilerClickEvent() {
    openList<Spoiler>();
}
void ModificationButtonEvents::HandlingClickEvent() {
    openList<Handling>();
}
void ModificationButtonEvents::RoofClickEvent() {
    openList<Roof>();
}
void ModificationButtonEvents::SuspensionClickEvent() {
    openList<Suspension>();
}

template <class T>
void ModificationButtonEvents::openList() {
    constexpr Category<T> kind = category<T>();
    GarageMenu* hud = menu();
    if (kind.transparency && hud) hud->setTransparancy(*kind.transparency);
    scrollViewContentClear();
    CarProperties* car = shownCar();
    if (!car) return;
    const std::vector<T>& items = car->*kind.list;
    for (std::size_t i = 0; i < items.size(); ++i)
        addEntry<T>(*car, i);
    GeneralClickEvent(kind.statBars);
}

template <class T>
void ModificationButtonEvents::addEntry(CarProperties& car, std::size_t index) {
    constexpr Category<T> kind = category<T>();
    if (!ScrollViewItem || !modificationListContent) {
        engine::log::warning("ModificationButtonEvents: no entry template or list to fill");
        return;
    }
    const T& item = (car.*kind.list)[index];
    engine::GameObject& entry =
        engine::GameObject::instantiate(*ScrollViewItem, modificationListContent.get());
    // Numbered, so an input script can press the third entry as "ScrollViewItem3".
    entry.setName(ScrollViewItem->name() + std::to_string(index + 1));
    entry.setActive(true);
    if (auto* icon = static_cast<engine::Image*>(child<engine::Image>(entry, "Icon"))) {
        icon->setSprite(iconOf(item));
        if constexpr (std::is_same_v<T, Paint>) icon->setColor(item.color);
    }
    if (auto* background = static_cast<engine::Image*>(child<engine::Image>(entry, "IconBg"))) {
        const GarageMenu* hud = menu();
        if (hud) background->setSprite(item.purchased() ? hud->BlueButton : hud->RedButton);
    }
    if (engine::Transform* correct = entry.transform().find("Correct"))
        correct->gameObject().setActive(item.used(car.carId));
    if (auto* title = static_cast<engine::Text*>(child<engine::Text>(entry, "Title")))
        title->setText(entryTitle(kind.title, index + 1, item.price));
    if (auto* button = entry.getComponent<engine::Button>()) {
        button->onClick.removeAllListeners();
        button->onClick.addListener([this, index] { itemClick<T>(index); });
    }
    if ((car.*kind.fitted)(std::nullopt) == &item) itemClick<T>(index);
}

engine::SpriteHandle ModificationButtonEvents::iconOf(const Paint&) const {
    return iconCar;
}

template <class T>
engine::SpriteHandle ModificationButtonEvents::iconOf(const T& item) const {
    return itemIcon ? itemIcon(item.image) : engine::SpriteHandle();
}

template <class T>
void ModificationButtonEvents::afterSelect(CarProperties& car, const T& item) {
    if constexpr (category<T>().statBars) refreshFeatures(car);
    if constexpr (std::is_same_v<T, Suspension>) setShown(AirSuspension, item.air);
}

template <class T>
void ModificationButtonEvents::itemClick(std::size_t index) {
    constexpr Category<T> kind = category<T>();
    CarProperties* car = shownCar();
    if (!car || index >= (car->*kind.list).size()) return;
    const T& item = (car->*kind.list)[index];
    (car->*kind.select)(&item);
    afterSelect(*car, item);
    hidePurchaseButtons();
    if (item.purchased()) {
        if (item.used(car->carId) || !useButton) return;
        useButton->onClick.addListener([this, index] { useItem<T>(index); });
        useButton->gameObject().setActive(true);
    } else if (buyButton) {
        buyButton->onClick.addListener([this, index] { buyItem<T>(index); });
        buyButton->gameObject().setActive(true);
    }
}

template <class T>
void ModificationButtonEvents::useItem(std::size_t index) {
    constexpr Category<T> kind = category<T>();
    CarProperties* car = shownCar();
    if (!car || index >= (car->*kind.list).size()) return;
    (car->*kind.use)(&(car->*kind.list)[index]);
    openList<T>();
    if (useButton) useButton->gameObject().setActive(false);
}

template <class T>
void ModificationButtonEvents::buyItem(std::size_t index) {
    constexpr Category<T> kind = category<T>();
    CarProperties* car = shownCar();
    if (!car || index >= (car->*kind.list).size()) return;
    const T& item = (car->*kind.list)[index];
    // A bought item is fitted at once, in the purchase's own commit.
    const PurchaseResult result = item.Buy([&] { (car->*kind.use)(&item); });
    BuyProperty(result, [this] { openList<T>(); });
    if (result != PurchaseResult::PurchaseSuccessful) return;
    afterSelect(*car, item);
    if (useButton) useButton->gameObject().setActive(false);
}

void ModificationButtonEvents::GeneralClickEvent(bool featuresActiveSelf) {
    ScreenStack* stack = screens(kCaller);
    if (!menu() || !stack) return;
    stack->push({"ModificationList",
                 [featuresActiveSelf] {
                     GarageMenu* hud = menu();
                     setShown(hud->modificationPanel, false);
                     setShown(hud->modificationListScrollView, true);
                     setShown(hud->carFeaturesPanel, featuresActiveSelf);
                     hud->placeCarFeatures(kListFeaturesY);
                 },
                 [this] { listBack(); }});
}

void ModificationButtonEvents::scrollViewContentClear() {
    if (!modificationListContent) return;
    // Taken out of the list at once, so a list rebuilt in the same frame holds only its new entries.
    while (engine::Transform* entry = modificationListContent->child(0)) {
        entry->gameObject().setActive(false);
        entry->setParent(nullptr, false);
        engine::GameObject::destroy(entry->gameObject());
    }
}

void ModificationButtonEvents::BuyProperty(PurchaseResult result, const std::function<void()>& action) {
    switch (result) {
        case PurchaseResult::PurchaseSuccessful:
            if (action) action();
            break;
        case PurchaseResult::DeficientMoney:
            // From the list back to the main menu, through the category buttons and the showroom.
            DialogPanel::Ask(
                {"WARNING", true, "DEFICIENT_MONEY_QUESTION", "YES", "NO"},
                [] {
                    if (ScreenStack* stack = screens(kCaller)) stack->popToMainMenu();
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

void ModificationButtonEvents::listBack() {
    setShown(AirSuspension, false);
    if (CarProperties* car = shownCar()) {
        car->SelectDefaultProperty();
        refreshFeatures(*car);
    }
    if (GarageMenu* hud = menu()) {
        setShown(hud->modificationPanel, true);
        setShown(hud->modificationListScrollView, false);
        hud->placeCarFeatures(kCategoriesFeaturesY);
        setShown(hud->carFeaturesPanel, true);
        hud->setTransparancy(0.8f);
    }
    // Leaving the category buttons after a list puts the stat bars where this view's own step does.
    if (ScreenStack* stack = screens(kCaller)) stack->setTopClose([this] { BackClickEvent(); });
}

void ModificationButtonEvents::BackClickEvent() {
    GarageMenu* hud = menu();
    if (!hud) return;
    setShown(hud->modificationPanel, false);
    setShown(hud->modificationListScrollView, false);
    hud->placeCarFeatures(kShowroomFeaturesY);
    setShown(hud->carChangePanel, true);
}

void ModificationButtonEvents::hidePurchaseButtons() {
    for (const engine::Ref<engine::Button>& button : {buyButton, useButton}) {
        if (!button) continue;
        button->gameObject().setActive(false);
        button->onClick.removeAllListeners();
    }
}

}  // namespace game
