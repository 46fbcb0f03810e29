// Wind from the aircraft's own motion, boost whoosh from the flight controller's boost flag.
#include "audio/flight_sound.h"

#include <algorithm>
#include <cmath>

#include "aircraft/heli_controller.h"
#include "audio/play_sound.h"

namespace rf {

void FlightSound::on_start() {
    last_ = transform().position();
}

void FlightSound::on_frame() {
    const float dt = float(engine().clock().delta_time());
    const Vec3 here = transform().position();
    if (dt > 0) {
        const Vec3 d = here - last_;
        const float now = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / dt;
        // Eased over about a fifth of a second, so a teleport or a hitch does not gust.
        speed_ += (now - speed_) * std::min(1.0f, dt * 5);
    }
    last_ = here;
    if (AudioSource* wind = windAudio.get()) {
        const float share = std::clamp(speed_ / std::max(fullSpeed, 1.0f), 0.0f, 1.0f);
        wind->volume = windVolume * share * std::sqrt(share);
        wind->pitch = 0.8f + 0.5f * share;
        // Whatever starts, pauses or mutes the engine (the effects switch among them) does the same
        // to the wind.
        const bool engine_plays = engineAudio && engineAudio->is_playing();
        wind->mute = !engineAudio || engineAudio->mute;
        if (engine_plays && !wind->is_playing()) wind->play();
        if (!engine_plays && wind->is_playing()) wind->pause();
    }
    const HeliController* flight = object().get_component<HeliController>();
    const bool boosting = flight && flight->isBoost;
    if (boosting && !boosting_ && boostAudio) PlaySound::PlayEffect(*boostAudio, {}, 1, false);
    boosting_ = boosting;
}

void FlightSound::bind(TypeBuilder<FlightSound>& t) {
    RF_FIELDS(t, engineAudio, windAudio, boostAudio, fullSpeed, windVolume);
}

RF_COMPONENT(FlightSound)

}  // namespace rf
