// The menu's page fade.
#include "frontend/page_transition.h"

#include <algorithm>

namespace rf {

void PageTransition::on_late_frame() {
    // Late in the frame: every page change of this frame (buttons, the menu's own frame) is in, and
    // the veil is drawn over it in this same frame.
    bool changed = false;
    const bool first = shown_.empty();
    shown_.resize(pages.size(), false);
    for (size_t i = 0; i < pages.size(); ++i) {
        const bool shown = pages[i] && pages[i]->active_in_hierarchy();
        if (shown && !shown_[i] && !first) changed = true;
        shown_[i] = shown;
    }
    if (!veil) return;
    if (changed) left_ = duration;
    left_ = std::max(0.0, left_ - (changed ? 0.0 : engine().clock().unscaled_delta_time()));
    const float t = duration > 0 ? float(left_ / duration) : 0;
    veil->color.a = strength * t * t;  // eases out: most of the change is hidden in its first frames
    veil->object().set_active(t > 0);
}

void PageTransition::bind(TypeBuilder<PageTransition>& t) {
    t.field("pages", &PageTransition::pages)
        .field("veil", &PageTransition::veil)
        .field("duration", &PageTransition::duration)
        .field("strength", &PageTransition::strength);
}
RF_COMPONENT(PageTransition)

}  // namespace rf
