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
        // A jump far beyond flying speed is a placement (a restart, a start marker), not flight.
        // Eased over about a fifth of a second, so a hitch does not gust.
        if (now < 4 * std::max(fullSpeed, 1.0f)) speed_ += (now - speed_) * std::min(1.0f, dt * 5);
    }
    last_ = here;
    const float share = std::clamp(speed_ / std::max(fullSpeed, 1.0f), 0.0f, 1.0f);
    if (AudioSource* wind = windAudio.get()) {
        wind->volume = windVolume * share * std::sqrt(share);
        wind->pitch = 0.8f + 0.5f * share;
        follow_engine(*wind);
    }
    if (AudioSource* load = loadAudio.get()) {
        load->volume = loadVolume * share;
        if (engineAudio) load->pitch = engineAudio->pitch;
        follow_engine(*load);
    }
    const HeliController* flight = object().get_component<HeliController>();
    const bool boosting = flight && flight->isBoost;
    if (boosting && !boosting_ && boostAudio) PlaySound::PlayEffect(*boostAudio, {}, 1, false);
    boosting_ = boosting;
}

// Whatever starts, pauses or mutes the engine loop (the effects switch among them) does the same to
// a layer.
void FlightSound::follow_engine(AudioSource& layer) const {
    const bool engine_plays = engineAudio && engineAudio->is_playing();
    layer.mute = !engineAudio || engineAudio->mute;
    if (engine_plays && !layer.is_playing()) layer.play();
    if (!engine_plays && layer.is_playing()) layer.pause();
}

void FlightSound::bind(TypeBuilder<FlightSound>& t) {
    RF_FIELDS(t, engineAudio, loadAudio, windAudio, boostAudio, fullSpeed, windVolume, loadVolume);
}

RF_COMPONENT(FlightSound)

}  // namespace rf
