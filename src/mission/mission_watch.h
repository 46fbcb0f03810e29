// Live reload of a mission layout: while the engine watches its data (--watch, a debug build), an
// edit of the flown mission's file rebuilds the layout within a second and leaves the aircraft where
// it is; a broken edit shows its one error line on screen and keeps the last good layout.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/engine.h"

namespace rf {

// On a mission's "Level<n>" object, which it rebuilds; it checks only while that level is shown.
class MissionWatch : public Component {
  public:
    std::string file;  // under the scene root
    int number = 0;

    void on_start() override;
    void on_frame() override;
    void on_destroy() override;
    static void bind(TypeBuilder<MissionWatch>& t);

    // Rebuilds the layout from the file now; false (with the line on screen) when it is bad.
    bool reload();

  private:
    struct Stamp {
        int64_t written = 0;
        uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;
    void show(const std::string& line);

    Stamp seen_;
    double next_check_ = 0;
    bool showing_ = false;
};

}  // namespace rf
