// The share sheet: hands a title and a text to the system's sharing facility.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rf {

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    // Fire and forget: the sheet reports nothing back.
    virtual void share(std::string_view title, std::string_view text) = 0;
};

struct SharedItem {
    std::string title;
    std::string text;
};

// Headless share sheet: logs each share and keeps the last one for tests and the console.
class RecordingShareSheet final : public ShareSheet {
  public:
    void share(std::string_view title, std::string_view text) override;

    const std::optional<SharedItem>& last() const { return last_; }
    int count() const { return count_; }

  private:
    std::optional<SharedItem> last_;
    int count_ = 0;
};

}  // namespace rf
