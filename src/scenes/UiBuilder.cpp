/*
 * Small builders for UI parts, layered on one another: rect makes the placed object, image and
 * label add a graphic to it, and button and slider combine those. Each returns a reference to the
 * component or object the caller is most likely to adjust further. Where a control has inner
 * parts, the caller's place applies to the outer one and the inner ones are laid out relative to
 * it.
 */
#include "scenes/UiBuilder.hpp"

#include "platform/scene/GameObject.hpp"
#include "scenes/GameSprites.hpp"

namespace scenes::ui {

using engine::Color;
using engine::RectTransform;
using engine::Transform;

// The root of all the builders here: every object they create gets its name, parent and placement
// through this call.
RectTransform& rect(Transform& parent, std::string name, const Place& place) {
    RectTransform& r = RectTransform::create(std::move(name), &parent);
    r.setAnchors(place.anchorMin, place.anchorMax);
    r.setPivot(place.pivot);
    r.setAnchoredPosition(place.position);
    r.setSizeDelta(place.size);
    return r;
}

engine::Image& image(Transform& parent, std::string name, const Place& place, Color color) {
    RectTransform& r = rect(parent, std::move(name), place);
    auto& picture = r.gameObject().addComponent<engine::Image>();
    picture.setColor(color);
    return picture;
}

engine::Text& label(Transform& parent, std::string name, const Place& place, std::string text, int fontSize,
                    engine::TextAnchor alignment, Color color) {
    RectTransform& r = rect(parent, std::move(name), place);
    auto& words = r.gameObject().addComponent<engine::Text>(std::move(text));
    words.setFontSize(fontSize);
    words.setAlignment(alignment);
    words.setColor(color);
    words.setRaycastTarget(false);  // pressing a label presses what it sits on
    return words;
}

engine::Button& button(Transform& parent, std::string name, const Place& place, std::string text,
                       Color color) {
    engine::Image& background = image(parent, std::move(name), place, color);
    // The caption scales with the button: a height of 76 gives 34, one of 84 gives 37. A height
    // too small to give at least 1, such as 0, falls back to 24.
    int fontSize = static_cast<int>(place.size.y * 0.45f);
    label(background.transform(), "Text", Place::fill(), std::move(text), fontSize > 0 ? fontSize : 24);
    return background.gameObject().addComponent<engine::Button>();
}

engine::Button& roundButton(Transform& parent, std::string name, const Place& place, Color color) {
    engine::Button& made = button(parent, std::move(name), place, "", color);
    // The image is there for certain, as button() puts it on the same object as the Button.
    made.gameObject().getComponent<engine::Image>()->setSprite(GameSprites::roundedPanel());
    return made;
}

engine::GameObject& caption(engine::Button& button) {
    // `true` takes inactive objects in as well, which matters because panels are filled while
    // switched off. The button must come from button() or roundButton(): the text is used without
    // a test for null.
    return button.gameObject().getComponentInChildren<engine::Text>(true)->gameObject();
}

engine::Slider& slider(Transform& parent, std::string name, const Place& place, Color background, Color fill,
                       bool withHandle) {
    engine::Image& track = image(parent, std::move(name), place, background);
    RectTransform& fillArea = rect(track.transform(), "Fill Area", Place::fill());
    engine::Image& fillImage = image(fillArea.transform(), "Fill", Place::fill(), fill);
    // Presses on the filled part go to the track, which carries the Slider.
    fillImage.setRaycastTarget(false);
    auto& control = track.gameObject().addComponent<engine::Slider>();
    control.setFillRect(fillImage.gameObject().getComponent<RectTransform>());
    // Without a handle the slider shows its value by the fill alone.
    if (withHandle) {
        RectTransform& handleArea = rect(track.transform(), "Handle Slide Area", Place::fill());
        // Larger than the track so that it stands out: a track 18 high gets a handle of 28.8.
        float side = place.size.y * 1.6f;
        engine::Image& handle = image(handleArea.transform(), "Handle",
                                      Place::at({0.0f, 0.5f}, {0, 0}, {side, side}), Color::white());
        control.setHandleRect(handle.gameObject().getComponent<RectTransform>());
    }
    return control;
}

}  // namespace scenes::ui
