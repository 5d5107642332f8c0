#pragma once

#include "platform/ui/Event.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Selectable.hpp"

namespace engine {

// A two-state control: a click flips isOn. The optional graphic (a tick) is enabled exactly while on.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* graphic);

    void onPointerClick(const PointerEvent& event) override;
    void references(ReferenceVisitor& visit) override { visit(graphic_); }

  private:
    void showGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

}  // namespace engine
