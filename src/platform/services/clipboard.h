// The system clipboard for text: share codes are copied to it and pasted from it. The desktop puts
// the system's clipboard behind it; headless (tests, the console) keeps the text in memory.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace rf {

// Where the text is kept: the system's clipboard, or memory.
class ClipboardStore {
  public:
    virtual ~ClipboardStore() = default;
    // False when the system refused the text.
    virtual bool set_text(std::string_view text) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string text() const = 0;
};

class Clipboard final : public Service {
  public:
    explicit Clipboard(Engine& engine);

    // Texts longer than this are neither copied nor pasted: a pasted novel is not a share code.
    static constexpr size_t k_max_text = 64 * 1024;

    bool set_text(std::string_view text);
    std::string text() const;
    // The desktop front end puts the system's clipboard here.
    void set_store(std::unique_ptr<ClipboardStore> store) { store_ = std::move(store); }

  private:
    std::unique_ptr<ClipboardStore> store_;
};

}  // namespace rf
