// The preference store as an engine service: one store per engine, in the data folder of the
// engine's options, or in memory when that folder is empty.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/preferences.h"
#include "platform/service.h"

namespace rf {

class Prefs final : public Service {
  public:
    explicit Prefs(Engine& engine);

    // 0 when the key is absent.
    int32_t get_int(std::string_view key) const { return store_.get_int(key); }
    void set_int(std::string_view key, int32_t value) { store_.set_int(key, value); }
    bool has_key(std::string_view key) const { return store_.has_key(key); }
    void flush() { store_.flush(); }

    Preferences& store() { return store_; }

  private:
    Preferences store_;
};

}  // namespace rf
