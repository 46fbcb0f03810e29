// Per-frame prop motion; the amounts are per frame, so the pace follows the frame rate.
#include "mission/translate.h"

namespace rf {

void Translate::on_frame() {
    transform().rotate({RotationSpeedX, RotationSpeedY, RotationSpeedZ}, Space::self);
    transform().translate({TranslationSpeedX, TranslationSpeedY, TranslationSpeedZ}, Space::self);
}

void Translate::bind(TypeBuilder<Translate>& t) {
    RF_FIELDS(t, RotationSpeedX, RotationSpeedY, RotationSpeedZ, TranslationSpeedX, TranslationSpeedY,
              TranslationSpeedZ);
}

RF_COMPONENT(Translate)

}  // namespace rf
