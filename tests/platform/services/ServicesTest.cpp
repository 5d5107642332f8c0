/*
 * Exercises the process-wide service accessors: each returns an installed backend or else a
 * fallback that is made once and kept. Installing passes ownership in through a unique_ptr, and
 * resetServices() drops backends and fallbacks alike. Since this state outlives a single test, the
 * fixture resets it on both sides.
 */
#include <gtest/gtest.h>

#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/services/Adverts.hpp"
#include "platform/services/Locale.hpp"
#include "platform/services/Notifications.hpp"
#include "platform/services/Services.hpp"
#include "platform/services/Share.hpp"
#include "platform/store/SettingsStore.hpp"

namespace engine {
namespace {

class AlwaysReadyAdverts final : public Adverts {
  public:
    bool isRewardedVideoReady() const override { return true; }
    // Answers inside the call itself, so the callback has run by the time this returns.
    void showRewardedVideo(RewardCallback onResult) override { onResult(true); }
    void showInterstitial() override {}
    void showBanner() override {}
    void hideBanner() override {}
    bool bannerShown() const override { return false; }
};

class ServicesTest : public ::testing::Test {
  protected:
    ServicesTest() {
        log::setEchoToStderr(false);
        // Clears whatever code run earlier in the process left installed.
        resetServices();
    }
    ~ServicesTest() override {
        resetServices();
        log::setEchoToStderr(true);
    }
};

TEST_F(ServicesTest, EachServiceFallsBackToItsNoneBackend) {
    EXPECT_NE(dynamic_cast<NoneAdverts*>(&adverts()), nullptr);
    EXPECT_NE(dynamic_cast<NoneNotifications*>(&notifications()), nullptr);
    EXPECT_NE(dynamic_cast<NoneShare*>(&share()), nullptr);
    EXPECT_NE(dynamic_cast<EnvLocale*>(&locale()), nullptr);
    // Resources has no separate fallback type to cast to, so its roots are compared with those of
    // a fresh discovery.
    EXPECT_EQ(resources().roots(), Resources::discover({}, currentExecutablePath()).roots());

    // The fallback settings live in memory, so the values set here leave no file behind.
    EXPECT_FALSE(settings().persistent());
    settings().setInt("money", 120);
    EXPECT_EQ(settings().getInt("money"), 120);
    // The fallback is made once and then kept.
    EXPECT_EQ(&adverts(), &adverts());
    EXPECT_EQ(&settings(), &settings());
}

TEST_F(ServicesTest, AnInstalledBackendIsUsedUntilReset) {
    auto installed = std::make_unique<AlwaysReadyAdverts>();
    // Taken before the move, which leaves the unique_ptr empty. After resetServices() the pointer
    // must not be used.
    Adverts* expected = installed.get();
    installAdverts(std::move(installed));
    EXPECT_EQ(&adverts(), expected);
    EXPECT_TRUE(adverts().isRewardedVideoReady());

    resetServices();
    // The fallback reports no video ready, which tells it apart from the installed backend.
    EXPECT_FALSE(adverts().isRewardedVideoReady());
}

TEST_F(ServicesTest, ResetStartsTheFallbacksAfresh) {
    settings().setString("Language", "tr");
    notifications().start(buildApplicationId());
    resetServices();
    // Both the stored key and the started flag belonged to the old fallback objects, so fresh ones
    // show neither.
    EXPECT_FALSE(settings().hasKey("Language"));
    EXPECT_FALSE(notifications().started());
}

TEST_F(ServicesTest, InstallingNothingBringsBackTheFallback) {
    auto store = SettingsStore::openInMemory();
    store->setInt("ActiveCarId", 3);
    installSettings(std::move(store));
    EXPECT_EQ(settings().getInt("ActiveCarId"), 3);
    // Null takes the installed store away instead of leaving the accessor without an object to
    // return.
    installSettings(nullptr);
    EXPECT_FALSE(settings().hasKey("ActiveCarId"));
}

}  // namespace
}  // namespace engine
