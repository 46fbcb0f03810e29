// Page changes drawn as a short fade: when one of the menu's pages comes into view, a dark veil laid
// over the canvas fades out, so the new page rises out of the old one. Pages are still shown and
// hidden by their owners at once; only the drawing eases, and the veil takes no taps, so input
// reaches the new page from its first frame.
#pragma once
#include <vector>

#include "platform/ui/ui_image.h"

namespace rf {

class PageTransition : public Component {
  public:
    std::vector<Ref<SceneObject>> pages;
    Ref<UiImage> veil;      // over the whole canvas, drawn after the pages, not a raycast target
    float duration = 0.3f;  // real seconds
    float strength = 0.6f;  // the veil's opacity at the change

    void on_late_frame() override;
    static void bind(TypeBuilder<PageTransition>& t);

  private:
    std::vector<bool> shown_;
    double left_ = 0;  // real seconds of the fade still to run
};

}  // namespace rf
