// Which kind of device the app runs on. Desktop windows count as a desktop player, headless runs as
// a phone; tests and the console may set it.
#pragma once
#include "platform/service.h"

namespace rf {

enum class PlatformKind { phone, desktop_player, editor };

class PlatformInfo final : public Service {
  public:
    explicit PlatformInfo(Engine& engine);

    PlatformKind kind() const { return kind_; }
    void set_kind(PlatformKind kind) { kind_ = kind; }
    bool is_phone() const { return kind_ == PlatformKind::phone; }

  private:
    PlatformKind kind_;
};

}  // namespace rf
