/*
 * Takes a run from its parsed options to its exit status. It installs the process-wide services
 * (log file, settings, resources, locale, adverts, audio), then builds the engine, registers the
 * scenes and picks one of three ends: a refused scene name, the install fault screen or the normal
 * start-up. The frame loop then steps the engine until a quit, a frame limit or a due screenshot.
 * The services must be in place before the engine exists and are reset only after it is gone.
 * Status 2 means a bad script or scene name, and 1 a run that failed.
 */
#include "app/App.hpp"

#include "app/DemoDriver.hpp"
#include "app/InstallCheck.hpp"
#include "app/LevelCheck.hpp"

#include <stdlib.h>  // mkdtemp

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "autopilot/Autopilot.hpp"
#include "localisation/LanguageManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/SdlInput.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/Screen.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/DemoAdverts.hpp"
#include "platform/services/Locale.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/InputBridge.hpp"
#include "platform/window/Display.hpp"
#include "scenes/InstallFaultScene.hpp"
#include "scenes/Scenes.hpp"
#include "scenes/StartupScene.hpp"
#include "traffic/TrafficRandom.hpp"

namespace app {
namespace {

namespace fs = std::filesystem;
namespace log = engine::log;

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// A folder that cannot be made is only logged, and the run goes on. The log file is set before the
// settings store opens, so what is logged while it opens can reach the file.
void openDataFolder(const fs::path& dataDir) {
    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error) log::error("cannot create the data folder " + dataDir.string() + ": " + error.message());
    if (!log::setFile(dataDir / "redline.log"))
        log::warning("cannot write the log file in " + dataDir.string() + "; logging to standard error only");
    engine::installSettings(engine::SettingsStore::openInFolder(dataDir));
}

void installServices(const Options& options, const fs::path& executable) {
    fs::path dataDir = options.dataDir.empty() ? engine::SettingsStore::defaultDataDir() : options.dataDir;
    openDataFolder(dataDir);
    engine::installResources(
        std::make_unique<engine::Resources>(engine::Resources::discover(options.resourcesDir, executable)));
    engine::installLocale(std::make_unique<engine::EnvLocale>());
    // With no choice given, adverts are on in a window and off when headless. Given one, only
    // "demo" installs them.
    bool demoAdverts = options.ads.empty() ? !options.headless : options.ads == "demo";
    if (demoAdverts) engine::installAdverts(std::make_unique<engine::DemoAdverts>());
}

bool screenshotDue(const Options& options, long frame) {
    // `frame` counts from 0 but `atFrame` from 1: atFrame 10 is due at index 9, once ten frames
    // have run. Without atFrame the first frame is taken.
    return !options.screenshot.empty() && frame + 1 == options.atFrame.value_or(1);
}

// Headless runs and screenshot runs step a fixed clock as fast as they can (so frame N is the same
// picture every time); windowed runs pace real time to the target rate. A frame is shown once it is
// whole, end-of-frame routines included. Returns the exit status.
int runLoop(engine::Engine& engine, engine::Display& display, const Options& options) {
    using Clock = std::chrono::steady_clock;
    bool fixedClock = options.headless || !options.screenshot.empty();
    auto last = Clock::now();
    for (long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        auto now = Clock::now();
        // The step is measured from frame start to frame start, so it includes the sleep below.
        engine.runFrame(fixedClock ? options.dt : std::chrono::duration<float>(now - last).count());
        last = now;
        if (screenshotDue(options, frame)) {
            bool written = engine::Screen::capture().writePng(options.screenshot);
            if (written) log::info("screenshot written to " + options.screenshot.string());
            return written ? 0 : 1;
        }
        display.present();
        if (fixedClock) continue;
        int target = engine::Time::targetFrameRate();
        // A target of 0 or less falls back to 60. A target of 50 gives 20 ms counted from the
        // frame's start, so the work done is part of it; a frame that overran does not sleep at
        // all.
        auto budget = std::chrono::duration<double>(1.0 / (target > 0 ? target : 60));
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(budget));
    }
    // Only a quit or the frame limit leads here. With frames 5 and atFrame 10 the picture never
    // came due, which counts as a failed run.
    if (options.screenshot.empty()) return 0;
    log::error("the run ended before frame " + std::to_string(options.atFrame.value_or(1)) +
               "; no screenshot written");
    return 1;
}

std::unique_ptr<engine::Display> openDisplay(const Options& options) {
    engine::DisplaySettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.fullscreen = options.fullscreen;
    settings.headless = options.headless;
    std::string error;
    auto display = engine::Display::open(settings, error);
    if (!display)
        std::cerr << "redline: cannot open the window: " << error << " (--headless runs without one)\n";
    return display;
}

// The start-up scene opens every run by itself; any other registered scene may follow it.
std::string sceneRefusal(engine::Engine& engine, const std::string& first) {
    // Needs the scenes registered already. An empty result accepts the name; the start-up scene is
    // left out of the list because it cannot be chosen.
    std::vector<std::string> names = engine.sceneNames();
    std::erase(names, std::string(scenes::kStartupScene));
    if (first == scenes::kStartupScene)
        return "'" + first +
               "' is the start-up scene, which every run opens by itself (scenes: " + joined(names) + ")";
    if (!engine.hasScene(first)) return "unknown scene '" + first + "' (scenes: " + joined(names) + ")";
    return "";
}

// Opens the window (or the headless stand-in), loads `scene` and runs the frame loop. Returns the exit
// status: 1 when no window opens.
int runScene(engine::Engine& engine, const Options& options, const std::string& scene) {
    std::unique_ptr<engine::Display> display = openDisplay(options);
    if (!display) return 1;
    // Declared after the display, so it is destroyed first, while the display's events it may be
    // connected to still exist.
    engine::SdlInput input([] { return engine::Canvas::screenSize(); });
    display->attach(engine);
    if (display->window()) input.connect(display->events());
    engine.loadSceneAsync(scene);
    return runLoop(engine, *display, options);
}

// Logs why the game cannot start; in a window the fault screen says it too. Always a failed run.
int runInstallFault(engine::Engine& engine, const Options& options, std::vector<std::string> problems) {
    for (const std::string& problem : problems)
        log::error("the game cannot start: " + problem);
    if (options.headless) return 1;
    engine.registerScene(scenes::kInstallFaultScene, [problems = std::move(problems)](engine::Scene& scene) {
        return scenes::buildInstallFaultScene(scene, problems);
    });
    // The status is dropped: even a fault screen that ran and wrote its screenshot is a failed
    // run.
    runScene(engine, options, scenes::kInstallFaultScene);
    return 1;
}

// The level check's save: a fresh folder of its own, gone when the check is.
class CheckSave {
  public:
    CheckSave() {
        std::string pattern = (fs::temp_directory_path() / "redline-level-check-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so `pattern` then holds the real folder name. On
        // failure the path stays empty, which run() checks.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~CheckSave() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, or while the other still uses it.
    CheckSave(const CheckSave&) = delete;
    CheckSave& operator=(const CheckSave&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace

int run(const Options& given, const std::filesystem::path& executable) {
    Options options = given;
    // Outlives everything below, so the folder goes only after the settings and the log file in it
    // are let go.
    std::optional<CheckSave> checkSave;
    if (options.levelCheck) {
        checkSave.emplace();
        if (checkSave->path().empty()) {
            std::cerr << "redline: the level check cannot make a folder for its save\n";
            return 1;
        }
        options.dataDir = checkSave->path();
    }
    // Read before any service is installed, so a bad script ends the run without touching the data
    // folder. It lives outside the engine's block because pollInput keeps a reference to it.
    std::optional<engine::InputScriptPlayer> script;
    if (!options.script.empty()) {
        engine::ParsedScript parsed = engine::loadInputScript(options.script);
        if (!parsed.error.empty()) {
            std::cerr << "redline: " << parsed.error << '\n';
            return 2;
        }
        script.emplace(std::move(parsed.actions));
    }
    installServices(options, executable);
    engine::installAudio(engine::openAudioBackend(options.headless));
    int status = 0;
    {
        // The block ends the engine's life before audio and services are reset.
        engine::Engine engine;
        engine::routeInputToUi();
        std::string first = options.scene.empty() ? scenes::kFirstScene : options.scene;
        scenes::registerScenes(engine, first);
        if (options.autopilot) game::autopilotEveryDrive(engine);
        autopilotForDemoDrives(engine);
        if (options.seed) game::seedTrafficRandom(*options.seed);
        std::optional<LevelCheck> check;
        if (options.levelCheck) {
            // The check falls back to seed 1, while the traffic is seeded only when a seed was
            // given.
            check.emplace(options.seed.value_or(1));
            engine.addSystem([&check, &engine](float) { check->frame(engine); });
        }
        game::startLanguages();
        std::vector<std::string> problems = installProblems();
        // The name is judged before the install problems, so a wrong scene gives 2 even on a
        // faulty install.
        if (std::string refusal = sceneRefusal(engine, first); !refusal.empty()) {
            std::cerr << "redline: " << refusal << '\n';
            status = 2;
        } else if (!problems.empty()) {
            status = runInstallFault(engine, options, std::move(problems));
        } else {
            if (script)
                engine.pollInput = [&script] {
                    script->fireDue(engine::Time::realtimeSinceStartup(), engine::Time::frameCount());
                };
            if (options.quality) engine::Quality::pinLevel(*options.quality);
            status = runScene(engine, options, scenes::kStartupScene);
            // A run that already failed keeps its own status; the check's verdict counts only
            // after a run that ended with 0.
            if (check && status == 0) status = check->report();
        }
    }
    engine::Quality::unpin();
    engine::resetAudio();  // the sound device closes before the rest goes
    engine::resetServices();
    // Comes after the resets, so what they log can still reach the file.
    log::setFile({});
    return status;
}

}  // namespace app
