// Per-frame prop motion; the amounts are per frame, so the pace follows the frame rate.
#include "mission/translate.h"

namespace rf {

void Translate::on_frame() {
    transform().rotate({RotationSpeedX, RotationSpeedY, RotationSpeedZ}, Space::self);
    transform().translate({TranslationSpeedX, TranslationSpeedY, TranslationSpeedZ}, Space::self);
}

void Translate::bind(TypeBuilder<Translate>& t) {
    t.field("RotationSpeedX", &Translate::RotationSpeedX)
        .field("RotationSpeedY", &Translate::RotationSpeedY)
        .field("RotationSpeedZ", &Translate::RotationSpeedZ)
        .field("TranslationSpeedX", &Translate::TranslationSpeedX)
        .field("TranslationSpeedY", &Translate::TranslationSpeedY)
        .field("TranslationSpeedZ", &Translate::TranslationSpeedZ);
}

RF_COMPONENT(Translate)

}  // namespace rf
