/*
 * Connects input to the UI with two callbacks: pointer events go by phase to the event system's
 * inject functions, and script clicks find their target by path or name and click it. Both ask for
 * the current event system on each call, so it may be replaced after this setup.
 */
#include "platform/ui/InputBridge.hpp"

#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/EventSystem.hpp"

namespace engine {

void routeInputToUi() {
    Input::setPointerSink([](const PointerInput& input) {
        EventSystem* events = EventSystem::current();
        // Without an event system the input is dropped.
        if (!events) return;
        switch (input.phase) {
            case PointerPhase::Down:
                events->injectPointerDown(input.pointerId, input.position);
                break;
            case PointerPhase::Move:
                events->injectPointerMove(input.pointerId, input.position);
                break;
            case PointerPhase::Up:
                events->injectPointerUp(input.pointerId, input.position);
                break;
        }
    });
    InputScriptPlayer::setClicker([](const std::string& pathOrName) {
        EventSystem* events = EventSystem::current();
        GameObject* target = EventSystem::findUiObject(pathOrName);
        if (!target) log::error("no active UI object '" + pathOrName + "' to click");
        return events && target && events->click(*target);
    });
}

}  // namespace engine
