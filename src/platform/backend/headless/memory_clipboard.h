// Implements ClipboardStore in memory: the headless clipboard of tests and the console.
#pragma once
#include "platform/services/clipboard.h"

namespace rf {

class MemoryClipboard final : public ClipboardStore {
  public:
    bool set_text(std::string_view text) override {
        text_ = std::string(text);
        return true;
    }
    std::string text() const override { return text_; }

  private:
    std::string text_;
};

}  // namespace rf
