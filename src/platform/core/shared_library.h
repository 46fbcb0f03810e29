// A shared library opened on first use rather than at program start: a headless run never pays for
// loading the window system's and the sound server's libraries (several milliseconds and megabytes).
#pragma once
#include <string>
#include <type_traits>
#include <utility>

namespace rf {

class SharedLibrary {
  public:
    // `soname` as the dynamic linker knows it, e.g. "libSDL2-2.0.so.0".
    explicit SharedLibrary(const char* soname) : soname_(soname) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The library's own definition of `name` (opening the library the first time), or null when the
    // library or the symbol is missing; `error()` says why.
    void* symbol(const char* name);
    std::string error();

  private:
    void* open();
    const char* soname_;
    void* handle_ = nullptr;
    bool tried_ = false;
    std::string error_;
};

// What a forwarded call returns when its library is missing: the library's own failure values (-1,
// null, false, 0) or nothing.
template <class R>
R missing_library_result() {
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_same_v<R, int>)
        return -1;
    else
        return R{};
}

template <class R, class... Params, class... Args>
R forward_call(R (*fn)(Params...), Args&&... args) {
    if (!fn) return missing_library_result<R>();
    return fn(std::forward<Args>(args)...);
}

}  // namespace rf

// Inside a forwarding definition of the library function `name`: looks the real one up once and
// calls it with `...`.
#define RF_FORWARD_TO(library, name, ...)                                                  \
    ::rf::forward_call([] {                                                                \
        static const auto fn = reinterpret_cast<decltype(&name)>((library).symbol(#name)); \
        return fn;                                                                         \
    }() __VA_OPT__(, ) __VA_ARGS__)
