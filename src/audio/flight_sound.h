// The aircraft's sounds beside the engine loop: the engine's load layer (upper harmonics and rasp)
// and the wind, both rising with the speed, and a whoosh when the boost goes on. It only listens:
// nothing of the flight depends on it.
#pragma once
#include "platform/audio/audio.h"

namespace rf {

class FlightSound : public Component {
  public:
    // Scene-set.
    Ref<AudioSource> engineAudio;  // the engine loop: the layers play, pause and mute with it
    Ref<AudioSource> loadAudio;    // the engine's load layer, at the engine loop's pitch
    Ref<AudioSource> windAudio;    // a looping wind clip
    Ref<AudioSource> boostAudio;   // plays its own clip once when the boost goes on
    float fullSpeed = 40;          // units a second at which the layers are loudest
    float windVolume = 0.5f;       // the wind's volume at full speed
    float loadVolume = 0.4f;       // the load layer's volume at full speed

    // Speed of this object, eased over a few frames.
    float speed() const { return speed_; }

    void on_start() override;
    void on_frame() override;
    static void bind(TypeBuilder<FlightSound>& t);

  private:
    void follow_engine(AudioSource& layer) const;

    Vec3 last_{0, 0, 0};
    float speed_ = 0;
    bool boosting_ = false;
};

}  // namespace rf
