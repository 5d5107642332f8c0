#pragma once

#include <functional>
#include <string>

#include "platform/animation/Animator.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Routine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {

// The continuation offer: a short countdown on real time, the drive frozen, during which the player may
// watch a rewarded advert to go on (more time, a repaired car). The caller hears once whether the advert
// was watched to its reward: false when the countdown runs out or the advert was not watched. After the
// player accepts, time stays stopped until the advert has answered and the game has the focus again.
// The panel object is a child of the component's object, which stays active. One per driving scene.
class RebirthPanel : public engine::Component {
  public:
    using ChangeProcess = std::function<void(bool result)>;

    static inline engine::Ref<RebirthPanel> instance;
    // Real seconds between the call and the stop of time.
    static constexpr float kStopDelay = 0.05f;

    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Slider> counter;
    // It carries its own animator (a pulse), on only while the offer is open.
    engine::Ref<engine::Button> RebirthButton;
    // Its animator has the trigger "Hide".
    engine::Ref<engine::GameObject> panel;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void references(engine::ReferenceVisitor& visit) override {
        visit(counterText, titleText, counter, RebirthButton, panel, animator);
    }

    // Opens the offer; ignored while another is pending (that caller is still to be answered, this one
    // never is).
    void Show(const std::string& title, ChangeProcess process);
    // The advert's answer.
    static void RewardedReward(bool reward);
    // The car's repair offer opens this panel.
    void attach(CarMovement& car);

    bool pending() const { return static_cast<bool>(process); }
    // Seconds left on the offer's countdown.
    float secondsLeft() const { return secondsLeft_; }

  private:
    engine::Routine _Show(std::string title);
    engine::Routine _Hide();
    engine::Routine RewardedProcess(bool reward);
    void accept();
    void setCounter();
    void pulse(bool on);
    void closePanel();
    float animationLength() const;
    void answer(bool result);

    ChangeProcess process;
    engine::Ref<engine::Animator> animator;
    engine::RoutineHandle showNumerator;
    float secondsLeft_ = 0.0f;
};

}  // namespace game
