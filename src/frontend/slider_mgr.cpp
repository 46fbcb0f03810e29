#include "frontend/slider_mgr.h"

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

Sequence SplashManager::load_sequence() {
    loading = engine().service<Scenes>().load_async(sliderMgr::levelIndex);
    while (!loading->done()) {
        loadingSlider->set_value(loading->progress());
        co_await wait_seconds(0.1);
    }
}

void SplashManager::on_frame() {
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
    RF_FIELDS(t, loadingSlider, loadingText, ifHaveLoadingText);
}
RF_COMPONENT(SplashManager)

}  // namespace rf
