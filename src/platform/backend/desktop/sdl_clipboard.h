// Implements ClipboardStore on SDL's clipboard (the desktop's system clipboard).
#pragma once
#include "platform/services/clipboard.h"

namespace rf {

class SdlClipboard final : public ClipboardStore {
  public:
    bool set_text(std::string_view text) override;
    std::string text() const override;
};

}  // namespace rf
