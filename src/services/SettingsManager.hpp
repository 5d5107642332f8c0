#pragma once

#include <string_view>

#include "core/SaveKeys.hpp"
#include "platform/scene/Component.hpp"

namespace game {

// Graphics quality choices; each maps to the platform's quality level one higher.
enum class Quality { Low = 0, Medium = 1, High = 2 };

// Applies the stored graphics quality at start and whenever it changes. One per process; survives
// scene loads.
class SettingsManager : public engine::Component {
  public:
    static constexpr std::string_view kQualityKey = SaveKeys::kQualityLevel;
    static constexpr std::string_view kSteeringKey = SaveKeys::kSteeringType;
    static constexpr int kDefaultQuality = 2;

    static inline engine::Ref<SettingsManager> instance;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The stored level, 1..3.
    int getQuality() const;
    void setQuality(int i);
    void setQuality(Quality quality);
    // Skid marks are drawn on medium and high quality only.
    bool skidMarks() const { return getQuality() > 1; }
};

}  // namespace game
