#include "replay/resume_offer.h"

#include "replay/resume_service.h"

namespace rf {

// At creation, before any start: the loader must not begin loading the menu while the offer shows.
void ResumeOffer::on_create() {
    const ResumeRecord* record = engine().service<Resume>().offer();
    if (!record) return;
    loader->set_enabled(false);
    show_progress(false);  // nothing loads until the answer
    question->text = record->question();
    panel->set_active(true);
}

void ResumeOffer::show_progress(bool shown) {
    loader->loadingSlider->object().set_active(shown);
    loader->loadingText->object().set_active(shown);
}

void ResumeOffer::onYesClick() {
    panel->set_active(false);
    // The next frame resumes the run; should the record stay on disk, the splash goes on instead.
    if (!engine().service<Resume>().accept()) go_on_loading();
}

void ResumeOffer::onNoClick() {
    panel->set_active(false);
    engine().service<Resume>().decline();
    go_on_loading();
}

void ResumeOffer::go_on_loading() {
    show_progress(true);
    loader->set_enabled(true);
}

void ResumeOffer::bind(TypeBuilder<ResumeOffer>& t) {
    RF_FIELDS(t, panel, question, loader);
    RF_METHODS(t, onYesClick, onNoClick);
}
RF_COMPONENT(ResumeOffer)

}  // namespace rf
