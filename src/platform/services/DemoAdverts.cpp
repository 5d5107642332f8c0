#include "platform/services/DemoAdverts.hpp"

#include <cmath>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Routine.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

// The banner takes 999, one less, so the overlay has the higher order of the two.
constexpr int kOverlayOrder = 1000;

RectTransform& place(Transform& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position,
                     Vec2 size) {
    RectTransform& rect = RectTransform::create(name, &parent);
    rect.setAnchors(anchorMin, anchorMax);
    rect.setAnchoredPosition(position);
    rect.setSizeDelta(size);
    return rect;
}

Image& panel(Transform& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
             Color color) {
    auto& image =
        place(parent, name, anchorMin, anchorMax, position, size).gameObject().addComponent<Image>();
    image.setColor(color);
    return image;
}

// Counts down on the overlay and reports once: earned at the end, not earned when skipped or removed.
class DemoAdvertCountdown : public Component {
  public:
    Adverts::RewardCallback onResult;
    Ref<Text> counter;
    float seconds = DemoAdverts::kRewardedSeconds;

    void start() override { startRoutine(countDown()); }
    void onDestroy() override { report(false); }
    void references(ReferenceVisitor& visit) override { visit(counter); }

    void skip() {
        report(false);
        GameObject::destroy(gameObject());
    }

  private:
    Routine countDown() {
        // A fixed end time keeps slow frames from stretching the countdown.
        for (double end = Time::realtimeSinceStartup() + seconds;;) {
            double left = end - Time::realtimeSinceStartup();
            if (left <= 0.0) break;
            // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; zero is not shown because
            // the loop ends first.
            if (counter) counter->setText(std::to_string(static_cast<int>(std::ceil(left))));
            co_await nextFrame();
        }
        // Must come before destroy(): the first report wins, and onDestroy() reports not earned.
        report(true);
        GameObject::destroy(gameObject());
    }

    void report(bool earned) {
        if (!onResult) return;
        // The member is emptied before the call, so a callback that removes the overlay cannot be
        // answered twice.
        auto callback = std::move(onResult);
        onResult = nullptr;
        callback(earned);
    }
};

}  // namespace

DemoAdverts::~DemoAdverts() {
    // An installed backend sits in a static of Services.cpp and can outlast the engine; its scene
    // objects are then left alone.
    if (!Engine::running()) return;
    if (overlay_) GameObject::destroy(*overlay_);
    if (banner_) GameObject::destroy(*banner_);
}

bool DemoAdverts::isRewardedVideoReady() const {
    // overlay_ is not reset when the countdown destroys its object; being ready again relies on
    // the Ref turning empty by itself.
    return Engine::running() && !overlay_;
}

GameObject* DemoAdverts::overlay() const {
    return overlay_.get();
}

void DemoAdverts::showOverlay(float seconds, RewardCallback onResult) {
    Canvas& canvas = Canvas::create("DemoAdvert", kOverlayOrder);
    GameObject& root = canvas.gameObject();
    // Kept inactive while it is built, so the countdown does not run before its callback, text and
    // length are set below.
    root.setActive(false);
    Transform& screen = canvas.transform();
    panel(screen, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}, Color{0.0f, 0.0f, 0.0f, 0.85f});
    Image& card =
        panel(screen, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 500}, Color{0.16f, 0.45f, 0.85f, 1});
    auto& counter = place(card.transform(), "Countdown", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                        .gameObject()
                        .addComponent<Text>();
    counter.setFontSize(160);
    counter.setAlignment(TextAnchor::MiddleCenter);
    counter.setColor(Color::white());
    counter.setRaycastTarget(false);
    Image& skip = panel(screen, "SkipButton", {1, 1}, {1, 1}, {-70, -70}, {90, 90}, Color{1, 1, 1, 0.9f});
    auto& cross =
        place(skip.transform(), "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject().addComponent<Text>("×");
    cross.setFontSize(64);
    cross.setAlignment(TextAnchor::MiddleCenter);
    cross.setColor(Color::black());
    // The label gives up taps so that they reach the button image under it.
    cross.setRaycastTarget(false);

    auto& countdown = root.addComponent<DemoAdvertCountdown>();
    countdown.onResult = std::move(onResult);
    countdown.counter = &counter;
    countdown.seconds = seconds;
    // The listener holds a Ref and tests it, so a click after the countdown is gone does nothing.
    Ref<DemoAdvertCountdown> handle(countdown);
    skip.gameObject().addComponent<Button>().onClick.addListener([handle] {
        if (handle) handle->skip();
    });
    GameObject::dontDestroyOnLoad(root);
    root.setActive(true);
    overlay_ = Ref<GameObject>(root);
}

void DemoAdverts::showRewardedVideo(RewardCallback onResult) {
    if (!isRewardedVideoReady()) {
        log::info("adverts: the demo video is not ready; reward not earned");
        if (onResult) onResult(false);
        return;
    }
    showOverlay(kRewardedSeconds, std::move(onResult));
}

void DemoAdverts::showInterstitial() {
    // With no callback, report() has nothing to answer and the overlay just closes.
    if (isRewardedVideoReady()) showOverlay(kInterstitialSeconds, nullptr);
}

void DemoAdverts::showBanner() {
    if (banner_ || !Engine::running()) return;
    Canvas& canvas = Canvas::create("DemoBanner", kOverlayOrder - 1);
    Image& strip =
        panel(canvas.transform(), "Banner", {0, 0}, {1, 0}, {0, 45}, {0, 90}, Color{0.95f, 0.8f, 0.2f, 1});
    strip.setRaycastTarget(false);  // a banner never steals a tap from the game
    GameObject::dontDestroyOnLoad(canvas.gameObject());
    banner_ = Ref<GameObject>(canvas.gameObject());
}

void DemoAdverts::hideBanner() {
    if (banner_) GameObject::destroy(*banner_);
    // Cleared at once, so bannerShown() turns false and showBanner() can build a new strip without
    // waiting for the old one to go.
    banner_.reset();
}

bool DemoAdverts::bannerShown() const {
    return static_cast<bool>(banner_);
}

}  // namespace engine
