// The graphics quality row of Settings.
#include "frontend/quality_setting.h"

#include "audio/play_sound.h"
#include "platform/render/quality.h"
#include "platform/services/prefs_service.h"

namespace rf {

// Reads the stored preset each time the row is enabled, so the label cannot lag behind the
// preference.
void QualitySetting::on_enable() {
    show_value();
}

void QualitySetting::nextQuality() {
    PlaySound::Instance().PlayButtonSound();
    Prefs& prefs = engine().service<Prefs>();
    // The remainder wraps the step: with three presets, 2 goes to (2 + 1) % 3 = 0. show_value()
    // then reads the stored choice back.
    prefs.set_int(k_graphics_quality_key, (int(graphics_quality(prefs)) + 1) % k_graphics_quality_count);
    show_value();
}

void QualitySetting::show_value() {
    if (value) value->text = quality_name(graphics_quality(engine().service<Prefs>()));
}

void QualitySetting::bind(TypeBuilder<QualitySetting>& t) {
    t.field("value", &QualitySetting::value);
    t.method("nextQuality", &QualitySetting::nextQuality);
}
RF_COMPONENT(QualitySetting)

}  // namespace rf
