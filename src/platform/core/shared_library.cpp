/*
 * Loads a library on the first symbol lookup and remembers the outcome, so a failed load is not
 * retried. One mutex, shared by all instances, guards the handle and the error text.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

#include <mutex>

namespace rf {
namespace {
std::mutex g_open_mutex;
}

void* SharedLibrary::open() {
    std::lock_guard lock(g_open_mutex);
    if (!tried_) {
        tried_ = true;
        // Local: the library's symbols must not stand in for the forwarding definitions.
        handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) error_ = dlerror();
    }
    return handle_;
}

void* SharedLibrary::symbol(const char* name) {
    // Called before locking, because open() takes the same non-recursive mutex.
    void* handle = open();
    if (!handle) return nullptr;
    std::lock_guard lock(g_open_mutex);
    void* found = dlsym(handle, name);
    if (!found) error_ = std::string("no ") + name + " in " + soname_;
    return found;
}

std::string SharedLibrary::error() {
    std::lock_guard lock(g_open_mutex);
    return error_;
}

}  // namespace rf
