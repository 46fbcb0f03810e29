// The mission carousel.
#include "frontend/scroll_rect_snap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/play_sound.h"
#include "frontend/slider_mgr.h"
#include "platform/services/prefs_service.h"

namespace rf {
namespace {

// Card indexes run from 0 to 5; showMission() and playGame() ignore an index outside that range.
constexpr int32_t cards = 6;

// Equal up to float rounding, as the glide's stop test needs.
bool approximately(float a, float b) {
    // The tolerance is a millionth of the larger value. The tiny floor matters when both are 0:
    // the relative part is then 0 too, and a strict comparison could not succeed.
    const float tiny = std::numeric_limits<float>::denorm_min() * 8;
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), tiny);
}

void set_shown(const std::vector<Ref<SceneObject>>& list, int32_t i, bool shown) {
    // A negative index turns into a huge size_t and fails the size test, so it is skipped like one
    // past the end.
    if (size_t(i) < list.size() && list[size_t(i)]) list[size_t(i)]->set_active(shown);
}

}  // namespace

int32_t ScrollRectSnap::FindNearest(float f, const std::vector<float>& array) {
    float best = std::numeric_limits<float>::infinity();
    int32_t answer = 0;
    for (size_t i = 0; i < array.size(); ++i) {
        const float d = std::fabs(array[i] - f);
        // The strict comparison gives a tie to the lower index: 0.25 between 0 and 0.5 yields 0.
        // An empty array also yields 0.
        if (d < best) {
            best = d;
            answer = int32_t(i);
        }
    }
    return answer;
}

void ScrollRectSnap::on_start() {
    unlocked = engine().service<Prefs>().get_int("levelUnlock");
    scroll = object().get_component<ScrollView>();
    // The glide replaces coasting after a released drag.
    if (scroll) scroll->inertia = false;
    points.assign(size_t(std::max(screens, 0)), 0.0f);
    // Scroll positions run from 0 to 1, so six screens lie 0.2 apart, at 0, 0.2, 0.4 and on to 1.
    stepSize = 1.0f / float(screens - 1);
    for (size_t i = 0; i < points.size(); ++i) points[i] = stepSize * float(i);
    if (enableScaling) DragEnd();
}

// Picks the card nearest to where the drag left the view and lets on_frame() glide there.
void ScrollRectSnap::DragEnd() {
    if (scroll && snapInH) {
        targetH = points[size_t(FindNearest(scroll->horizontal_normalized_position(), points))];
        LerpH = true;
    }
    if (scroll && snapInV) {
        targetV = points[size_t(FindNearest(scroll->vertical_normalized_position(), points))];
        LerpV = true;
    }
}

// Stops the glide while the finger moves the view; otherwise on_frame() would keep pulling it
// towards the old target.
void ScrollRectSnap::OnDrag() {
    LerpH = false;
    LerpV = false;
}

void ScrollRectSnap::NextItem() {
    unlocked = engine().service<Prefs>().get_int("levelUnlock");
    targetH += stepSize;
    scrollSpeedLst = 1;
    // Past the last card the carousel returns to the first, gliding five times as fast because it
    // crosses the whole row. PreviousItem() does the same the other way round.
    if (targetH > 1) {
        targetH = 0;
        scrollSpeedLst = 5;
    }
    LerpH = true;
}

void ScrollRectSnap::PreviousItem() {
    unlocked = engine().service<Prefs>().get_int("levelUnlock");
    scrollSpeedLst = 1;
    targetH -= stepSize;
    if (targetH < 0) {
        targetH = 1;
        scrollSpeedLst = 5;
    }
    LerpH = true;
}

void ScrollRectSnap::on_frame() {
    // A fixed share of the remaining distance per frame, not per second.
    if (LerpH && scroll) {
        // With a share of 0.1, a move from 0 to 1 goes 0.1, 0.19, 0.271 and so on. The steps keep
        // shrinking, so the glide ends on approximate equality, which also puts the speed factor
        // back to 1.
        const float h = lerp(scroll->horizontal_normalized_position(), targetH,
                             scrollSpeed * scrollSpeedLst * scroll->elasticity);
        scroll->set_horizontal_normalized_position(h);
        if (approximately(h, targetH)) {
            LerpH = false;
            scrollSpeedLst = 1;
        }
    }
    if (LerpV && scroll) {
        const float v =
            lerp(scroll->vertical_normalized_position(), targetV, scrollSpeed * scroll->elasticity);
        scroll->set_vertical_normalized_position(v);
        if (approximately(v, targetV)) LerpV = false;
    }
    if (enableScaling) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i]) continue;
            Transform& t = items[i]->transform();
            // The current card grows towards 1.7 and the others shrink towards 0.75, covering 0.3
            // of the difference per frame. index is still the one found at the end of the previous
            // frame.
            const Vec3 goal(int32_t(i) == index ? 1.7f : 0.75f);
            t.set_local_scale(lerp(t.local_scale(), goal, 0.3f));
        }
    }
    if (scroll) {
        // Derived from the actual position and not from the target, so the current card changes
        // during a drag and midway through a glide.
        const float nearest = points[size_t(FindNearest(scroll->horizontal_normalized_position(), points))];
        index = int32_t(std::floor(nearest / stepSize));
    }
    showMission();
}

void ScrollRectSnap::showMission() {
    const int32_t i = index;
    if (i < 0 || i >= cards) return;
    // Every open card shows open, not only the current one (a card beside it is in view too); which
    // card plays is still the current one. Cards only ever open here; none is closed again.
    for (int32_t k = 0; k < std::min(unlocked, cards); ++k) {
        set_shown(levels, k, true);
        set_shown(LockedLevels, k, false);
    }
    for (int32_t k = 0; k < cards; ++k) set_shown(missionText, k, k == i);
    // The first card has no back button and the last no next button.
    backBtn->set_active(i != 0);
    nextBtn->set_active(i != cards - 1);
}

void ScrollRectSnap::playGame() {
    const int32_t i = index;
    if (i < 0 || i >= cards) return;
    PlaySound::Instance().PlayButtonSound();
    loadingImage->set_active(true);
    // The loader is looked up by object name, so that object must keep the name "SliderMgr" in the
    // scene.
    SceneObject* holder = engine().find("SliderMgr");
    sliderMgr* loader = holder ? holder->get_component<sliderMgr>() : nullptr;
    if (!loader) {
        log_error("ScrollRectSnap: the scene has no active object \"SliderMgr\" with a sliderMgr");
        return;
    }
    // The loader is given the card index plus 2: card 0 passes 2 and card 5 passes 7.
    loader->enableSlider(i + 2);
}

void ScrollRectSnap::bind(TypeBuilder<ScrollRectSnap>& t) {
    RF_FIELDS(t, screens, snapInV, snapInH, enableScaling, scrollSpeed, items, levels, LockedLevels,
              missionText, loadingImage, nextBtn, backBtn, index, scroll, stepSize, points, LerpH, LerpV,
              targetH, targetV, scrollSpeedLst, unlocked);
    RF_METHODS(t, DragEnd, OnDrag, NextItem, PreviousItem, playGame);
}
RF_COMPONENT(ScrollRectSnap)

}  // namespace rf
