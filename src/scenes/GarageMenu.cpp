#include "scenes/GarageMenu.hpp"

#include <functional>
#include <string>
#include <utility>

#include "garage/AirSuspensionManager.hpp"
#include "garage/CarFeaturesManager.hpp"
#include "garage/GarageManager.hpp"
#include "garage/ModificationButtonEvents.hpp"
#include "garage/ModificationEntry.hpp"
#include "hud/FreeCamera.hpp"
#include "hud/FreeCameraTouch.hpp"
#include "localisation/LanguageTextUIHelper.hpp"
#include "menus/MenuUI.hpp"
#include "menus/MenuUIEvents.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/LayoutGroup.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "scenes/GameSprites.hpp"
#include "scenes/GaragePanels.hpp"
#include "scenes/LevelPanelBuilder.hpp"
#include "scenes/MenuPanels.hpp"
#include "scenes/Palette.hpp"
#include "scenes/UiBuilder.hpp"
#include "services/ScreenStack.hpp"

namespace scenes {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using game::TextTransform;
using ui::Place;

using namespace palette;

// Bottom-up placement with the pivot at the bottom centre, as the stat bars' heights are given.
Place fromBottom(Vec2 anchor, Vec2 position, Vec2 size) {
    return {anchor, anchor, position, size, {0.5f, 0.0f}};
}

Button& menuButton(Transform& parent, std::string name, const Place& place, Color color, const char* key,
                   std::function<void()> onClick) {
    Button& button = ui::roundButton(parent, std::move(name), place, color);
    // Without a key the caption is written by the code that shows the button.
    if (key) ui::caption(button).addComponent<game::LanguageTextUIHelper>(key, TextTransform::UpperCase);
    if (onClick) button.onClick.addListener(std::move(onClick));
    return button;
}

Button& iconButton(Transform& parent, std::string name, const Place& place, const char* icon,
                   std::function<void()> onClick) {
    engine::Image& back = ui::image(parent, std::move(name), place, kPanel);
    back.setSprite(GameSprites::circle());
    engine::Image& picture = ui::image(back.transform(), "Icon", Place::fill(), Color::white());
    picture.setSprite(GameSprites::icon(icon));
    picture.setRaycastTarget(false);
    Button& button = back.gameObject().addComponent<Button>();
    button.onClick.addListener(std::move(onClick));
    return button;
}

GameObject& panelRoot(Transform& parent, std::string name, const Place& place, bool shown) {
    GameObject& root = ui::rect(parent, std::move(name), place).gameObject();
    root.setActive(shown);
    return root;
}

game::GarageManager* garage() {
    return game::GarageManager::instance.get();
}

// Calls a garage operation if the garage is there when the button is pressed.
std::function<void()> onGarage(void (game::GarageManager::*operation)()) {
    return [operation] {
        if (game::GarageManager* manager = garage()) (manager->*operation)();
    };
}

// A part of the screen the camera frames the car in, by its margins from the parent's edges.
engine::Ref<engine::RectTransform> carFrame(Transform& parent, std::string name, float left, float right,
                                            float bottom, float top) {
    const Place margins{{0, 0},
                        {1, 1},
                        {(left - right) * 0.5f, (bottom - top) * 0.5f},
                        {-left - right, -bottom - top},
                        {0.5f, 0.5f}};
    return engine::Ref<engine::RectTransform>(ui::rect(parent, std::move(name), margins));
}

// Drags and pinches on the view behind every control turn and zoom the camera.
void buildCameraTouch(Transform& garageRoot, game::FreeCamera& camera) {
    engine::Image& surface = ui::image(garageRoot, "cameraTouch", Place::fill(), kClear);
    surface.gameObject().addComponent<game::FreeCameraTouch>().camera = engine::Ref<game::FreeCamera>(camera);
}

// Above the stat bars, on a panel of its own so that it reads over the hall.
engine::Ref<engine::Text> buildCarName(Transform& parent) {
    constexpr float kTop = game::GarageManager::kShowroomFeaturesY + 280.0f + 12.0f;
    engine::Image& back = ui::image(parent, "carName", fromBottom({0, 0}, {530, kTop}, {540, 72}), kOverlay);
    back.setSprite(GameSprites::roundedPanel());
    back.setRaycastTarget(false);
    engine::Text& name = ui::label(back.transform(), "Text", Place::fill(), "", 40);
    name.setRaycastTarget(false);
    return engine::Ref<engine::Text>(name);
}

void buildCarChangePanel(Transform& garageRoot, game::MenuUI& hud, game::FreeCamera& camera) {
    GameObject& panel = panelRoot(garageRoot, "carChangePanel", Place::fill(), true);
    Transform& at = panel.transform();
    hud.carChangePanel = panel;
    // Right of the stat bars, between the top buttons, the paging arrows and the bottom buttons.
    camera.frames.push_back(carFrame(at, "carFrame", 820, 170, 130, 110));
    iconButton(at, "previousButton", Place::at({0, 0.5f}, {90, 40}, {110, 110}), "ArrowLeft",
               onGarage(&game::GarageManager::PreviousCar));
    iconButton(at, "nextButton", Place::at({1, 0.5f}, {-90, 40}, {110, 110}), "ArrowRight",
               onGarage(&game::GarageManager::NextCar));
    hud.modificationButton =
        menuButton(at, "modificationButton", fromBottom({0.5f, 0}, {-400, 34}, {260, 76}), kNeutral, "MODIFY",
                   onGarage(&game::GarageManager::ModificationCar));
    menuButton(at, "seeButton", fromBottom({0.5f, 0}, {-120, 34}, {260, 76}), kNeutral, "SEE",
               onGarage(&game::GarageManager::SeeCar));
    // Wide enough for the dearest car's price in Turkish.
    hud.useCarButton = menuButton(at, "useCarButton", fromBottom({0.5f, 0}, {210, 34}, {380, 76}), kPositive,
                                  "USE", onGarage(&game::GarageManager::UseCar));
    hud.carNameText = buildCarName(at);
    // The garage binds the purchase and writes the price on it.
    hud.buyCarButton =
        menuButton(at, "buyCarButton", fromBottom({0.5f, 0}, {210, 34}, {380, 76}), kBuy, nullptr, {});
}

// The template of one list entry: its background shows owned or not, the icon the item, the tick the
// fitted one, the title its name and price.
GameObject& buildEntryTemplate(Transform& parent) {
    engine::RectTransform& entry =
        ui::rect(parent, "ScrollViewItem", Place::at({0, 0.5f}, {0, 0}, {220, 230}));
    Transform& at = entry.transform();
    auto& parts = entry.gameObject().addComponent<game::ModificationEntry>();
    parts.background = ui::image(at, "IconBg", Place::fill(), Color::white());
    parts.icon = ui::image(at, "Icon", Place::at({0.5f, 1}, {0, -80}, {130, 130}), Color::white());
    parts.icon->setRaycastTarget(false);
    parts.title = ui::label(at, "Title", Place::at({0.5f, 0}, {0, 40}, {206, 56}), "", 22);
    engine::Image& tick = ui::image(at, "Correct", Place::at({1, 1}, {-30, -30}, {44, 44}), Color::white());
    tick.setSprite(GameSprites::tick());
    tick.setRaycastTarget(false);
    parts.tick = tick.gameObject();
    entry.gameObject().addComponent<Button>();
    entry.gameObject().setActive(false);
    return entry.gameObject();
}

void buildItemList(Transform& garageRoot, game::MenuUI& hud, game::ModificationButtonEvents& events) {
    const Place strip{{0, 0}, {1, 0}, {0, 30}, {-80, 250}, {0.5f, 0}};
    GameObject& view = panelRoot(garageRoot, "modificationListScrollView", strip, false);
    hud.modificationListScrollView = view;
    Transform& at = view.transform();
    ui::image(at, "Background", Place::fill(), kPanel).setSprite(GameSprites::roundedPanel());
    engine::RectTransform& viewport =
        ui::rect(at, "Viewport", Place{{0, 0}, {1, 1}, {0, 0}, {-20, -10}, {0.5f, 0.5f}});
    engine::RectTransform& content =
        ui::rect(viewport.transform(), "Content", Place{{0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f}});
    viewport.gameObject().addComponent<engine::RectMask>();
    auto& row = content.gameObject().addComponent<engine::LayoutGroup>();
    row.setAxis(engine::LayoutGroup::Axis::Horizontal);
    row.setSpacing(18);
    row.setPadding({10, 10, 10, 10});
    row.setFitContent(true);
    row.setExpandAcross(false);
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.setViewport(&viewport);
    scroll.setContent(&content);
    scroll.setVertical(false);
    events.modificationListContent = content.transform();
    events.ScrollViewItem = buildEntryTemplate(at);
    events.buyButton =
        menuButton(at, "buyButton", fromBottom({1, 1}, {-190, 20}, {340, 76}), kBuy, "BUY", {});
    events.useButton =
        menuButton(at, "useButton", fromBottom({1, 1}, {-190, 20}, {340, 76}), kPositive, "USE", {});
}

void buildModification(Transform& garageRoot, game::MenuUI& hud) {
    GameObject& panel =
        panelRoot(garageRoot, "modificationPanel", fromBottom({1, 0}, {-510, 30}, {1000, 210}), false);
    hud.modificationPanel = panel;
    auto& events = panel.addComponent<game::ModificationButtonEvents>();
    events.iconCar = GameSprites::icon("CarSilhouette");
    events.itemIcon = [](std::string_view name) { return GameSprites::icon(name); };
    const engine::Ref<game::ModificationButtonEvents> target(events);
    game::forEachCategory([&]<class T>(std::type_identity<T>) {
        constexpr game::UpgradeCategory category = game::categoryOf<T>();
        // Four across, two down, under the car.
        const int slot = category.menuSlot;
        const Vec2 position{-375.0f + static_cast<float>(slot % 4) * 250.0f, slot < 4 ? 52.0f : -53.0f};
        Button& button = menuButton(panel.transform(), std::string(category.word) + "Button",
                                    Place::at({0.5f, 0.5f}, position, {236, 92}), kNeutral,
                                    category.textKey.data(), [target] {
                                        if (target) target->openList<T>();
                                    });
        // Sized for the longest word, "SÜSPANSİYON".
        button.gameObject().getComponentInChildren<engine::Text>(true)->setFontSize(28);
    });
    buildItemList(garageRoot, hud, events);
    events.AirSuspension = buildAirSuspension(garageRoot, Place::at({1, 0.5f}, {-250, 80}, {400, 380}), [] {
                               return garage() ? garage()->activeCarProperties() : nullptr;
                           }).gameObject();
}

// The showroom view and the views the garage switches to from it; hidden behind the main menu at first.
void buildGarageView(Transform& canvas, game::MenuUI& hud, game::FreeCamera& camera) {
    GameObject& root = panelRoot(canvas, "garage", Place::fill(), false);
    Transform& at = root.transform();
    hud.garage = root;
    buildCameraTouch(at, camera);
    Transform& column =
        ui::rect(at, "FeaturesColumn", Place{{0, 0}, {0, 1}, {260, 0}, {540, 0}, {0, 0.5f}}).transform();
    hud.carFeaturesPanel =
        buildCarFeatures(column,
                         fromBottom({0.5f, 0}, {0, game::GarageManager::kShowroomFeaturesY}, {540, 280}))
            .gameObject();
    buildCarChangePanel(at, hud, camera);
    // Viewing the car: the whole screen but for the buttons at the top.
    const engine::Ref<engine::RectTransform> viewing = carFrame(at, "viewFrame", 60, 60, 100, 110);
    viewing->gameObject().setActive(false);
    hud.shownWhileViewing.push_back(viewing->gameObject());
    camera.frames.push_back(viewing);
    // Modifying it: above the item buttons and lists.
    camera.frames.push_back(carFrame(at, "modificationFrame", 60, 60, 300, 110));
    buildModification(at, hud);
    // Red, as every back button, so that it reads over the car and the hall alike.
    hud.backButton =
        menuButton(at, "backButton", Place::at({0, 1}, {130, -60}, {210, 76}), kNegative, "BACK", {});
    hud.shareButton = menuButton(at, "shareButton", fromBottom({1, 0}, {-190, 34}, {300, 76}), kNeutral,
                                 "SHARE", onGarage(&game::GarageManager::Share));
    hud.shareButton->gameObject().setActive(false);
}

// The list of cars goes in before the manager wakes, which freezes them in the showroom.
void buildGarageManager(std::vector<game::Car> cars) {
    GameObject& object = GameObject::create("GarageManager");
    object.setActive(false);
    auto& manager = object.addComponent<game::GarageManager>();
    manager.carList = std::move(cars);
    object.setActive(true);
}

void show(const engine::Ref<GameObject>& open, const engine::Ref<GameObject>& close) {
    game::setShown(close, false);
    game::setShown(open, true);
}

// A screen over the main menu, which it hides while it is open.
game::ScreenStack::Screen overMainMenu(std::string name, const engine::Ref<GameObject>& mainMenu,
                                       const engine::Ref<GameObject>& screen) {
    return {std::move(name), [mainMenu, screen] { show(screen, mainMenu); },
            [mainMenu, screen] { show(mainMenu, screen); }};
}

// Each button of the main menu opens its screen; the back and close buttons go back one screen.
void bindScreens(game::ScreenStack& stack, const MainMenuButtons& menu, const game::MenuUI& hud,
                 const LevelPanelScreen& levels, const SettingsScreen& settings) {
    const engine::Ref<game::ScreenStack> screens(stack);
    game::ScreenStack::Screen garageView = overMainMenu("Garage", hud.mainMenu, hud.garage);
    garageView.open = [open = garageView.open] {
        open();
        // The stat bars wake with the garage view, and the language may have changed meanwhile.
        if (game::GarageManager* manager = garage()) manager->refreshView();
    };
    garageView.close = [] {
        if (game::GarageManager* manager = garage()) manager->BackButtonBaseEvent();
    };
    const game::ScreenStack::Screen levelPanel =
        overMainMenu("LevelPanel", hud.mainMenu, levels.panel.gameObject());
    const game::ScreenStack::Screen settingsScreen =
        overMainMenu("Settings", hud.mainMenu, engine::Ref<GameObject>(settings.screen));
    auto opens = [screens](game::ScreenStack::Screen screen) {
        return [screens, screen] {
            if (screens) screens->push(screen);
        };
    };
    const auto back = [screens] {
        if (screens) screens->pop();
    };
    menu.garageButton.onClick.addListener(opens(garageView));
    menu.levelButton.onClick.addListener(opens(levelPanel));
    menu.settingsButton.onClick.addListener(opens(settingsScreen));
    hud.backButton->onClick.addListener(back);
    levels.closeButton.onClick.addListener(back);
    settings.closeButton.onClick.addListener(back);
}

}  // namespace

void buildGarageMenu(std::vector<game::Car> cars, game::FreeCamera& camera) {
    engine::Canvas& canvas = engine::Canvas::create("MenuCanvas");
    canvas.setReferenceResolution({1920.0f, 1080.0f});
    Transform& at = canvas.transform();
    game::MenuUI& hud = buildMenuUI(at);
    hud.BlueButton = GameSprites::ownedItem();
    hud.RedButton = GameSprites::forSaleItem();
    auto& events = canvas.gameObject().addComponent<game::MenuUIEvents>();
    MainMenuButtons menu = buildMainMenu(at, events);
    hud.mainMenu = menu.playButton.transform().parent()->gameObject();
    buildGarageView(at, hud, camera);
    // Behind the main menu and its screens: right of the menu's buttons.
    camera.frames.push_back(carFrame(at, "menuFrame", 480, 60, 60, 110));
    hud.hiddenWhileViewing.push_back(hud.moneyPanel);
    LevelPanelScreen levels = buildLevelPanel(at);
    SettingsScreen settings = buildSettingsScreen(at);
    bindScreens(canvas.gameObject().addComponent<game::ScreenStack>(), menu, hud, levels, settings);
    buildGarageManager(std::move(cars));
}

}  // namespace scenes
