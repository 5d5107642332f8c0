#pragma once

#include <functional>
#include <string>

#include "platform/animation/Animator.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Sprite.hpp"
#include "platform/ui/Text.hpp"

namespace game {

// The success panel: it stops time, counts the reward up on real time, runs what pays the result, then
// either goes back to the garage by itself or stays open with its restart and home buttons. It also
// holds each level kind's icon. The driving scene's game manager holds one, the garage menu another.
class LevelCompleted {
  public:
    // What runs once the reward has been counted up: it stores and pays the result.
    using CompletedEvent = std::function<void()>;

    static constexpr const char* kGarageScene = "Garage";
    static constexpr const char* kDrivingScene = "Scene";
    // Real seconds between the call and the stop of time, so the last frames still run.
    static constexpr float kStopDelay = 0.05f;
    // The count-up closes this share of the remaining gap per real second.
    static constexpr float kCountUpRate = 10.0f;

    engine::Ref<engine::GameObject> panel;
    // Either may be absent.
    engine::Ref<engine::GameObject> restart;
    engine::Ref<engine::GameObject> home;
    engine::SpriteHandle driftIco;
    engine::SpriteHandle parkIco;
    engine::SpriteHandle highwayIco;
    engine::SpriteHandle checkpointIco;
    engine::SpriteHandle cityIco;
    // Its trigger "hide" closes the panel.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Text> reward;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> icon;
    // Real seconds an automatically hiding panel stays after the count-up.
    float waitingTime = 2.0f;

    // The result routine; the caller starts it on one of its own components. Without `ico` the icon
    // stays as it was. The routine keeps its own copy of the panel's parts, so it outlives this record.
    engine::Routine Init(std::string mode, int reward, engine::SpriteHandle ico, CompletedEvent _event,
                         bool autoHide) const;

    void references(engine::ReferenceVisitor& visit) {
        visit(panel, restart, home, animator, reward, title, icon);
    }

  private:
    static engine::Routine run(LevelCompleted self, std::string mode, int reward, engine::SpriteHandle ico,
                               CompletedEvent _event, bool autoHide);
    void setRewardText(int shown) const;
    void showButtons(bool shown) const;
    float animationLength() const;
};

// The reward as the panel writes it: "REWARD_WITH_VALUE" with the value padded to five digits.
std::string rewardText(int reward);

}  // namespace game
