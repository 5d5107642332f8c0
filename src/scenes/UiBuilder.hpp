#pragma once

#include <string>

#include "platform/math/Vector.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

// Small helpers the scene builders lay their UI out with. Positions and sizes are canvas units.
namespace scenes::ui {

struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 position{0.0f, 0.0f};
    engine::Vec2 size{100.0f, 100.0f};
    engine::Vec2 pivot{0.5f, 0.5f};

    // Stretched over the whole parent.
    static Place fill() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}; }
    // At a point of the parent (0..1 across and up), with a size.
    static Place at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
        return {anchor, anchor, position, size, {0.5f, 0.5f}};
    }
};

engine::RectTransform& rect(engine::Transform& parent, std::string name, const Place& place);
engine::Image& image(engine::Transform& parent, std::string name, const Place& place, engine::Color color);
engine::Text& label(engine::Transform& parent, std::string name, const Place& place, std::string text,
                    int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = engine::Color::white());
// A button with a background image and a label child "Text".
engine::Button& button(engine::Transform& parent, std::string name, const Place& place, std::string text,
                       engine::Color color);
// The game's button: a rounded panel of `color` with an empty caption "Text".
engine::Button& roundButton(engine::Transform& parent, std::string name, const Place& place,
                            engine::Color color);
// The object of a button's caption, to bind a text key to.
engine::GameObject& caption(engine::Button& button);
// A horizontal slider: background, a fill that follows the value, and a handle when asked for.
engine::Slider& slider(engine::Transform& parent, std::string name, const Place& place,
                       engine::Color background, engine::Color fill, bool withHandle);

}  // namespace scenes::ui
