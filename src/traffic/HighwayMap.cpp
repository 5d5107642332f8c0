#include "traffic/HighwayMap.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Constants.hpp"
#include "core/PrefsManager.hpp"
#include "localisation/LanguageManager.hpp"
#include "localisation/TextFormat.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Mathf.hpp"
#include "platform/time/Time.hpp"
#include "vehicle/CarCameraRig.hpp"
#include "vehicle/CarMovement.hpp"

namespace game {
namespace {

using engine::Transform;
using engine::Vec3;

// How far a traffic car may stray off the road before it is put back.
constexpr float kRoadMargin = 2.0f;
// Traffic first appears this far into the road, clear of its rear end.
constexpr float kStartOffset = 10.0f;

CarMovement* player() {
    return CarMovement::playerCar.get();
}

void adopt(Transform& group, Transform* child) {
    if (child) child->setParent(&group, true);
}

}  // namespace

void HighwayMap::Start() {
    CarMovement* car = player();
    if (!partGroup || parts.empty() || !car) {
        engine::log::error("HighwayMap: Start needs the road parts, their group and the player car");
        return;
    }
    Transform& group = *partGroup;
    adopt(group, &car->transform());
    if (auto* rig = car->getComponent<CarCameraRig>()) adopt(group, rig->cameraGroup.get());
    // The car keeps its own height: at the group's level it would stand in the road. It starts in the
    // middle of the lane right of the centre line (a lane on either road kind), not astride the line.
    car->transform().setLocalPosition(
        {stripWidth * 0.5f, car->transform().localPosition().y, partLength * 3.0f});
    car->transform().setLocalRotation(engine::Quat::identity());
    distanceOffset = 0.0f;
    distanceOffset = Distance();
    if (engine::GameObject* traffic = engine::GameObject::find("AICars")) adopt(group, &traffic->transform());
}

void HighwayMap::Update() {
    if (!partGroup || parts.empty() || !player()) return;
    const float deltaTime = engine::Time::deltaTime();
    recentre();
    recycle();
    coolDown(deltaTime);
    wrongWay(deltaTime);
}

void HighwayMap::recentre() {
    if (parts.front()->position().z <= resetDistance) return;
    partGroup->translate({0.0f, 0.0f, -resetDistance}, engine::Space::World);
}

void HighwayMap::recycle() {
    Transform& first = *parts.front();
    if (!usable || player()->transform().position().z <= first.position().z + 3.0f * partLength) return;
    usable = false;
    first.translate({0.0f, 0.0f, partLength * static_cast<float>(parts.size())}, engine::Space::World);
    std::rotate(parts.begin(), parts.begin() + 1, parts.end());
}

void HighwayMap::coolDown(float deltaTime) {
    if (usable) return;
    time -= deltaTime;
    if (time < 0.0f) {
        time = kCoolDown;
        usable = true;
    }
}

void HighwayMap::wrongWay(float deltaTime) {
    CarMovement& car = *player();
    const float heading = engine::wrapAngle360(car.transform().eulerAngles().y);
    if (heading > 90.0f && heading < 270.0f) {
        showWrongWay(true);
        wrongWayTime -= deltaTime;
        if (wrongWayTime <= 0.0f) {
            car.transform().setRotation(engine::Quat::identity());
            if (car.carRb) car.carRb->setVelocity(Vec3::zero());
        }
        return;
    }
    showWrongWay(false);
    wrongWayTime = kWrongWayTime;
}

void HighwayMap::showWrongWay(bool shown) {
    if (hud.wrongWayText) hud.wrongWayText->gameObject().setActive(shown);
}

void HighwayMap::setCloseOvertakes(int value) {
    // The pop-up greets a new close overtake, not the reset to 0 at the start of a drive.
    if (engine::GameObject* counter = hud.CloseOvertakeCounterUI.get();
        counter && value > _CloseOvertakeCount) {
        counter->setActive(false);
        counter->setActive(true);
    }
    _CloseOvertakeCount = value;
    if (!hud.closeOvertakesText) return;
    LanguageManager* language = LanguageManager::instance();
    if (!language) return;
    hud.closeOvertakesText->setText(language->GetKeyValueWithFormat(
        "CLOSE_OVERTAKES_WITH_VALUE", TextTransform::UpperCase, {formatNumber(std::int64_t{value}, "00")}));
}

Transform* HighwayMap::lastRoadPart() const {
    return parts.empty() ? nullptr : parts.back().get();
}

float HighwayMap::Distance() const {
    const CarMovement* car = player();
    if (!car || !partGroup) return 0.0f;
    return car->transform().position().z - partGroup->position().z - distanceOffset;
}

int HighwayMap::FreeRideHighwayReward() const {
    const double earned = static_cast<double>(_CloseOvertakeCount) * Constants::CLOSE_OVERTAKE_REWARD +
                          static_cast<double>(Distance()) * Constants::DISTANCE_REWARD;
    const double rounded = engine::roundHalfEven(earned);
    return static_cast<int>(std::clamp(rounded, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
}

bool HighwayMap::payFreeRideHighwayReward() const {
    return PrefsManager::addMoney(FreeRideHighwayReward());
}

HighwayRange HighwayMap::startRange() const {
    return {kStartOffset, kStartOffset + partLength * static_cast<float>(parts.size() - 1)};
}

HighwayRange HighwayMap::nearRange() const {
    return {0.0f, 2.0f * partLength};
}

HighwayRange HighwayMap::farRange() const {
    return {7.0f * partLength, partLength * static_cast<float>(parts.size()) - 1.0f};
}

float HighwayMap::placeAlong(HighwayRange range, float share) const {
    float roomFrom = range.from;
    float roomTo = range.from;
    if (const CarMovement* car = player(); car && !parts.empty()) {
        const Transform& first = *parts.front();
        const float at = engine::dot(car->transform().position() - first.position(), first.right());
        roomFrom = std::clamp(at - kPlayerRoom, range.from, range.to);
        roomTo = std::clamp(at + kPlayerRoom, range.from, range.to);
    }
    const float free = range.to - range.from - (roomTo - roomFrom);
    const float along = range.from + std::clamp(share, 0.0f, 1.0f) * free;
    // With the room at the range's far end, nothing lies past it: its near edge is the last place.
    const bool beforeRoom = along < roomFrom || roomTo >= range.to;
    return beforeRoom ? along : along + (roomTo - roomFrom);
}

float HighwayMap::laneCentre(int lane, bool twoWay) const {
    const int clamped = std::clamp(lane, 0, laneCount(twoWay) - 1);
    // A two-way car keeps right of the centre line in its own direction; one-way lanes run from
    // one and a half lane widths left of the centre line to as far right of it.
    return stripWidth * (twoWay ? 0.5f + static_cast<float>(clamped) : static_cast<float>(clamped) - 1.5f);
}

HighwayPlace HighwayMap::lanePlace(float along, int direction, int lane, bool twoWay, float height) const {
    const bool oncoming = twoWay && direction < 0;
    const float heading = oncoming ? 180.0f : 0.0f;
    const float offset = laneCentre(lane, twoWay);
    const Transform& first = *parts.front();
    const Vec3 right = engine::Quat::euler(0.0f, heading, 0.0f) * Vec3::right();
    Vec3 position = first.position() + first.right() * along + right * offset;
    position.y = height;
    return {position, heading};
}

bool HighwayMap::leftRoad(Vec3 position) const {
    const Transform* last = lastRoadPart();
    if (!last || !partGroup) return false;
    return position.y < partGroup->position().y - kRoadMargin ||
           position.z < parts.front()->position().z - kRoadMargin ||
           position.z > last->position().z + partLength + kRoadMargin;
}

}  // namespace game
