/*
 * Fills the list of one upgrade category for the shown car and handles picking, buying and fitting
 * its items. openList clears and refills the scroll view, then pushes the list screen. A pressed
 * entry reaches itemClick, which selects the item on the car and wires one of two shared buttons
 * to useItem or buyItem; both rebuild the list once an item is fitted. Listeners hold positions,
 * not items, and ask the garage for its car on each press. listBack is the closing step of the
 * list.
 */
#include "garage/ModificationButtonEvents.hpp"

#include <optional>
#include <string>
#include <vector>

#include "garage/CarFeaturesManager.hpp"
#include "garage/CarProperties.hpp"
#include "garage/GarageManager.hpp"
#include "garage/GarageMenu.hpp"
#include "garage/ModificationEntry.hpp"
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

// Anchored height of the stat bars while an item list is open; listBack returns them to the
// category height, 75.
constexpr float kListFeaturesY = 780.0f;
constexpr float kCategoriesFeaturesY = GarageManager::kModificationFeaturesY;
constexpr float kShowroomFeaturesY = 175.0f;

constexpr std::string_view kCaller = "ModificationButtonEvents";

GarageMenu* menu() {
    if (!GarageMenu::instance) engine::log::warning("ModificationButtonEvents: no menu HUD in the scene");
    return GarageMenu::instance.get();
}

// Null when there is no garage manager, no car is shown yet or the car has no properties. Asked
// for on each action, since the shown car can change between presses.
CarProperties* shownCar() {
    CarProperties* car = GarageManager::instance ? GarageManager::instance->activeCarProperties() : nullptr;
    if (!car) engine::log::warning("ModificationButtonEvents: the garage shows no car with properties");
    return car;
}

void refreshFeatures(const CarProperties& car) {
    if (CarFeaturesManager::instance) CarFeaturesManager::instance->setValues(car);
}

// "Paint 2 (1,500$)": the category word, one space, the position from 1, the price.
std::string entryTitle(std::string_view key, std::size_t position, int price) {
    LanguageManager* language = LanguageManager::instance();
    // Without a language manager the raw key stands in for the word.
    const std::string word =
        language ? language->GetKeyValue(key, TextTransform::Capitalize) : std::string(key);
    return word + " " + std::to_string(position) + " (" +
           formatNumber(static_cast<std::int64_t>(price), "#,##0") + "$)";
}

}  // namespace

// Starts with neither button visible nor wired, so nothing from an earlier visit can be pressed.
void ModificationButtonEvents::onEnable() {
    hidePurchaseButtons();
}

// The item type alone picks the category: its list, its title key, its background alpha and
// whether the stat bars are shown all follow from T.
template <class T>
void ModificationButtonEvents::openList() {
    constexpr UpgradeCategory kind = categoryOf<T>();
    GarageMenu* hud = menu();
    // A category without a value of its own keeps the current background.
    if (kind.listTransparency && hud) hud->setTransparancy(*kind.listTransparency);
    // Cleared before the car is looked up, so with no car the list stays empty and no screen is
    // pushed.
    scrollViewContentClear();
    CarProperties* car = shownCar();
    if (!car) return;
    const std::vector<T>& items = car->list<T>();
    for (std::size_t i = 0; i < items.size(); ++i)
        addEntry<T>(*car, i);
    GeneralClickEvent(kind.statBars);
}

template <class T>
void ModificationButtonEvents::addEntry(CarProperties& car, std::size_t index) {
    if (!ScrollViewItem || !modificationListContent) {
        engine::log::warning("ModificationButtonEvents: no entry template or list to fill");
        return;
    }
    // The index comes from openList's loop over this same list, so it is in range.
    const T& item = car.list<T>()[index];
    engine::GameObject& entry =
        engine::GameObject::instantiate(*ScrollViewItem, modificationListContent.get());
    // Numbered, so an input script can press the third entry as "ScrollViewItem3".
    entry.setName(ScrollViewItem->name() + std::to_string(index + 1));
    entry.setActive(true);
    if (const ModificationEntry* parts = entry.getComponent<ModificationEntry>())
        fillEntry(*parts, item, car.carId, index);
    else
        engine::log::warning("ModificationButtonEvents: the entry template has no ModificationEntry; entry " +
                             entry.name() + " shows nothing of its item");
    if (auto* button = entry.getComponent<engine::Button>()) {
        // Listeners already on the entry are dropped, so a press runs only itemClick.
        button->onClick.removeAllListeners();
        button->onClick.addListener([this, index] { itemClick<T>(index); });
    }
    // The car points into this same list, so equal addresses mean the same item. Its entry is
    // clicked as soon as it is added, and the list opens with that item selected and the buttons
    // set for it.
    if (car.get<T>() == &item) itemClick<T>(index);
}

template <class T>
void ModificationButtonEvents::fillEntry(const ModificationEntry& parts, const T& item,
                                         std::string_view carId, std::size_t index) const {
    if (engine::Image* icon = parts.icon.get()) {
        icon->setSprite(iconOf(item));
        // Only paints tint the icon; other types have no colour applied here.
        if constexpr (std::is_same_v<T, Paint>) icon->setColor(item.color);
    }
    if (engine::Image* background = parts.background.get(); background && menu())
        background->setSprite(item.purchased() ? menu()->BlueButton : menu()->RedButton);
    // Asked per car id, so the tick concerns this car only.
    if (engine::GameObject* tick = parts.tick.get()) tick->setActive(item.used(carId));
    if (engine::Text* title = parts.title.get())
        title->setText(entryTitle(categoryOf<T>().textKey, index + 1, item.price));
}

// Being a plain function, this is preferred over the template below for paints: all of them share
// the car icon, which fillEntry then tints.
engine::SpriteHandle ModificationButtonEvents::iconOf(const Paint&) const {
    return iconCar;
}

template <class T>
engine::SpriteHandle ModificationButtonEvents::iconOf(const T& item) const {
    // With no icon lookup set, the entry gets an empty sprite handle.
    return itemIcon ? itemIcon(item.image) : engine::SpriteHandle();
}

template <class T>
void ModificationButtonEvents::afterSelect(CarProperties& car, const T& item) {
    // Decided at compile time, so categories without stat bars skip the refresh.
    if constexpr (categoryOf<T>().statBars) refreshFeatures(car);
    // Picking a suspension that is not air hides the object again; listBack hides it when the list
    // closes.
    if constexpr (std::is_same_v<T, Suspension>) setShown(AirSuspension, item.air);
}

template <class T>
void ModificationButtonEvents::itemClick(std::size_t index) {
    CarProperties* car = shownCar();
    // Checked on every press, because the car shown now may have a shorter list than the one the
    // entry was made for.
    if (!car || index >= car->list<T>().size()) return;
    const T& item = car->list<T>()[index];
    // Selected before afterSelect, which refreshes the stat bars from the car.
    car->select(&item);
    afterSelect(*car, item);
    // The two buttons are shared by all entries, so the previous item's listener has to go before
    // this one's is added.
    hidePurchaseButtons();
    if (item.purchased()) {
        // An item already in use on this car leaves both buttons hidden.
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
    CarProperties* car = shownCar();
    if (!car || index >= car->list<T>().size()) return;
    car->use(&car->list<T>()[index]);
    // Rebuilt so that the ticks follow the newly fitted item.
    openList<T>();
    if (useButton) useButton->gameObject().setActive(false);
}

template <class T>
void ModificationButtonEvents::buyItem(std::size_t index) {
    CarProperties* car = shownCar();
    if (!car || index >= car->list<T>().size()) return;
    const T& item = car->list<T>()[index];
    // A bought item is fitted at once, in the purchase's own commit.
    const PurchaseResult result = item.Buy([&] { car->use(&item); });
    // The list is rebuilt only on success; for a lack of money or a failed save BuyProperty opens
    // a dialog and the list stays as it is.
    BuyProperty(result, [this] { openList<T>(); });
    if (result != PurchaseResult::PurchaseSuccessful) return;
    // The item is still valid after the rebuild, which replaces the entries on screen and not the
    // car's own list.
    afterSelect(*car, item);
    if (useButton) useButton->gameObject().setActive(false);
}

void ModificationButtonEvents::GeneralClickEvent(bool featuresActiveSelf) {
    ScreenStack* stack = screens(kCaller);
    if (!menu() || !stack) return;
    // The flag is captured by value because the step belongs to the stack and may run after this
    // call has returned.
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
        // Detaching brings the next entry to position 0; the loop depends on it to move on and to
        // end.
        entry->setParent(nullptr, false);
        engine::GameObject::destroy(entry->gameObject());
    }
}

// The action runs only after a successful purchase and may be empty.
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
        // Reset before the refresh, so the stat bars are read from the car after its selection was
        // put back.
        car->SelectDefaultProperty();
        refreshFeatures(*car);
    }
    if (GarageMenu* hud = menu()) {
        setShown(hud->modificationPanel, true);
        setShown(hud->modificationListScrollView, false);
        hud->placeCarFeatures(kCategoriesFeaturesY);
        // Shown again unconditionally, as a category without stat bars had hidden the panel.
        setShown(hud->carFeaturesPanel, true);
        hud->setTransparancy(0.8f);
    }
    // Leaving the category buttons after a list puts the stat bars where this view's own step does.
    if (ScreenStack* stack = screens(kCaller)) stack->setTopClose([this] { BackClickEvent(); });
}

// Hides both the category buttons and the list, so it works from either, and brings back the
// paging controls.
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
        // The loop runs over copies of the references, but the buttons they refer to are the real
        // ones.
        button->gameObject().setActive(false);
        button->onClick.removeAllListeners();
    }
}

// The template bodies live in this source file, so each category's openList is instantiated here,
// which pulls in the other templates it uses. Without this, callers elsewhere would not link. A
// category added to the macro list is covered automatically.
#define REDLINE_INSTANTIATE(Type, ...) template void ModificationButtonEvents::openList<Type>();
REDLINE_UPGRADE_CATEGORIES(REDLINE_INSTANTIATE)
#undef REDLINE_INSTANTIATE

}  // namespace game
