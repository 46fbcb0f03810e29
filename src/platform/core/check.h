// Checks of the engine's own invariants. A failed check is a bug in the program, not bad data (bad
// data is reported through Result): it logs the condition with its file and line and stops the
// program, since running on would act on a state the code was never written for.
#pragma once
#include <string_view>

#include "platform/core/log.h"

namespace rf::detail {
[[noreturn]] void check_failed(const char* file, int line, const char* condition, std::string_view message);
}  // namespace rf::detail

// RF_CHECK(index < size(), "slot ", index, " past the table") - the message parts are streamed.
#define RF_CHECK(condition, ...)                                                  \
    do {                                                                          \
        if (!(condition)) [[unlikely]]                                            \
            ::rf::detail::check_failed(__FILE__, __LINE__, #condition,            \
                                       ::rf::str("" __VA_OPT__(, ) __VA_ARGS__)); \
    } while (false)
