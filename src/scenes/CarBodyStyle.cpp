/*
 * Turns the car body content text into range-checked BodyStyle records and finds them by car id.
 * The first lookup loads the list, through loadStyles, parseBodyStyles and readStyle; later ones
 * reuse it, so content edited while running isn't picked up. References handed out point into
 * statics.
 */
#include "scenes/CarBodyStyle.hpp"

#include <mutex>
#include <optional>
#include <set>

#include "core/ContentReader.hpp"
#include "platform/log/Log.hpp"

namespace scenes {
namespace {

using game::content::Object;

constexpr std::string_view kSource = "content/cars_bodies";

// The glass places must be strictly ordered, as CarShape::glassTopY divides by the gaps between
// foot and roof edge at both ends.
BodyStyle readStyle(const Object& body) {
    BodyStyle s;
    s.id = body.id();
    const auto height = [&](std::string_view key) { return body[key].number(0.05f, 3.0f); };
    const auto share = [&](std::string_view key) { return body[key].number(0.0f, 1.0f); };
    s.sill = height("sill");
    s.noseHeight = height("noseHeight");
    s.cowlHeight = height("cowlHeight");
    s.deckHeight = height("deckHeight");
    s.tailHeight = height("tailHeight");
    s.roofHeight = height("roofHeight");
    s.windscreenFoot = share("windscreenFoot");
    s.roofFront = share("roofFront");
    s.roofRear = share("roofRear");
    s.rearGlassFoot = share("rearGlassFoot");
    s.noseWidth = body["noseWidth"].number(0.3f, 1.0f);
    s.tailWidth = body["tailWidth"].number(0.3f, 1.0f);
    s.roofWidth = body["roofWidth"].number(0.3f, 1.0f);
    s.roundness = body["roundness"].number(2.0f, 8.0f);
    s.widthScale = body["widthScale"].number(0.8f, 1.2f);
    // The glass runs from the rear window's foot to the windscreen's foot with the roof between.
    if (!(s.rearGlassFoot < s.roofRear && s.roofRear < s.roofFront && s.roofFront < s.windscreenFoot))
        body.fail("roofFront", "rearGlassFoot < roofRear < roofFront < windscreenFoot must hold");
    // The higher end of the side windows counts: cowl 0.9 and deck 0.92 give a belt of 0.92, so
    // the roof needs at least 1.12.
    const float belt = std::max(s.cowlHeight, s.deckHeight);
    if (s.roofHeight < belt + 0.2f) body.fail("roofHeight", "must stand at least 0.2 above the belt line");
    if (s.sill + 0.1f > std::min({s.noseHeight, s.tailHeight, s.cowlHeight, s.deckHeight}))
        body.fail("sill", "must lie at least 0.1 below the body's top line");
    return s;
}

BodyStyleList loadStyles() {
    BodyStyleList list;
    // If no text loads, the list has no styles and keeps the load errors; otherwise the parsed
    // list replaces it whole.
    if (const std::optional<std::string> text = game::content::loadText(kSource, list.errors))
        list = parseBodyStyles(*text, kSource);
    return list;
}

}  // namespace

BodyStyleList parseBodyStyles(std::string_view text, std::string_view source) {
    BodyStyleList list;
    // A style joins the list only after readStyle has returned.
    list.errors = game::content::readEntries(text, source, {"bodies", "body"}, [&](const Object& body) {
        list.styles.push_back(readStyle(body));
    });
    return list;
}

const BodyStyle& bodyStyleOf(std::string_view carId) {
    static const BodyStyleList shipped = loadStyles();
    static const BodyStyle fallback;
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    if (const BodyStyle* style = game::content::findId(shipped.styles, carId)) return *style;
    // Guards `warned` alone; the styles aren't changed after loading, so cars that have one skip
    // the lock.
    const std::scoped_lock lock(mutex);
    // insert reports true just the first time an id is added, which limits the log to one line per
    // car.
    if (warned.insert(std::string(carId)).second)
        engine::log::warning(std::string(kSource) + ": no body for car '" + std::string(carId) +
                             "'; drawn with the default body");
    return fallback;
}

}  // namespace scenes
