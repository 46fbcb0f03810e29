// The built-in codecs, the generic ones (enums, references, lists) and field reads and writes.
#include "platform/core/codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace rf {

namespace detail {
// Converts between JSON and typed values for component fields, statics, method arguments and
// references. Leaf codecs check the JSON type and range. The enum, reference and list codecs reach
// their value through an access_ object, and lists hand each element to another codec. FieldInfo
// and StaticInfo tie a codec to its storage, and the CodecContext passed along translates object
// references. Errors gain a position on the way up, such as "argument 2: [0]: expected a number".
bool finite_float(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negation so that NaN fails as well. Converting a double beyond the float range,
    // such as 1e39, is undefined, so the test must come before the cast.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) return false;
    out = float(d);
    return true;
}

bool whole_number(const Json& j, int64_t& out) {
    if (j.is_number_unsigned()) {
        // The JSON library keeps unsigned integers apart from signed ones. A value from 2^63 up
        // would turn negative in the cast.
        if (j.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return false;
        out = int64_t(j.get<uint64_t>());
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<int64_t>();
    return true;
}

void set_null(Json& out) {
    out = nullptr;
}

// The caller supplies n codecs and n matching outputs. Decoding stops at the first error, with
// earlier outputs already written, so the method must not be called after a failure. Messages
// count arguments from 1.
Result<void> decode_arguments(const Json& args, const ValueCodec* const* codecs, void* const* outs, size_t n,
                              const CodecContext& ctx) {
    if (!args.is_array() || args.size() != n) return bad("expects " + std::to_string(n) + " argument(s)");
    for (size_t i = 0; i < n; ++i)
        if (auto r = codecs[i]->decode(args[i], outs[i], ctx); !r)
            return bad("argument " + std::to_string(i + 1) + ": " + r.error().message);
    return {};
}

void order_fields(TypeInfo& info) {
    // Fields without a setter move to the front and each group keeps its order: a, b with a
    // setter, c becomes a, c, b. Code that applies fields in this order has the plain values in
    // place before a setter runs.
    std::stable_partition(info.fields.begin(), info.fields.end(),
                          [](const FieldInfo& f) { return !f.has_setter; });
}
}  // namespace detail

namespace {
Result<void> decode_floats(const Json& j, float* out, size_t n) {
    const std::string expected = "expected an array of " + std::to_string(n) + " numbers";
    if (!j.is_array() || j.size() != n) return bad(expected);
    // Decoded into a temporary so that a bad third number does not leave the first two in the
    // caller's value.
    std::vector<float> values(n);
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return bad(expected);
        if (!detail::finite_float(j[i], values[i]))
            return bad("[" + std::to_string(i) + "]: number out of range");
    }
    std::copy(values.begin(), values.end(), out);
    return {};
}

Json encode_floats(const float* in, size_t n) {
    Json out = Json::array();
    for (size_t i = 0; i < n; ++i) out.push_back(in[i]);
    return out;
}

Result<void> decode_bool(const Json& j, bool& v, const CodecContext&) {
    if (!j.is_boolean()) return bad("expected true or false");
    v = j.get<bool>();
    return {};
}

Result<void> decode_int(const Json& j, int32_t& v, const CodecContext&) {
    // Tests the JSON type and not the value, so 3.0 is refused although it is whole. 5000000000
    // passes here and fails the range test below.
    if (!j.is_number_integer()) return bad("expected a whole number");
    int64_t wide = 0;
    if (!detail::whole_number(j, wide) || wide < std::numeric_limits<int32_t>::min() ||
        wide > std::numeric_limits<int32_t>::max())
        return bad("number out of the 32-bit range");
    v = int32_t(wide);
    return {};
}

Result<void> decode_float(const Json& j, float& v, const CodecContext&) {
    if (!j.is_number()) return bad("expected a number");
    if (!detail::finite_float(j, v)) return bad("number out of range");
    return {};
}

Result<void> decode_double(const Json& j, double& v, const CodecContext&) {
    if (!j.is_number()) return bad("expected a number");
    v = j.get<double>();
    return {};
}

Result<void> decode_string(const Json& j, std::string& v, const CodecContext&) {
    if (!j.is_string()) return bad("expected a string");
    v = j.get<std::string>();
    return {};
}

template <class V>
Json encode_plain(const V& v, const CodecContext&) {
    return v;
}

// Treats V as N floats in a row, so it may be used only for types laid out that way. The same
// holds for encode_floats_of.
template <class V, int N>
Result<void> decode_floats_of(const Json& j, V& v, const CodecContext&) {
    return decode_floats(j, reinterpret_cast<float*>(&v), N);
}

template <class V, int N>
Json encode_floats_of(const V& v, const CodecContext&) {
    return encode_floats(reinterpret_cast<const float*>(&v), N);
}

Result<void> decode_color(const Json& j, Color& v, const CodecContext&) {
    Color c;
    // Three numbers leave the alpha at the default of a new Color. Decoding into c first keeps v
    // unchanged on failure.
    if (j.is_array() && j.size() == 3) {
        if (auto r = decode_floats(j, &c.r, 3); !r) return r;
    } else if (!decode_floats(j, &c.r, 4)) {
        return bad("expected [r, g, b] or [r, g, b, a]");
    }
    v = c;
    return {};
}

Result<void> decode_object(const Json& j, Ref<SceneObject>& v, const CodecContext& ctx) {
    // Null is a valid value that clears the reference. The comma expression assigns first and then
    // returns success.
    if (j.is_null()) return v = {}, Result<void>{};
    if (!j.is_string()) return bad("expected an object reference \"#id\"");
    Result<SceneObject*> o = ctx.resolve_object(j.get<std::string>());
    if (!o) return o.take_error();
    v = *o;
    return {};
}

Json encode_object(const Ref<SceneObject>& v, const CodecContext& ctx) {
    return ctx.describe_object(v.get());
}
}  // namespace

// Codecs whose template arguments contain a comma are wrapped in parentheses, since the
// preprocessor would otherwise split them into two macro arguments.
RF_DEFINE_CODEC(bool, "bool", decode_bool, encode_plain<bool>)
RF_DEFINE_CODEC(int32_t, "int", decode_int, encode_plain<int32_t>)
RF_DEFINE_CODEC(float, "float", decode_float, encode_plain<float>)
RF_DEFINE_CODEC(double, "double", decode_double, encode_plain<double>)
RF_DEFINE_CODEC(std::string, "string", decode_string, encode_plain<std::string>)
RF_DEFINE_CODEC(Vec2, "vec2", (decode_floats_of<Vec2, 2>), (encode_floats_of<Vec2, 2>))
RF_DEFINE_CODEC(Vec3, "vec3", (decode_floats_of<Vec3, 3>), (encode_floats_of<Vec3, 3>))
RF_DEFINE_CODEC(Vec4, "vec4", (decode_floats_of<Vec4, 4>), (encode_floats_of<Vec4, 4>))
RF_DEFINE_CODEC(Rect, "rect", (decode_floats_of<Rect, 4>), (encode_floats_of<Rect, 4>))
RF_DEFINE_CODEC(Color, "colour", decode_color, (encode_floats_of<Color, 4>))
RF_DEFINE_CODEC(Ref<SceneObject>, "object", decode_object, encode_object)

Result<void> EnumCodec::decode(const Json& j, void* out, const CodecContext&) const {
    if (j.is_number_integer()) {
        int64_t wide = 0;
        // A number counts only if it is one of the listed values, so an enum cannot be given a
        // value without a name. An integer too large for int64_t ends in the same error.
        if (detail::whole_number(j, wide))
            for (auto& [value, text] : values_)
                if (value == wide) return access_.store(out, value), Result<void>{};
        return bad("unknown value " + j.dump());
    }
    if (j.is_string()) {
        for (auto& [value, text] : values_)
            if (j.get_ref<const std::string&>() == text) return access_.store(out, value), Result<void>{};
        return bad("unknown value \"" + j.get<std::string>() + "\"");
    }
    return bad("expected an enum value");
}

void EnumCodec::encode(const void* in, const CodecContext&, Json& out) const {
    const int64_t v = access_.load(in);
    for (auto& [value, text] : values_)
        if (value == v) return void(out = text);
    // A value that has no name is written as its number, so the output still shows what was
    // stored.
    out = v;
}

// The text names an object, and the component of the wanted type is then looked up on it. The
// output is written only for null or once that component is found.
Result<void> ComponentRefCodec::decode(const Json& j, void* out, const CodecContext& ctx) const {
    if (j.is_null()) return access_.store(out, nullptr), Result<void>{};
    if (!j.is_string()) return bad("expected a reference \"#id\" to an object with a " + name());
    Result<SceneObject*> o = ctx.resolve_object(j.get<std::string>());
    if (!o) return o.take_error();
    Component* c = access_.find(**o);
    if (!c) return bad("\"" + j.get<std::string>() + "\" has no " + name());
    access_.store(out, c);
    return {};
}

void ComponentRefCodec::encode(const void* in, const CodecContext& ctx, Json& out) const {
    // Writes the object that carries the component, not the component itself, which is the form
    // decode expects.
    out = ctx.describe_object(detail::target_of(access_.load(in)));
}

Result<void> ListCodec::decode(const Json& j, void* out, const CodecContext& ctx) const {
    if (!j.is_array()) return bad("expected an array of " + element_.name());
    // Sized before decoding because each element is decoded in place through at(). The old
    // contents are therefore not kept when an element fails: the list has its new length and the
    // elements before the bad one are already set.
    access_.resize(out, j.size());
    for (size_t i = 0; i < j.size(); ++i)
        if (auto r = element_.decode(j[i], access_.at(out, i), ctx); !r)
            return bad("[" + std::to_string(i) + "]: " + r.error().message);
    return {};
}

void ListCodec::encode(const void* in, const CodecContext& ctx, Json& out) const {
    out = Json::array();
    for (size_t i = 0, n = access_.size(in); i < n; ++i) {
        // A fresh item for each element, as it is moved into the array afterwards.
        Json item;
        element_.encode(access_.at_const(in, i), ctx, item);
        out.push_back(std::move(item));
    }
}

Json CodecContext::describe_object(const SceneObject* object) const {
    // A null object becomes JSON null, which the reference codecs read back as an empty reference.
    return object ? Json(object->path()) : Json(nullptr);
}

Result<void> FieldInfo::set(Component& c, const Json& value, const CodecContext& ctx) const {
    // The codec does not know where the field lives: write supplies the address to decode into,
    // and the decode error comes back through it.
    return write(c, [&](void* out) { return codec->decode(value, out, ctx); });
}

Json FieldInfo::get(const Component& c, const CodecContext& ctx) const {
    Json out;
    read(c, [&](const void* in) { codec->encode(in, ctx, out); });
    return out;
}

Result<void> StaticInfo::set(const Json& value, const CodecContext& ctx) const {
    return write([&](void* out) { return codec->decode(value, out, ctx); });
}

Json StaticInfo::get(const CodecContext& ctx) const {
    Json out;
    read([&](const void* in) { codec->encode(in, ctx, out); });
    return out;
}

}  // namespace rf
