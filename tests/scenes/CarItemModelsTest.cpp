// The garage's cars drawn with their upgrades: every shipped item model is built where the content
// names it, sits on the body, and is shown alone when fitted.
#include "scenes/CarItemModels.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "garage/GarageFixture.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/scene/GameObject.hpp"

namespace {

using engine::Bounds;
using engine::GameObject;
using engine::Transform;
using engine::Vec3;

// Builds garage cars from the shipped catalogue and checks the resulting scene tree: which item
// models exist, which are active, what colour they have and where they sit. Most tests go through
// drawnCar, which assembles, models, fits and activates a car, then pick items with the Select
// methods and look at the tree again. The free helpers count visible triangles or bring a part's
// box into the space of the car or a wheel, so that sizes compare directly with the body profile
// or the tyre. Tests that loop over the catalogue destroy each car and run a frame before
// assembling the next.
class CarItemModels : public testing_support::GarageFixture {
  protected:
    // The car as the garage draws it: assembled, modelled with its items, properties fitted, one frame.
    game::CarProperties& drawnCar(const game::GarageCar& items) {
        const game::CarContent& physics = *catalog.physics(items.id);
        game::CarMovement& car = game::assembleCar(physics, {0, 0.5f, 0}, 0, game::GameMode::Menu);
        // The model comes before the fitting, because fitCarProperties takes the painted parts
        // returned here. The car is activated only after both, so its first frame already runs
        // with models and properties in place.
        painted = scenes::buildGarageCarModel(car, physics, items);
        game::CarProperties& properties = game::fitCarProperties(car, items, painted);
        car.gameObject().setActive(true);
        frames(1);
        return properties;
    }
    // The id must be in the catalogue, since the result of the lookup is dereferenced directly.
    game::CarProperties& drawnCar(const std::string& id) { return drawnCar(*catalog.find(id)); }

    scenes::PaintedParts painted;
};

// Triangles drawn under an object now: active renderers with a mesh.
int drawnTriangles(const GameObject& object, std::string_view skip = {}) {
    int triangles = 0;
    for (const engine::MeshRenderer* renderer : object.getComponentsInChildren<engine::MeshRenderer>())
        if (renderer->mesh && renderer->gameObject().name() != skip)
            triangles += renderer->mesh->triangleCount();
    return triangles;
}

// A part's box in the space of `frame` (the car, or a wheel model).
Bounds boundsIn(const Transform& frame, const GameObject& part) {
    // All eight corners are carried over, not just min and max: once a part is rotated against the
    // frame, any corner may become the outermost one.
    const Bounds local = part.getComponent<engine::MeshRenderer>()->mesh->bounds();
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on each axis. For i = 5, binary 101, the corner is max.x,
        // min.y, max.z.
        const Vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                          i & 4 ? local.max.z : local.min.z};
        // Goes from the part's space to the world and from there into the frame, so the car's own
        // position and heading drop out of the result.
        corners.push_back(frame.inverseTransformPoint(part.transform().transformPoint(corner)));
    }
    return Bounds::of(corners);
}

std::vector<GameObject*> partsNamed(const Transform& root, std::string_view name) {
    std::vector<GameObject*> parts;
    // The true argument takes in inactive objects too, so parts of items that are not fitted can
    // be found and measured while hidden.
    for (engine::MeshRenderer* renderer :
         root.gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->gameObject().name() == name) parts.push_back(&renderer->gameObject());
    return parts;
}

Bounds partIn(const Transform& car, std::string_view name) {
    const std::vector<GameObject*> parts = partsNamed(car, name);
    // A missing part is recorded as a failure and an empty box returned, because a fatal assertion
    // cannot be used in a function that returns a value. Of several parts with the name, only the
    // first is measured.
    EXPECT_FALSE(parts.empty()) << name;
    return parts.empty() ? Bounds{} : boundsIn(car, *parts.front());
}

// Selects each item in turn: its model alone of the category is shown, and drawn.
template <class T>
void expectShownAlone(game::CarProperties& car, const std::vector<T>& list, game::ItemModel T::*model,
                      void (game::CarProperties::*select)(const T*)) {
    // Every item is checked against the whole list, so three items give nine checks. This also
    // catches a model left visible by the previous selection.
    for (const T& item : list) {
        (car.*select)(&item);
        for (const T& other : list) {
            const game::ItemModel& shown = other.*model;
            // An entry without a model name has nothing to show. It is still selected in the outer
            // loop, and then all the named models must be hidden.
            if (shown.name.empty()) continue;
            // Stops this helper only; the calling test carries on with its next category.
            ASSERT_TRUE(shown.object) << other.id << " bound to '" << shown.name << "'";
            // Items are told apart by address, so the list passed in must be the very one whose
            // elements are given to select.
            EXPECT_EQ(shown.object->activeInHierarchy(), &other == &item)
                << "with " << item.id << ": " << other.id;
        }
        if (const game::ItemModel& shown = item.*model; shown.object) {
            EXPECT_GT(drawnTriangles(*shown.object), 0) << item.id << " is drawn";
        }
    }
}

TEST_F(CarItemModels, EveryItemModelOfTheShippedGarageIsBuiltBoundAndShownAloneWhenFitted) {
    // Keeps the loop below from passing on an empty or shortened catalogue.
    ASSERT_GE(catalog.cars().size(), 5u);
    for (const game::GarageCar& content : catalog.cars()) {
        SCOPED_TRACE(content.id);
        // The capture has to exist before the car is built, or messages logged during the build
        // would be missed.
        engine::log::Capture log;
        game::CarProperties& car = drawnCar(content);
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find("model"), std::string::npos) << line;
        expectShownAlone(car, car.spoilerList, &game::Spoiler::spoiler, &game::CarProperties::SelectSpoiler);
        expectShownAlone(car, car.roofList, &game::Roof::roof, &game::CarProperties::SelectRoof);
        expectShownAlone(car, car.rimList, &game::Rim::rim, &game::CarProperties::SelectRim);
        GameObject::destroy(car.gameObject());
        frames(1);
    }
}

TEST_F(CarItemModels, ModelsAreBuiltHiddenAtTheirPathsAndTheFittedOnesShowAfterStart) {
    const game::GarageCar& items = *catalog.find("coupe");
    const game::CarContent& physics = *catalog.physics("coupe");
    game::CarMovement& car = game::assembleCar(physics, {0, 0.5f, 0}, 0, game::GameMode::Menu);
    // The steps of drawnCar are spelled out here, because the models must be looked at between
    // building and fitting.
    scenes::buildItemModels(car, physics, items);
    for (const char* path :
         {"Spoilers/Lip", "Spoilers/Wing", "Roofs/Scoop", "Roofs/Rack", "FrontLeft/FrontLeftModel/RimStock",
          "FrontLeft/FrontLeftModel/RimSport", "FrontLeft/FrontLeftModel/RimRace"}) {
        const Transform* model = car.transform().find(path);
        ASSERT_NE(model, nullptr) << path;
        // Reads the model's own flag. The car is activated only further down, so activeInHierarchy
        // could not tell a hidden model from one under an inactive car.
        EXPECT_FALSE(model->gameObject().activeSelf()) << path << " built hidden";
    }
    game::fitCarProperties(car, items, {});
    car.gameObject().setActive(true);
    frames(1);
    EXPECT_TRUE(car.transform().find("FrontLeft/FrontLeftModel/RimStock")->gameObject().activeInHierarchy())
        << "the fitted rim";
    EXPECT_FALSE(car.transform().find("Spoilers/Lip")->gameObject().activeInHierarchy())
        << "no spoiler fitted";
}

TEST_F(CarItemModels, RimItemsReplaceThePlainRimsAndEachWheelCarriesOneCopyOfTheFittedRim) {
    game::CarProperties& car = drawnCar("coupe");
    car.SelectRim(&car.rimList.back());
    // The second selection of the same rim is deliberate: it must not leave another copy on the
    // wheels.
    car.SelectRim(&car.rimList.back());
    frames(1);
    const GameObject& rim = *car.rimList.back().rim.object;
    for (const char* wheel : {"FrontLeft/FrontLeftModel", "FrontRight/FrontRightModel",
                              "RearLeft/RearLeftModel", "RearRight/RearRightModel"}) {
        const Transform& model = *car.transform().find(wheel);
        EXPECT_EQ(model.find("Rim"), nullptr) << wheel << ": no plain rim under the item's";
        EXPECT_EQ(model.find("Spoke"), nullptr) << wheel;
        // Counts what is visible on the wheel apart from the tyre. If the rim had 200 triangles, a
        // leftover copy would give 400 and a missing one 0.
        EXPECT_EQ(drawnTriangles(model.gameObject(), "Tyre"), drawnTriangles(rim))
            << wheel << ": the tyre and one rim";
    }
}

TEST_F(CarItemModels, ACarWithoutRimModelsKeepsThePlainRims) {
    // A copy, so clearing the names does not touch the catalogue's own entry.
    game::GarageCar items = *catalog.find("coupe");
    for (game::Rim& rim : items.rims)
        rim.rim.name.clear();
    game::CarProperties& car = drawnCar(items);
    for (const char* wheel : {"FrontLeft/FrontLeftModel/Rim", "RearRight/RearRightModel/Spoke"})
        EXPECT_NE(car.transform().find(wheel), nullptr) << wheel;
}

TEST_F(CarItemModels, APathWithAnUnknownDesignIsStillDrawnAndLogged) {
    game::GarageCar items = *catalog.find("coupe");
    items.spoilers.back().spoiler.name = "Spoilers/Ducktail";
    engine::log::Capture log;
    game::CarProperties& car = drawnCar(items);
    EXPECT_TRUE(log.contains("Spoilers/Ducktail"));
    // Only active renderers are counted, so the spoiler must be fitted before its triangles can be
    // measured.
    car.SelectSpoiler(&car.spoilerList.back());
    ASSERT_TRUE(car.spoilerList.back().spoiler.object);
    EXPECT_GT(drawnTriangles(*car.spoilerList.back().spoiler.object), 0);
}

TEST_F(CarItemModels, ThePaintReachesTheBodyAndThePaintedItemParts) {
    game::CarProperties& car = drawnCar("coupe");
    const game::Paint& gold = car.paintList.back();
    car.SelectPaint(&gold);
    // The parts are found whether shown or hidden, so the paint has to reach items that are not
    // fitted as well.
    for (const char* part : {"Body", "LipBlade", "ScoopHump"}) {
        const std::vector<GameObject*> parts = partsNamed(car.transform(), part);
        ASSERT_FALSE(parts.empty()) << part;
        EXPECT_EQ(parts.front()->getComponent<engine::MeshRenderer>()->color, gold.color) << part;
    }
    EXPECT_NE(partsNamed(car.transform(), "WingBlade").front()->getComponent<engine::MeshRenderer>()->color,
              gold.color)
        << "the wing stays carbon";
}

// Measured against the body's own profile, which the drawn shell follows.
TEST_F(CarItemModels, SpoilersAndRoofPartsSitOnTheBodyNeitherFloatingNorSunkIn) {
    for (const game::GarageCar& content : catalog.cars()) {
        SCOPED_TRACE(content.id);
        const scenes::CarShape shape = scenes::CarShape::of(*catalog.physics(content.id));
        const Transform& car = drawnCar(content).transform();
        for (GameObject* strut : partsNamed(car, "WingStrut")) {
            const Bounds b = boundsIn(car, *strut);
            // The body's height is taken at the strut's own place along the car, since the profile
            // varies with z. With a deck at 0.90 the strut's bottom must lie above 0.84 and no
            // higher than 0.90.
            const float deck = shape.surfaceY(b.center().z);
            EXPECT_LE(b.min.y, deck) << "the strut stands on the body";
            EXPECT_GT(b.min.y, deck - 0.06f) << "and is not sunk through it";
        }
        const Bounds blade = partIn(car, "WingBlade");
        // Both edges of the blade are tested, as the body may be higher under one than under the
        // other.
        for (float z : {blade.min.z, blade.max.z})
            EXPECT_GT(blade.min.y, shape.surfaceY(z) + 0.04f) << "the wing clears the body";
        // Z grows towards the front of the car, so the blade's foremost edge has to stay behind
        // the cabin.
        EXPECT_LT(blade.max.z, shape.cabinZ()) << "at the back";
        const Bounds lip = partIn(car, "LipBlade");
        EXPECT_GT(lip.max.y, shape.beltY(shape.rear()) + 0.05f) << "the lip stands up from the tail";
        EXPECT_LT(lip.max.z, shape.rear() + 0.5f) << "at the tail";
        for (const char* part : {"RackFoot", "ScoopHump"}) {
            const Bounds b = partIn(car, part);
            // The tolerance works both ways: a gap above the roof fails just as a part sunk into
            // it does.
            EXPECT_NEAR(b.min.y, shape.roofTop(), 0.005f) << part << " rests on the roof";
            EXPECT_GE(b.min.z, shape.along(shape.style.roofRear) - 0.01f) << part;
            EXPECT_LE(b.max.z, shape.along(shape.style.roofFront) + 0.01f) << part;
        }
        const Bounds bar = partIn(car, "RackBar");
        EXPECT_LE(bar.max.x - bar.min.x, shape.cabinWidth() + 0.04f) << "the bars stay within the roof";
        GameObject::destroy(car.gameObject());
        frames(1);
    }
}

TEST_F(CarItemModels, RimsStayInsideTheTyreAndFaceOutwardsOnBothSides) {
    game::CarProperties& car = drawnCar("muscle");
    const float radius = catalog.physics("muscle")->wheel.radius;
    // The tyre is measured in the wheel model's space, where x runs along the axle, so its largest
    // x is half the tyre's width.
    const float halfTyre = boundsIn(*car.transform().find("FrontLeft/FrontLeftModel"),
                                    car.transform().find("FrontLeft/FrontLeftModel/Tyre")->gameObject())
                               .max.x;
    for (const game::Rim& rim : car.rimList) {
        SCOPED_TRACE(rim.id);
        car.SelectRim(&rim);
        // The sign tells which way along x is outwards: negative for a left wheel, positive for a
        // right one.
        const std::array<std::pair<const char*, float>, 2> sides{
            {{"FrontLeft/FrontLeftModel", -1.0f}, {"RearRight/RearRightModel", 1.0f}}};
        for (const auto& [wheel, outward] : sides) {
            const Transform& model = *car.transform().find(wheel);
            float out = 0.0f;
            for (const engine::MeshRenderer* part :
                 model.gameObject().getComponentsInChildren<engine::MeshRenderer>()) {
                if (part->gameObject().name() == "Tyre") continue;
                const Bounds b = boundsIn(model, part->gameObject());
                EXPECT_LT(std::max(b.max.y, b.max.z), radius)
                    << part->gameObject().name() << " within the tyre";
                // Keeps the furthest reach on the outer side as a positive number. On the left
                // wheel a box starting at x = -0.14 counts as 0.14.
                out = std::max(out, outward < 0 ? -b.min.x : b.max.x);
            }
            // With a half width of 0.11 the rim has to reach beyond 0.12. A rim facing inwards on
            // one side would fall short there.
            EXPECT_GT(out, std::abs(halfTyre) + 0.01f)
                << wheel << ": the rim's face stands out of the side wall";
        }
    }
}

}  // namespace
