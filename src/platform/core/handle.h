// Weak, generation-checked handles: Ref<T> tests false once its target is destroyed.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace rf {

// Thrown when an empty or dead Ref is dereferenced; the engine catches it around every hook and call.
class DanglingRef : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at: owns a slot in the handle table for its lifetime.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handle_index() const { return index_; }
    uint32_t handle_generation() const { return generation_; }

  private:
    uint32_t index_;
    uint32_t generation_;
};

namespace detail {
Object* lookup_handle(uint32_t index, uint32_t generation);
[[noreturn]] void throw_dangling(const std::type_info& type, bool never_set);
std::string demangle(const std::type_info& type);
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            index_ = target->handle_index();
            generation_ = target->handle_generation();
        }
    }
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.get()) {}

    explicit operator bool() const { return get() != nullptr; }
    T* get() const {
        if (index_ == 0) return nullptr;
        Object* o = detail::lookup_handle(index_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T& operator*() const {
        T* p = get();
        if (!p) detail::throw_dangling(typeid(T), index_ == 0);
        return *p;
    }
    T* operator->() const { return &**this; }
    // Set to a target at some point, whether or not it still lives.
    bool assigned() const { return index_ != 0; }
    void reset() { index_ = generation_ = 0; }
    bool operator==(const Ref& other) const {
        return index_ == other.index_ && generation_ == other.generation_;
    }

  private:
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace rf
