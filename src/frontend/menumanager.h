// The main-menu component's class-level flags, read and written by the mission scenes.
// The menu's pages and operations come with the front end.
#pragma once
#include "platform/engine.h"

namespace rf {

class menumanager : public Component {
public:
    static inline Ref<menumanager> Instance;
    static inline bool isTutorial = false;
    static inline bool isLevelSelection = false;
    static inline bool next = false;
    static inline bool main = false;

    void on_create() override { Instance = this; }
    static void bind(TypeBuilder<menumanager>& t) {
        t.static_field("Instance", &Instance)
            .static_field("isTutorial", &isTutorial)
            .static_field("isLevelSelection", &isLevelSelection)
            .static_field("next", &next)
            .static_field("main", &main);
    }
};

}  // namespace rf
