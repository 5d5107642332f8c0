#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Component.hpp"
#include "services/SoundType.hpp"

namespace game {

// Keeps the audio source beside it at the music or effect volume, muted with that kind's source.
class AudioSourceVolume : public engine::Component {
  public:
    SoundType soundType = SoundType::Sfx;

    void start() override;
    void update() override;
    void references(engine::ReferenceVisitor& visit) override { visit(source_); }

  private:
    engine::Ref<engine::AudioSource> source_;
};

}  // namespace game
