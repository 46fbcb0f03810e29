// The library events an ad object can receive (internal to the ad networks).
#pragma once

namespace rf {

enum class AdSignal : int {
    loaded,
    failed,  // to load, with a message
    opening,
    closed,
    left_application,
    earned,
    failed_to_show,
    impression,
    clicked,
    activity_destroyed,
};

}  // namespace rf
