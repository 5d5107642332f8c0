#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "garage/Purchase.hpp"
#include "garage/UpgradeItems.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Sprite.hpp"

namespace game {

class CarProperties;
class ModificationEntry;

// The garage's modification view: eight category buttons, each opening a list of that category's items
// for the shown car. Clicking an entry tries the item on; the buy or use button then offers what the
// item's state allows. Leaving the list puts the fitted items back.
class ModificationButtonEvents : public engine::Component {
  public:
    engine::Ref<engine::Transform> modificationListContent;
    engine::SpriteHandle iconCar;
    // An entry: a button with the children "Correct", "Icon", "IconBg" and "Title", which its
    // ModificationEntry points at.
    engine::Ref<engine::GameObject> ScrollViewItem;
    engine::Ref<engine::GameObject> AirSuspension;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::Button> useButton;
    // The picture named by an item's `image` (set by the scene, which owns the pictures).
    std::function<engine::SpriteHandle(std::string_view)> itemIcon;

    void onEnable() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(modificationListContent, ScrollViewItem, AirSuspension, buyButton, useButton);
    }

    // Opens the list of a category, by its item struct; its button's click.
    template <class T>
    void openList();
    // The same by name for each category: PaintClickEvent, EngineClickEvent and so on.
#define REDLINE_CLICK_EVENT(Type, ...) \
    void Type##ClickEvent() {          \
        openList<Type>();              \
    }
    REDLINE_UPGRADE_CATEGORIES(REDLINE_CLICK_EVENT)
#undef REDLINE_CLICK_EVENT

    void GeneralClickEvent(bool featuresActiveSelf);
    void scrollViewContentClear();
    void BuyProperty(PurchaseResult result, const std::function<void()>& action);
    void BackClickEvent();

  private:
    template <class T>
    void addEntry(CarProperties& car, std::size_t index);
    template <class T>
    void fillEntry(const ModificationEntry& parts, const T& item, std::string_view carId,
                   std::size_t index) const;
    template <class T>
    void itemClick(std::size_t index);
    template <class T>
    void useItem(std::size_t index);
    template <class T>
    void buyItem(std::size_t index);
    template <class T>
    void afterSelect(CarProperties& car, const T& item);

    engine::SpriteHandle iconOf(const Paint& paint) const;
    template <class T>
    engine::SpriteHandle iconOf(const T& item) const;
    void hidePurchaseButtons();
    void listBack();
};

}  // namespace game
