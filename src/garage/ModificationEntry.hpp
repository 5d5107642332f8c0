#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The parts of one entry of the modification list, set on the entry template by the scene; each copy
// of the template points at its own parts.
class ModificationEntry : public engine::Component {
  public:
    engine::Ref<engine::Image> icon;        // "Icon": the item's picture
    engine::Ref<engine::Image> background;  // "IconBg": owned or for sale
    engine::Ref<engine::GameObject> tick;   // "Correct": shown on the fitted item
    engine::Ref<engine::Text> title;        // "Title": the item's name and price

    void references(engine::ReferenceVisitor& visit) override { visit(icon, background, tick, title); }
};

}  // namespace game
