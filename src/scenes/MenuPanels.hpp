#pragma once

#include "menus/MenuUI.hpp"
#include "menus/MenuUIEvents.hpp"
#include "menus/SettingsPanel.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Button.hpp"
#include "services/DialogPanel.hpp"

// Builders of the garage menu's panels, for the scene builders to place. Every label is bound to a
// language key; objects carry the names of the fields that hold them.
namespace scenes {

// The dialog over the whole canvas, hidden until shown.
game::DialogPanel& buildDialogPanel(engine::Transform& canvas);

// The menu HUD: the background over the canvas and the money panel at the top right. The level
// result is handed in, as the HUD shows it the moment it wakes.
game::MenuUI& buildMenuUI(engine::Transform& canvas);

struct MainMenuButtons {
    engine::Button& levelButton;
    engine::Button& playButton;
    engine::Button& garageButton;
    engine::Button& settingsButton;
    engine::Button& freeCashButton;
    engine::Button& quitButton;
};

// The main menu's column of buttons with the language flag under it; play, free cash and quit are
// bound to the events, level, garage and settings are left to the scene, which owns the panels they
// open. The column carries the menu's attract mode.
MainMenuButtons buildMainMenu(engine::Transform& parent, game::MenuUIEvents& events);

// The caption of a demo drive over its driving scene, on a clear cover that takes every tap.
void buildDemoDriveOverlay();

// The settings screen's quality and steering choices, hidden until opened.
game::SettingsPanel& buildSettingsPanel(engine::Transform& canvas);

struct SettingsScreen {
    engine::GameObject& screen;
    engine::Button& closeButton;
};

// The whole settings screen, hidden until opened: the quality and steering choices, the music and
// effect volumes and a close button (which the scene binds).
SettingsScreen buildSettingsScreen(engine::Transform& canvas);

}  // namespace scenes
