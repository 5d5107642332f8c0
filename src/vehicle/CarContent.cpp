/*
 * Turns the text of a content file into checked car records. loadCarContent gets the text and
 * parseCarContent hands it to content::readEntries, which is given readCar for the single car.
 * readCar goes through the fields with small helpers and compares related values once both are
 * read. A car is added to the list only after readCar has returned, so one that fails on the way
 * never gets in.
 */
#include "vehicle/CarContent.hpp"

#include <optional>
#include <utility>

namespace game {
namespace {

using content::Object;
using content::Value;

// The curve has to reach its peak before it levels off: an asymptoteSlip of 0.3 with an
// extremumSlip of 0.4 fails, while equal slips pass. Only asymptoteValue may be 0.
engine::WheelFrictionCurve frictionCurve(const Object& curve) {
    engine::WheelFrictionCurve result;
    result.extremumSlip = curve["extremumSlip"].positive();
    result.extremumValue = curve["extremumValue"].positive();
    result.asymptoteSlip = curve["asymptoteSlip"].positive();
    result.asymptoteValue = curve["asymptoteValue"].notNegative();
    result.stiffness = curve["stiffness"].positive();
    if (result.asymptoteSlip < result.extremumSlip)
        curve.fail("asymptoteSlip", "must not be below extremumSlip");
    return result;
}

WheelContent wheelContent(const Object& wheel) {
    WheelContent result;
    result.radius = wheel["radius"].positive();
    result.mass = wheel["mass"].positive();
    result.suspensionDistance = wheel["suspensionDistance"].notNegative();
    result.spring.spring = wheel["spring"].positive();
    result.spring.damper = wheel["damper"].notNegative();
    result.spring.targetPosition = wheel["targetPosition"].notNegative();
    result.forceAppPointDistance = wheel["forceAppPointDistance"].notNegative();
    result.antiLock = wheel["antiLock"].flag();
    return result;
}

// The order written here is the index order of CarContent::wheelPositions, so it must match what
// readers of that array expect.
std::array<engine::Vec3, 4> wheelPositions(const Object& wheels) {
    return {wheels["frontLeft"].vector(), wheels["frontRight"].vector(), wheels["rearLeft"].vector(),
            wheels["rearRight"].vector()};
}

// A gearbox without a "type" counts as FullAutomatic.
GearTypes gearType(const Object& gearbox) {
    const std::optional<Value> type = gearbox.optional("type");
    if (!type) return GearTypes::FullAutomatic;
    return type->choice({std::pair{std::string_view("Manuel"), GearTypes::Manuel},
                         std::pair{std::string_view("RealAutomatic"), GearTypes::RealAutomatic},
                         std::pair{std::string_view("FullAutomatic"), GearTypes::FullAutomatic}});
}

void checkHandbrakeDrift(const Object& car, const CarContent& result) {
    // The hand brake writes these values; grip at or below them would not let the rear slide.
    const Object sideways = car["sidewaysFriction"].object();
    // Written as a negated comparison so that NaN fails too; exactly 1 is also refused.
    if (!(result.sidewaysFriction.extremumValue > 1.0f))
        sideways.fail("extremumValue", "must be above the hand brake's 1");
    if (!(result.sidewaysFriction.asymptoteValue > 0.75f))
        sideways.fail("asymptoteValue", "must be above the hand brake's 0.75");
}

CarContent readCar(const Object& car) {
    CarContent result;
    result.id = car["id"].text();
    result.mass = car["mass"].positive();
    const Object body = car["body"].object();
    result.bodySize = body["size"].vector();
    if (!(result.bodySize.x > 0.0f && result.bodySize.y > 0.0f && result.bodySize.z > 0.0f))
        body.fail("size", "must be above 0 in every direction");
    result.bodyCenter = body["center"].vector();
    result.centerOfMass = car["centerOfMass"].vector();
    result.wheel = wheelContent(car["wheel"].object());
    result.wheelPositions = wheelPositions(car["wheels"].object());
    const Object drive = car["drive"].object();
    result.frontMotor = drive["front"].flag();
    result.rearMotor = drive["rear"].flag();
    // One driven axle is enough; with neither, the engine torque would reach no wheel.
    if (!result.frontMotor && !result.rearMotor) car.fail("drive", "must drive the front or the rear axle");
    result.forwardFriction = frictionCurve(car["forwardFriction"].object());
    result.sidewaysFriction = frictionCurve(car["sidewaysFriction"].object());
    // Has to follow the sidewaysFriction line, since it compares the values already stored in the
    // result.
    checkHandbrakeDrift(car, result);
    const Object gearbox = car["gearbox"].object();
    result.gear = readGear(gearbox);
    result.gearType = gearType(gearbox);
    result.engineTorque = car["engineTorque"].positive();
    result.brakePower = car["brakePower"].positive();
    result.idleRpm = car["idleRpm"].notNegative();
    result.maxEngineRpm = car["maxEngineRpm"].positive();
    // The rpm dial spreads a gear's band over the range from idle to maximum, so equal values
    // would leave it no range.
    if (!(result.maxEngineRpm > result.idleRpm)) car.fail("maxEngineRpm", "must be above idleRpm");
    result.skidmarkWidth = car["skidmarkWidth"].positive();
    return result;
}

}  // namespace

Gear readGear(const content::Object& gearbox) {
    Gear gear;
    const Value ratios = gearbox["ratios"];
    const std::size_t count = ratios.list(1, "gear ratio");
    for (std::size_t i = 0; i < count; ++i) {
        const Value ratio = ratios[i];
        // The type is tested first, so number() is read only from a real number. Gear::bandWidth
        // divides by the ratio, hence 0 is refused.
        if (!ratio.json().is_number() || !(ratio.number() > 0.0f)) ratio.fail("must be a number above 0");
        gear.GearboxGearRatio.push_back(ratio.number());
    }
    // A reverse band of 0 or less would never drive.
    gear.ReverseGearRatio = gearbox["reverse"].positive();
    // Divides the band of every gear, reverse included: torque 600, ratio 4 and final drive 3 give
    // a band of 50 km/h.
    gear.LastGearRatio = gearbox["finalDrive"].positive();
    return gear;
}

const CarContent* CarContentList::find(std::string_view id) const {
    return content::findId(cars, id);
}

CarContentList parseCarContent(std::string_view text, std::string_view source) {
    CarContentList list;
    // The lambda refers to the local list, so it may only be called while readEntries is running.
    list.errors = content::readEntries(text, source, {"cars", "car"},
                                       [&](const Object& car) { list.cars.push_back(readCar(car)); });
    return list;
}

CarContentList loadCarContent(std::string_view path) {
    CarContentList list;
    // Without a text the list has no cars, only what loadText put into errors. With one, the
    // parsed list replaces the whole of it.
    if (const std::optional<std::string> text = content::loadText(path, list.errors))
        list = parseCarContent(*text, path);
    return list;
}

}  // namespace game
