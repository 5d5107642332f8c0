#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace testing_support {

// A fresh engine per test, with a fixed clock.
class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture() { engine::log::setEchoToStderr(false); }
    ~EngineFixture() override { engine::log::setEchoToStderr(true); }

    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            engine.runFrame(dt);
    }

    // Declared before the engine, so components that write to it on teardown find it alive.
    std::vector<std::string> journal;
    engine::Engine engine;
};

// Writes every lifecycle call into a shared journal as "<name>:<hook>".
class Recorder : public engine::Component {
  public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(&journal) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onSceneLoaded(const std::string& scene) override { note("loaded " + scene); }

    void note(const std::string& what) { journal_->push_back(name() + ":" + what); }

  private:
    std::vector<std::string>* journal_;
};

}  // namespace testing_support
