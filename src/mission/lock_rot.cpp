// Registers lockRot and its fields.
#include "mission/lock_rot.h"

namespace rf {

void lockRot::bind(TypeBuilder<lockRot>& t) {
    t.field("av", &lockRot::av).field("bv", &lockRot::bv).field("cv", &lockRot::cv);
}

RF_COMPONENT(lockRot)

}  // namespace rf
