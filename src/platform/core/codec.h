// The codec behind the registry: JSON in and out of field values. Only code that reads or writes
// data includes it (scene files, the console, codecs of field types); everything else sees
// fields through reflect.h.
#pragma once
#include <nlohmann/json.hpp>

#include "platform/core/reflect.h"

namespace rf {

// A codec from a pair of functions over the value's own type.
template <class T>
class TypedCodec final : public ValueCodec {
  public:
    using Decode = Result<void> (*)(const Json& j, T& v, const CodecContext& ctx);
    using Encode = Json (*)(const T& v, const CodecContext& ctx);
    TypedCodec(std::string name, Decode decode, Encode encode)
        : ValueCodec(std::move(name)), decode_(decode), encode_(encode) {}
    Result<void> decode(const Json& j, void* out, const CodecContext& ctx) const override {
        return decode_(j, *static_cast<T*>(out), ctx);
    }
    void encode(const void* in, const CodecContext& ctx, Json& out) const override {
        out = encode_(*static_cast<const T*>(in), ctx);
    }

  private:
    Decode decode_;
    Encode encode_;
};

// Defines the codec declared by RF_DECLARE_CODEC(Type) from two functions.
#define RF_DEFINE_CODEC(Type, name, decode, encode)                      \
    const ::rf::ValueCodec& CodecFor<Type>::get() {                      \
        static const ::rf::TypedCodec<Type> codec(name, decode, encode); \
        return codec;                                                    \
    }

template <class T>
Result<void> decode(const Json& j, T& out, const CodecContext& ctx) {
    return codec_of<T>().decode(j, &out, ctx);
}

template <class T>
Json encode(const T& in, const CodecContext& ctx) {
    Json out;
    codec_of<T>().encode(&in, ctx, out);
    return out;
}

namespace detail {
// A JSON number that fits a float without becoming infinite.
bool finite_float(const Json& j, float& out);
// A JSON integer as int64_t; false for one beyond its range (a large unsigned value).
bool whole_number(const Json& j, int64_t& out);
}  // namespace detail

// The arguments of a binding; an empty array when it has none.
const Json& binding_args(const Binding& b);

}  // namespace rf
