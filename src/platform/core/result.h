// Bad data and the operations that can fail on it. Data from files, the console or the network is
// outside the program's control: reading it returns a Result, never throws, and every failure says
// where it lies (file, object path, field) in one line a player or a level author can act on.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace rf {

struct BadData {
    std::string file;     // empty when the data did not come from a file (the console)
    std::string object;   // object names from the file's root, joined by '/'
    std::string field;    // "Type.field", "transform.position", ... or empty
    std::string message;  // what is wrong, in a few words

    // `file: object "path": field: message`, leaving out the parts that are empty.
    std::string text() const;
    // The same failure one level further out: a file, an object or a field around it.
    BadData in_file(std::string name) &&;
    BadData in_object(std::string path) &&;
    BadData in_field(std::string name) &&;
};

// A value, or the bad data that kept it from being made.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(BadData bad) : state_(std::in_place_index<1>, std::move(bad)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    const BadData& error() const { return std::get<1>(state_); }
    BadData&& take_error() { return std::get<1>(std::move(state_)); }

  private:
    std::variant<T, BadData> state_;
};

// An operation that yields nothing but may fail.
template <>
class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(BadData bad) : bad_(std::move(bad)) {}

    bool ok() const { return !bad_; }
    explicit operator bool() const { return ok(); }
    const BadData& error() const { return *bad_; }
    BadData&& take_error() { return std::move(*bad_); }

  private:
    std::optional<BadData> bad_;
};

// Shorthand for a failure that names only what is wrong: `return bad("expected a number");`.
inline BadData bad(std::string message) {
    return BadData{{}, {}, {}, std::move(message)};
}

}  // namespace rf
