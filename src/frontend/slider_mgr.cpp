/*
 * Loads a scene in the background behind a progress bar. enableSlider stores the build index in a
 * static before it activates the loading object, because the load sequence reads that index when
 * it starts the load. The sequence may first hold the splash; after that both it and on_frame feed
 * the bar, and on_frame destroys the object once the load is done.
 */
#include "frontend/slider_mgr.h"

#include "platform/services/input.h"

namespace rf {

void sliderMgr::enableSlider(int32_t index) {
    levelIndex = index;
    loadingSlider->set_active(true);
}

void sliderMgr::bind(TypeBuilder<sliderMgr>& t) {
    RF_STATICS(t, levelIndex);
    RF_FIELDS(t, loadingSlider);
    RF_METHODS(t, enableSlider);
}
RF_COMPONENT(sliderMgr)

void SplashManager::on_start() {
    engine().keep_alive(&object());
    start_sequence(load_sequence());
}

bool SplashManager::hold_splash() const {
    if (first_load_done_ || minimumShowTime <= 0 || engine().options().headless) return false;
    const Input& input = engine().service<Input>();
    return input.touch_count() == 0 && !input.mouse_button_down(0);
}

Sequence SplashManager::load_sequence() {
    const double until = engine().clock().realtime_since_startup() + minimumShowTime;
    while (hold_splash() && engine().clock().realtime_since_startup() < until) co_await next_frame();
    // Static, so loaders created later in the same run skip the hold; only an app reset clears it.
    first_load_done_ = true;
    loading = engine().service<Scenes>().load_async(sliderMgr::levelIndex);
    while (!loading->done()) {
        loadingSlider->set_value(loading->progress());
        co_await wait_seconds(0.1);
    }
}

void SplashManager::on_frame() {
    // loading stays null while the splash is held, so the bar doesn't move until the load has
    // started.
    if (loading) {
        loadingSlider->set_value(loading->progress());
        if (loading->done()) {
            engine().destroy(&object());
            return;
        }
    }
    if (!text_started_) {
        text_started_ = true;
        start_sequence(text_animation());
    }
}

Sequence SplashManager::text_animation() {
    if (!ifHaveLoadingText) co_return;
    // Cycles one, two and three dots every 0.3 s until progress reaches 0.99. A text that is none
    // of the three is left as it is.
    while (!loading || loading->progress() < 0.99f) {
        std::string& text = loadingText->text;
        if (text == "Loading...")
            text = "Loading.";
        else if (text == "Loading.")
            text = "Loading..";
        else if (text == "Loading..")
            text = "Loading...";
        co_await wait_seconds(0.3);
    }
}

void SplashManager::bind(TypeBuilder<SplashManager>& t) {
    RF_FIELDS(t, loadingSlider, loadingText, ifHaveLoadingText, minimumShowTime);
    t.on_app_reset([] { first_load_done_ = false; });
}
RF_COMPONENT(SplashManager)

}  // namespace rf
