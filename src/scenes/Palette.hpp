#pragma once

#include "platform/math/Vector.hpp"

// The colours of the game's interface, so every screen speaks with one voice.
namespace scenes::palette {

using engine::Color;

// Menus, dialogs, the level panel and the garage's buttons over the car: nearly opaque.
inline constexpr Color kPanel{0.09f, 0.1f, 0.13f, 0.96f};
// Behind the whole screen: the menu's vignette, the loading screen.
inline constexpr Color kScreen{0.02f, 0.02f, 0.03f, 1.0f};
inline constexpr Color kLoadingScreen{0.05f, 0.06f, 0.08f, 1.0f};
// Over the screen behind a dialog.
inline constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
// A card on a panel.
inline constexpr Color kCard{0.15f, 0.16f, 0.2f, 1.0f};
// Panels and buttons over the 3D view (the stat bars, the air suspension, the driving HUD): the scene
// shows through.
inline constexpr Color kOverlay{0.05f, 0.06f, 0.08f, 0.6f};
inline constexpr Color kOverlayButton{0.08f, 0.09f, 0.11f, 0.8f};

// What a button does: go on, choose, stop or go back, spend money.
inline constexpr Color kPositive{0.16f, 0.55f, 0.3f, 1.0f};
inline constexpr Color kNeutral{0.2f, 0.36f, 0.7f, 1.0f};
inline constexpr Color kNegative{0.7f, 0.2f, 0.2f, 1.0f};
inline constexpr Color kBuy{0.85f, 0.45f, 0.1f, 1.0f};

// The road's messages on the driving HUD: the wrong-way warning and the close overtake's cheer.
inline constexpr Color kRoadWarning{1.0f, 0.25f, 0.2f, 1.0f};
inline constexpr Color kRoadCheer{1.0f, 0.85f, 0.2f, 1.0f};

// The game's red: loading progress.
inline constexpr Color kAccent{0.93f, 0.22f, 0.16f, 1.0f};
// Captions beside the figures they name.
inline constexpr Color kDim{0.75f, 0.78f, 0.82f, 1.0f};
// The empty part of a slider or bar, on a panel and on a card.
inline constexpr Color kTrack{0.18f, 0.19f, 0.22f, 1.0f};
inline constexpr Color kCardTrack{0.24f, 0.25f, 0.29f, 1.0f};
inline constexpr Color kSwitchOff{0.36f, 0.38f, 0.42f, 1.0f};

// The stat bars: the figure now, and how far the category's top upgrades would take it.
inline constexpr Color kStatActive{0.95f, 0.2f, 0.12f, 1.0f};
inline constexpr Color kStatIncrease{0.95f, 0.62f, 0.15f, 0.55f};
inline constexpr Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace scenes::palette
