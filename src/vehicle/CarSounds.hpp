#pragma once

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Object.hpp"
#include "vehicle/CamLocation.hpp"

namespace game {

// The engine sound of the inside and of the outside view. Both play all the time; the camera only
// decides which one is muted.
class CarSounds {
  public:
    engine::AudioClipPtr interiorIdle;
    engine::Ref<engine::AudioSource> Interior;
    engine::AudioClipPtr exteriorIdle;
    engine::Ref<engine::AudioSource> Exterior;

    void Start();
    // The effect volume of the sound manager, every frame.
    void UpdateInit();
    void ChangeSound(CamLocation location);
    void Mute();
    engine::AudioSource* getAudioSource(CamLocation cam) const;

    void references(engine::ReferenceVisitor& visit) { visit(Interior, Exterior); }
};

}  // namespace game
