#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "garage/CarCatalog.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Services.hpp"
#include "support/EngineFixture.hpp"
#include "vehicle/CarAssembly.hpp"

namespace testing_support {

// The shipped garage, and cars assembled from it on a fresh save.
class GarageFixture : public EngineFixture {
  protected:
    GarageFixture() {
        engine::installResources(std::make_unique<engine::Resources>(
            std::vector<std::filesystem::path>{REDLINE_SOURCE_RESOURCES}));
        catalog = game::CarCatalog::load();
    }
    ~GarageFixture() override { engine::resetServices(); }

    // The car as the garage would make it: assembled, its item models placed where the content names
    // them (unless left out), properties fitted, then woken and run for a frame.
    game::CarProperties& makeCar(const std::string& id, bool withModels = true) {
        const game::GarageCar& content = *catalog.find(id);
        game::CarMovement& car =
            game::assembleCar(*catalog.physics(id), {0, 0.5f, 0}, 0, game::GameMode::Menu);
        if (withModels) placeModels(car, content);
        body = engine::GameObject::create("Body").addComponent<engine::MeshRenderer>();
        body->transform().setParent(&car.transform(), false);
        game::CarProperties& properties = game::fitCarProperties(car, content, {body});
        car.gameObject().setActive(true);
        frames(1);
        return properties;
    }

    static void placeModels(game::CarMovement& car, const game::GarageCar& content) {
        for (const auto& item : content.spoilers)
            place(car, item.spoiler.name);
        for (const auto& item : content.roofs)
            place(car, item.roof.name);
        for (const auto& item : content.rims)
            place(car, item.rim.name);
    }

    // Makes the object at a child path, with the missing parents on the way.
    static void place(game::CarMovement& car, const std::string& path) {
        engine::Transform* parent = &car.transform();
        std::size_t begin = 0;
        while (!path.empty() && begin <= path.size()) {
            const std::size_t end = std::min(path.find('/', begin), path.size());
            const std::string name = path.substr(begin, end - begin);
            engine::Transform* next = parent->find(name);
            if (!next) {
                next = &engine::GameObject::create(name).transform();
                next->setParent(parent, false);
            }
            parent = next;
            begin = end + 1;
        }
    }

    game::CarCatalog catalog;
    engine::Ref<engine::MeshRenderer> body;
};

}  // namespace testing_support
