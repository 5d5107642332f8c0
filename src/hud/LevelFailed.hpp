#pragma once

#include <string>

#include "platform/animation/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The failure panel: time stops and it shows why the drive failed, with the kind's name and icon, over
// an interstitial advert. It stays for the rest of the visit; the HUD's restart and home buttons leave.
class LevelFailed {
  public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Animator> animator;
    // The kind's name.
    engine::Ref<engine::Text> title;
    // Why the drive failed.
    engine::Ref<engine::Text> panelTitle;
    engine::Ref<engine::Image> icon;

    void Init(const std::string& reason, const std::string& mode, engine::SpriteHandle ico) const;

    void references(engine::ReferenceVisitor& visit) { visit(panel, animator, title, panelTitle, icon); }
};

}  // namespace game
