// The handle table: slot 0 is never used, so an all-zero Ref is empty.
#include "platform/core/handle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace rf {
namespace {
// Gives each Object a slot in one shared table and resolves handles by index and generation.
// Construction reuses a freed slot or appends one; destruction empties the slot, raises its
// generation and frees it for reuse. A lookup succeeds only while the generations match, and the
// remaining helpers word the error for a failed dereference.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> free;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Object::Object() {
    Table& t = table();
    if (!t.free.empty()) {
        index_ = t.free.back();
        t.free.pop_back();
    } else {
        index_ = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index_].object = this;
    generation_ = t.slots[index_].generation;
}

Object::~Object() {
    Table& t = table();
    Slot& slot = t.slots[index_];
    slot.object = nullptr;
    // A Ref holding slot 5, generation 1 stops matching once the slot moves to generation 2, even
    // if a new object takes slot 5.
    ++slot.generation;
    t.free.push_back(index_);
}

namespace detail {
Object* lookup_handle(uint32_t index, uint32_t generation) {
    if (index == 0) return nullptr;
    const Slot& slot = table().slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

std::string demangle(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns malloc memory, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    if (out.rfind("rf::", 0) == 0) out = out.substr(4);
    return out;
}

void throw_dangling(const std::type_info& type, bool never_set) {
    throw DanglingRef(never_set ? "Ref<" + demangle(type) + "> is not set"
                                : "Ref<" + demangle(type) + "> points at a destroyed object");
}
}  // namespace detail

}  // namespace rf
