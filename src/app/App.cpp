#include "app/App.hpp"

#include <chrono>
#include <iostream>
#include <optional>
#include <thread>

#include "platform/engine/Engine.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Locale.hpp"
#include "platform/services/Services.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/time/Time.hpp"
#include "scenes/Scenes.hpp"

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
}

// Headless runs step a fixed clock as fast as they can; windowed runs pace real time to the target rate.
void runLoop(engine::Engine& engine, const Options& options) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (long frame = 0; !engine.quitRequested() && (!options.frames || frame < *options.frames); ++frame) {
        if (options.headless) {
            engine.runFrame(options.dt);
            continue;
        }
        auto now = Clock::now();
        engine.runFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        int target = engine::Time::targetFrameRate();
        auto budget = std::chrono::duration<double>(1.0 / (target > 0 ? target : 60));
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(budget));
    }
}

}  // namespace

int run(const Options& options, const std::filesystem::path& executable) {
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
    int status = 0;
    {
        engine::Engine engine;
        scenes::registerScenes(engine);
        std::string first = options.scene.empty() ? scenes::kFirstScene : options.scene;
        if (!engine.hasScene(first)) {
            std::cerr << "redline: unknown scene '" << first << "' (scenes: " << joined(engine.sceneNames())
                      << ")\n";
            status = 2;
        } else {
            if (!options.headless) log::info("this build has no window yet; the game runs without one");
            if (script)
                engine.pollInput = [&script] {
                    script->fireDue(engine::Time::realtimeSinceStartup(), engine::Time::frameCount());
                };
            engine.loadSceneAsync(first);
            runLoop(engine, options);
        }
    }
    engine::resetServices();
    log::setFile({});
    return status;
}

}  // namespace app
