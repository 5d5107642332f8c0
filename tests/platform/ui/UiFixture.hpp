/*
 * Gives UI tests a scene they can build in a few calls and drive with pointers. The fixture sets
 * the screen size and creates an event system; a test then makes a canvas, fills it with boxes or
 * logging targets, and injects pointer events at screen positions. The targets write to one shared
 * journal, so a test can compare the order of events across objects, and each also keeps its own
 * copies of the events.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/EventSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace testing_support {

// Writes every pointer event it gets into a journal as "<object>:<event>".
class PointerLog : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerClickHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::EndDragHandler {
  public:
    // The journal is held by pointer and not owned, so the vector must outlive the component.
    explicit PointerLog(std::vector<std::string>& journal) : journal_(&journal) {}

    void onPointerDown(const engine::PointerEvent& e) override { note("down", e); }
    void onPointerUp(const engine::PointerEvent& e) override { note("up", e); }
    void onPointerClick(const engine::PointerEvent& e) override { note("click", e); }
    void onBeginDrag(const engine::PointerEvent& e) override { note("begin", e); }
    void onDrag(const engine::PointerEvent& e) override { note("drag", e); }
    void onEndDrag(const engine::PointerEvent& e) override { note("end", e); }

    std::vector<engine::PointerEvent> events;

  private:
    // Journal lines carry only the object's name, so targets within one test need distinct names
    // to be told apart.
    void note(const char* what, const engine::PointerEvent& e) {
        journal_->push_back(name() + ":" + what);
        events.push_back(e);
    }
    std::vector<std::string>* journal_;
};

// A fresh engine with an event system and the default screen of 1280 x 720 pixels.
class UiFixture : public EngineFixture {
  protected:
    UiFixture() {
        engine::Canvas::setScreenSize(engine::Canvas::kDefaultScreenSize);
        events = &engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
    }
    // The screen size is static and outlives the fixture, so a test that changes it must not pass
    // it on to the next.
    ~UiFixture() override { engine::Canvas::setScreenSize(engine::Canvas::kDefaultScreenSize); }

    // A canvas whose units are screen pixels.
    static engine::Canvas& pixelCanvas(std::string name, int sortOrder = 0) {
        engine::Canvas& canvas = engine::Canvas::create(std::move(name), sortOrder);
        // A reference equal to the screen gives a ratio of 1 on both axes, so the scale is 1
        // whatever the match factor. This holds only while the screen keeps its default size.
        canvas.setReferenceResolution(engine::Canvas::kDefaultScreenSize);
        return canvas;
    }

    // A rectangle placed by its lower-left corner in its parent's lower-left frame.
    static engine::RectTransform& box(std::string name, engine::Component& parent, engine::Rect r) {
        engine::RectTransform& rect = engine::RectTransform::create(std::move(name), &parent.transform());
        // With both anchors on one point the size delta is the whole size, and the position counts
        // from the parent's corner: {150, 20, 100, 60} in a parent at (100, 100) starts at (250,
        // 120).
        rect.setAnchors({0, 0}, {0, 0});
        rect.setPivot({0, 0});
        rect.setAnchoredPosition(r.min());
        rect.setSizeDelta(r.size());
        return rect;
    }

    // A box with an image that takes pointers and logs its events.
    engine::GameObject& target(std::string name, engine::Component& parent, engine::Rect r) {
        engine::GameObject& object = box(std::move(name), parent, r).gameObject();
        object.addComponent<engine::Image>();
        object.addComponent<PointerLog>(journal);
        return object;
    }

    void tap(engine::Vec2 at, int pointer = 0) {
        // Down and up share one position and pointer id, with no movement between them that could
        // start a drag.
        events->injectPointerDown(pointer, at);
        events->injectPointerUp(pointer, at);
    }

    engine::EventSystem* events = nullptr;
};

}  // namespace testing_support
