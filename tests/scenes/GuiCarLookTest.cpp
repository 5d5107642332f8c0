// A garage car in a real window with its stock items and with its top items; run under xvfb-run.
// Without a display the tests skip. The shots are kept in the test's temporary folder for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "garage/GarageFixture.hpp"
#include "platform/physics/PlaneCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/GlRenderer.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/MeshShapes.hpp"
#include "platform/window/Window.hpp"
#include "scenes/CarItemModels.hpp"
#include "scenes/DriveWorld.hpp"

namespace {

using engine::RgbImage;

// Grey asphalt in the sun to stand the car on.
void buildGround() {
    engine::GameObject& ground = engine::GameObject::create("Ground");
    // The plane holds the car up in physics; the thin box is what gets drawn.
    ground.addComponent<engine::PlaneCollider>();
    ground.addComponent<engine::MeshRenderer>(engine::meshes::box({200.0f, 0.02f, 200.0f}),
                                              engine::Color{0.24f, 0.25f, 0.27f, 1.0f});
    scenes::buildSun();
}

// Puts a garage car in front of a camera in a small window and reads the drawn pixels back. Setup
// opens the window, makes the renderer on it and lays the ground; a test then calls car once and
// shot after each change, so its pictures share one viewpoint.
class GuiRenderCar : public testing_support::GarageFixture {
  protected:
    void SetUp() override {
        std::string error;
        engine::WindowSettings settings;
        settings.width = 480;
        settings.height = 300;
        settings.vsync = false;
        window = engine::Window::open(settings, error);
        if (!window) GTEST_SKIP() << "no display (" << error << "); run under xvfb-run to draw";
        renderer = std::make_unique<engine::GlRenderer>(*window);
        // A fatal failure during setup keeps the test body from running, so no test draws with a
        // renderer that is not ready.
        ASSERT_TRUE(renderer->ready());
        buildGround();
    }

    void TearDown() override {
        // The renderer was made from the window, so it goes first. After a skip both may be empty,
        // and resetting an empty pointer does nothing.
        renderer.reset();
        window.reset();
    }

    // The car settled on the ground, seen from behind its left rear wheel, the camera at `eye`.
    game::CarProperties& car(const std::string& id, engine::Vec3 eye) {
        const game::CarContent& physics = *catalog.physics(id);
        // Starts at height 0.6, above the ground, and is switched on once the model and properties
        // are fitted. The 60 frames let it settle before the camera takes aim at its position.
        game::CarMovement& car = game::assembleCar(physics, {0, 0.6f, 0}, 0, game::GameMode::Menu);
        game::CarProperties& properties = game::fitCarProperties(
            car, *catalog.find(id), scenes::buildGarageCarModel(car, physics, *catalog.find(id)));
        car.gameObject().setActive(true);
        frames(60);
        engine::GameObject& camera = engine::GameObject::create("Camera");
        camera.addComponent<engine::Camera>();
        camera.transform().setPosition(eye);
        camera.transform().lookAt(car.transform().position() + engine::Vec3{0, 0.3f, 0});
        return properties;
    }

    RgbImage shot(const std::string& name) {
        // Gives a change of items two frames to take effect before the picture is drawn.
        frames(2);
        renderer->render();
        EXPECT_EQ(renderer->takeErrors(), 0);
        RgbImage image = renderer->captureScreen();
        const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / (name + ".png");
        image.writePng(file);
        // Writes the picture's path into the test report, where it can be found after the run.
        RecordProperty(name, file.string());
        return image;
    }

    // Pixels that differ clearly between two shots.
    static int differing(const RgbImage& a, const RgbImage& b) {
        int n = 0;
        // Three bytes make a pixel. Checking both lengths keeps the loop inside the shorter image
        // when the sizes differ.
        for (std::size_t i = 0; i + 2 < a.pixels.size() && i + 2 < b.pixels.size(); i += 3) {
            const int d = std::abs(a.pixels[i] - b.pixels[i]) + std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                          std::abs(a.pixels[i + 2] - b.pixels[i + 2]);
            // The three channel differences are summed: 20 on each makes 60 and does not count, 21
            // on each makes 63 and does. This passes over slight shading noise.
            n += d > 60 ? 1 : 0;
        }
        return n;
    }

    static int count(const RgbImage& image, bool (*test)(const std::uint8_t*)) {
        int n = 0;
        for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3)
            n += test(&image.pixels[i]) ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

// Red must be more than double each other channel, so brightness alone is not enough: (200, 60,
// 50) passes, (200, 110, 50) does not.
bool red(const std::uint8_t* p) {
    return p[0] > 90 && p[0] > p[1] * 2 && p[0] > p[2] * 2;
}

// Green must be strong but below red, and blue under half of green: (200, 150, 60) passes, while a
// red such as (200, 60, 50) fails on green.
bool gold(const std::uint8_t* p) {
    return p[0] > 120 && p[1] > 80 && p[1] < p[0] && p[2] < p[1] / 2;
}

TEST_F(GuiRenderCar, TopItemsLookClearlyDifferentFromTheStockCar) {
    game::CarProperties& coupe = car("coupe", {-3.0f, 2.3f, -3.2f});
    const RgbImage stock = shot("car_stock");
    ASSERT_FALSE(stock.empty());
    // The last entry of each list is taken as the top item. The pointers lead into the car's own
    // lists, and the car and camera stay put, so the items account for the change between the
    // shots.
    coupe.UsePaint(&coupe.paintList.back());
    coupe.UseSpoiler(&coupe.spoilerList.back());
    coupe.UseRoof(&coupe.roofList.back());
    coupe.UseRim(&coupe.rimList.back());
    const RgbImage top = shot("car_top");
    EXPECT_GT(count(stock, red), 3000) << "the red stock paint";
    EXPECT_LT(count(top, red), count(stock, red) / 10) << "repainted";
    EXPECT_GT(count(top, gold), 3000) << "the gold paint";
    // A sixteenth of the picture, 9000 pixels at 480 x 300.
    EXPECT_GT(differing(stock, top), stock.width * stock.height / 16) << "the car changed all over";
}

}  // namespace
