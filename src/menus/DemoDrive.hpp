#pragma once

#include <functional>

#include "levels/LevelType.hpp"
#include "platform/scene/Component.hpp"

namespace game {

// One silent demo drive of the main menu, from the menu to the driving scene and back. The game's own
// driver takes the wheel (the program seats it while `running`) on a copy of the active level that the
// level manager hands out, so nothing the player owns or chose changes; every sound is muted. Any input,
// the end of its time or a drive that stopped brings the menu back as it was. Its object survives the
// scene loads of the drive and goes once the menu is up again.
class DemoDrive : public engine::Component {
  public:
    static inline engine::Ref<DemoDrive> instance;

    // Real seconds of driving before the menu comes back by itself.
    static constexpr float kDemoSeconds = 60.0f;

    // Starts a demo drive of `kind` (nothing happens while one runs, or without a level manager and a
    // scene loader). `showOverlay` puts the demo's caption into the driving scene once it is up, over a
    // cover that keeps the taps that end the demo off the driving HUD.
    static void begin(LevelType kind, std::function<void()> showOverlay);
    static bool running() { return static_cast<bool>(instance); }
    // The kind the next demo drives: the city and the highway in turn.
    static LevelType nextKind();

    void update() override;
    void onDestroy() override;

  private:
    enum class Stage { Loading, Driving, Leaving };

    void drive();
    void leave();

    std::function<void()> showOverlay_;
    Stage stage_ = Stage::Loading;
    // Input while the driving scene loads ends the demo as soon as it is up.
    bool endRequested_ = false;
    double drivingSince_ = 0.0;
    float playerVolume_ = 1.0f;
};

// A part of a demo drive's driving scene: the scene's end gives the level manager the player's level
// back, before the menu's scene wakes and reads it.
class DemoDriveScene : public engine::Component {
  public:
    void onDestroy() override;
};

}  // namespace game
