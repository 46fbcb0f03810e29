// The device kind service.
#include "platform/platform_kind.h"

#include "platform/engine.h"

namespace rf {

PlatformInfo::PlatformInfo(Engine& engine)
    : Service(engine),
      kind_(engine.options().headless ? PlatformKind::phone : PlatformKind::desktop_player) {}

RF_SERVICE(PlatformInfo, 5)

}  // namespace rf
