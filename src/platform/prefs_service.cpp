// The preference store service. It survives app resets: saved progress outlives a fresh start.
#include "platform/prefs_service.h"

#include "platform/engine.h"

namespace rf {

Prefs::Prefs(Engine& engine) : Service(engine) {
    const std::string& folder = engine.options().data_dir;
    if (!folder.empty()) store_.open(folder);
}

RF_SERVICE(Prefs, 10)

}  // namespace rf
