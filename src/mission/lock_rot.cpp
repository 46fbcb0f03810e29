// Registers lockRot and its fields.
#include "mission/lock_rot.h"

namespace rf {

void lockRot::bind(TypeBuilder<lockRot>& t) {
    RF_FIELDS(t, av, bv, cv);
}

RF_COMPONENT(lockRot)

}  // namespace rf
