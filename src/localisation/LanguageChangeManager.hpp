#pragma once

#include <functional>
#include <vector>

#include "localisation/LanguageManager.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace game {

// The language button: its image shows the active language's icon, and each click steps to the next
// language of the collection (after the last comes the first).
class LanguageChangeManager : public engine::Component, public engine::PointerClickHandler {
  public:
    // The garage menu hands in its money refresh while it exists (an empty function when it goes), so
    // that the money text follows a change of language.
    static void setMenuRefresh(std::function<void()> refresh);

    void awake() override;
    void onPointerClick(const engine::PointerEvent& event) override;
    void references(engine::ReferenceVisitor& visit) override { visit(myImg); }

  private:
    void show(const LanguageManager::LanguageModel& language);

    engine::Ref<engine::Image> myImg;
    std::vector<LanguageManager::LanguageModel> langs;
};

}  // namespace game
