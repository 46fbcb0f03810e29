// Templates behind reflect.h: the field codecs and the type builder.
#pragma once
#include <array>
#include <limits>
#include <tuple>
#include <utility>

#include "platform/core/object.h"

namespace rf {

namespace detail {
std::string registry_name(const std::type_info& type);
bool decode_floats(const Json& j, float* out, size_t n, std::string& error);
// A JSON number that fits a float without becoming infinite.
bool finite_float(const Json& j, float& out);
// A JSON integer as int64_t; false for one beyond its range (a large unsigned value).
bool whole_number(const Json& j, int64_t& out);
Json encode_floats(const float* in, size_t n);
SceneObject* target_of(const Component* c);
}  // namespace detail

template <>
struct Codec<bool> {
    static std::string name() { return "bool"; }
    static bool decode(const Json& j, bool& v, const CodecContext&, std::string& e) {
        if (!j.is_boolean()) return e = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
    static Json encode(const bool& v, const CodecContext&) { return v; }
};

template <>
struct Codec<int32_t> {
    static std::string name() { return "int"; }
    static bool decode(const Json& j, int32_t& v, const CodecContext&, std::string& e) {
        if (!j.is_number_integer()) return e = "expected a whole number", false;
        int64_t wide = 0;
        if (!detail::whole_number(j, wide) || wide < std::numeric_limits<int32_t>::min() ||
            wide > std::numeric_limits<int32_t>::max())
            return e = "number out of the 32-bit range", false;
        v = int32_t(wide);
        return true;
    }
    static Json encode(const int32_t& v, const CodecContext&) { return v; }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string name() { return sizeof(F) == 4 ? "float" : "double"; }
    static bool decode(const Json& j, F& v, const CodecContext&, std::string& e) {
        if (!j.is_number()) return e = "expected a number", false;
        if constexpr (sizeof(F) == sizeof(float)) {
            float f = 0;
            if (!detail::finite_float(j, f)) return e = "number out of range", false;
            v = f;
        } else {
            v = F(j.get<double>());
        }
        return true;
    }
    static Json encode(const F& v, const CodecContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static std::string name() { return "string"; }
    static bool decode(const Json& j, std::string& v, const CodecContext&, std::string& e) {
        if (!j.is_string()) return e = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static Json encode(const std::string& v, const CodecContext&) { return v; }
};

template <int N>
struct FloatsCodec {
    template <class V>
    static bool decode(const Json& j, V& v, const CodecContext&, std::string& e) {
        return detail::decode_floats(j, reinterpret_cast<float*>(&v), N, e);
    }
    template <class V>
    static Json encode(const V& v, const CodecContext&) {
        return detail::encode_floats(reinterpret_cast<const float*>(&v), N);
    }
};
template <>
struct Codec<Vec2> : FloatsCodec<2> {
    static std::string name() { return "vec2"; }
};
template <>
struct Codec<Vec3> : FloatsCodec<3> {
    static std::string name() { return "vec3"; }
};
template <>
struct Codec<Vec4> : FloatsCodec<4> {
    static std::string name() { return "vec4"; }
};
template <>
struct Codec<Rect> : FloatsCodec<4> {
    static std::string name() { return "rect"; }
};
template <>
struct Codec<Color> {
    static std::string name() { return "colour"; }
    static bool decode(const Json& j, Color& v, const CodecContext&, std::string& e) {
        Color c;
        if (j.is_array() && j.size() == 3) {
            if (!detail::decode_floats(j, &c.r, 3, e)) return false;
        } else if (!detail::decode_floats(j, &c.r, 4, e)) {
            e = "expected [r, g, b] or [r, g, b, a]";
            return false;
        }
        v = c;
        return true;
    }
    static Json encode(const Color& v, const CodecContext&) { return detail::encode_floats(&v.r, 4); }
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

// Enum fields take a value's name or its number; either must be one of the listed values.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(NamedEnum<E>, "an enum field needs EnumNames, so that read values can be checked");
    static std::string name() { return detail::registry_name(typeid(E)); }
    static bool decode(const Json& j, E& v, const CodecContext&, std::string& e) {
        if (j.is_number_integer()) {
            int64_t wide = 0;
            if (detail::whole_number(j, wide))
                for (auto& [value, text] : EnumNames<E>::values)
                    if (int64_t(value) == wide) return v = value, true;
            e = "unknown value " + j.dump();
            return false;
        }
        if (j.is_string()) {
            for (auto& [value, text] : EnumNames<E>::values)
                if (j.get_ref<const std::string&>() == text) return v = value, true;
            e = "unknown value \"" + j.get<std::string>() + "\"";
            return false;
        }
        e = "expected an enum value";
        return false;
    }
    static Json encode(const E& v, const CodecContext&) {
        for (auto& [value, text] : EnumNames<E>::values)
            if (value == v) return text;
        return int64_t(v);
    }
    // The value's name, or its number for one outside the list (never throws).
    static std::string text(const E& v) {
        for (auto& [value, text] : EnumNames<E>::values)
            if (value == v) return text;
        return std::to_string(int64_t(v));
    }
};

template <>
struct Codec<Ref<SceneObject>> {
    static std::string name() { return "object"; }
    static bool decode(const Json& j, Ref<SceneObject>& v, const CodecContext& ctx, std::string& e) {
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return e = "expected an object reference \"#id\"", false;
        SceneObject* o = ctx.resolve_object(j.get<std::string>(), e);
        if (!o) return false;
        v = o;
        return true;
    }
    static Json encode(const Ref<SceneObject>& v, const CodecContext& ctx) {
        return ctx.describe_object(v.get());
    }
};

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string name() { return detail::registry_name(typeid(C)); }
    static bool decode(const Json& j, Ref<C>& v, const CodecContext& ctx, std::string& e) {
        if (j.is_null()) return v = {}, true;
        if (!j.is_string()) return e = "expected a reference \"#id\" to an object with a " + name(), false;
        SceneObject* o = ctx.resolve_object(j.get<std::string>(), e);
        if (!o) return false;
        C* c = o->get_component<C>();
        if (!c) return e = "\"" + j.get<std::string>() + "\" has no " + name(), false;
        v = c;
        return true;
    }
    static Json encode(const Ref<C>& v, const CodecContext& ctx) {
        return ctx.describe_object(detail::target_of(v.get()));
    }
};

template <class X>
struct Codec<std::vector<X>> {
    static std::string name() { return Codec<X>::name() + "[]"; }
    static bool decode(const Json& j, std::vector<X>& v, const CodecContext& ctx, std::string& e) {
        if (!j.is_array()) return e = "expected an array of " + Codec<X>::name(), false;
        std::vector<X> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!Codec<X>::decode(j[i], out[i], ctx, e))
                return e = "[" + std::to_string(i) + "]: " + e, false;
        }
        v = std::move(out);
        return true;
    }
    static Json encode(const std::vector<X>& v, const CodecContext& ctx) {
        Json out = Json::array();
        for (const X& x : v) out.push_back(Codec<X>::encode(x, ctx));
        return out;
    }
};

template <>
struct Codec<Binding> {
    static std::string name() { return "binding"; }
    static bool decode(const Json& j, Binding& v, const CodecContext& ctx, std::string& e);
    static Json encode(const Binding& v, const CodecContext& ctx);
};

namespace detail {
template <class M>
struct is_ref_field : std::false_type {};
template <class C>
struct is_ref_field<Ref<C>>
    : std::bool_constant<std::is_same_v<C, SceneObject> || std::is_base_of_v<Component, C>> {};
template <class X>
struct is_ref_field<std::vector<X>> : is_ref_field<X> {};
template <class M>
constexpr bool is_reference_field = is_ref_field<M>::value;

template <class M>
SceneObject* reference_target(const M& value, int index) {
    if constexpr (std::is_same_v<M, Ref<SceneObject>>) {
        return index == 0 ? value.get() : nullptr;
    } else if constexpr (is_ref_field<M>::value && !requires { value.size(); }) {
        return index == 0 ? target_of(value.get()) : nullptr;
    } else {
        if (index < 0 || size_t(index) >= value.size()) return nullptr;
        return reference_target(value[size_t(index)], 0);
    }
}

template <class... A, size_t... I>
bool decode_arguments(const Json& args, const CodecContext& ctx, std::tuple<A...>& values, std::string& e,
                      std::index_sequence<I...>) {
    bool ok = true;
    ((ok = ok && (Codec<A>::decode(args[I], std::get<I>(values), ctx, e) ||
                  (e = "argument " + std::to_string(I + 1) + ": " + e, false))),
     ...);
    return ok;
}
}  // namespace detail

template <class T>
template <class M>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type_name = Codec<M>::name();
    f.set = [member](Component& c, const Json& j, const CodecContext& ctx, std::string& e) {
        M value{};
        if (!Codec<M>::decode(j, value, ctx, e)) return false;
        static_cast<T&>(c).*member = std::move(value);
        return true;
    };
    f.get = [member](const Component& c, const CodecContext& ctx) {
        return Codec<M>::encode(static_cast<const T&>(c).*member, ctx);
    };
    if constexpr (detail::is_reference_field<M>) {
        f.target = [member](const Component& c, int index) {
            return detail::reference_target(static_cast<const T&>(c).*member, index);
        };
    }
    info_.fields.push_back(std::move(f));
    return *this;
}

namespace detail {
template <class T, class R, class... A, class Call>
MethodInfo make_method(std::string name, Call call) {
    static_assert(sizeof...(A) <= 2, "bound methods take at most two arguments");
    using Values = std::tuple<std::decay_t<A>...>;
    MethodInfo m;
    m.name = std::move(name);
    m.argument_types = {Codec<std::decay_t<A>>::name()...};
    auto decode = [](const Json& args, const CodecContext& ctx, Values& values, std::string& e) {
        if (!args.is_array() || args.size() != sizeof...(A)) {
            e = "expects " + std::to_string(sizeof...(A)) + " argument(s)";
            return false;
        }
        return decode_arguments(args, ctx, values, e, std::index_sequence_for<A...>{});
    };
    m.check = [decode](const Json& args, const CodecContext& ctx, std::string& e) {
        Values values;
        return decode(args, ctx, values, e);
    };
    m.invoke = [decode, call](Component& c, const Json& args, const CodecContext& ctx, Json& result,
                              std::string& e) {
        Values values;
        if (!decode(args, ctx, values, e)) return false;
        T& self = static_cast<T&>(c);
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... v) { call(self, v...); }, values);
            result = nullptr;
        } else {
            R r = std::apply([&](auto&... v) { return call(self, v...); }, values);
            result = Codec<std::decay_t<R>>::encode(r, ctx);
        }
        return true;
    };
    return m;
}
}  // namespace detail

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::method(std::string name, R (T::*fn)(A...)) {
    info_.methods.push_back(detail::make_method<T, R, A...>(
        std::move(name), [fn](T& self, std::decay_t<A>&... args) -> R { return (self.*fn)(args...); }));
    return *this;
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::method(std::string name, R (T::*fn)(A...) const) {
    info_.methods.push_back(detail::make_method<T, R, A...>(
        std::move(name), [fn](T& self, std::decay_t<A>&... args) -> R { return (self.*fn)(args...); }));
    return *this;
}

template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::method(std::string name, R (*fn)(T&, A...)) {
    info_.methods.push_back(detail::make_method<T, R, A...>(
        std::move(name), [fn](T& self, std::decay_t<A>&... args) -> R { return fn(self, args...); }));
    return *this;
}

template <class T>
template <class V>
TypeBuilder<T>& TypeBuilder<T>::static_field(std::string name, V* variable) {
    StaticInfo s;
    s.name = std::move(name);
    s.type_name = Codec<V>::name();
    s.get = [variable](const CodecContext& ctx) { return Codec<V>::encode(*variable, ctx); };
    s.set = [variable](const Json& j, const CodecContext& ctx, std::string& e) {
        V value{};
        if (!Codec<V>::decode(j, value, ctx, e)) return false;
        *variable = std::move(value);
        return true;
    };
    info_.statics.push_back(std::move(s));
    TypeRegistry::instance().add_reset([variable, initial = *variable] { *variable = initial; });
    return *this;
}

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeRegistry::instance().ensure<B>();
    info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.begin(), base.methods.begin(), base.methods.end());
    return *this;
}

template <class T>
const TypeInfo& TypeRegistry::ensure(std::string_view name) {
    if (const TypeInfo* found = find(std::type_index(typeid(T)))) return *found;
    auto info = std::make_unique<TypeInfo>();
    info->name = name.empty() ? detail::registry_name(typeid(T)) : std::string(name);
    info->cpp_type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->factory = [] { return std::unique_ptr<Component>(new T()); };
    info->steps[hook_frame] = !std::is_same_v<decltype(&T::on_frame), void (Component::*)()>;
    info->steps[hook_late_frame] = !std::is_same_v<decltype(&T::on_late_frame), void (Component::*)()>;
    info->steps[hook_fixed_step] = !std::is_same_v<decltype(&T::on_fixed_step), void (Component::*)()>;
    info->steps[hook_gui] = !std::is_same_v<decltype(&T::on_gui), void (Component::*)()>;
    TypeInfo& added = add(std::move(info));
    if constexpr (requires(TypeBuilder<T> & b) { T::bind(b); }) {
        TypeBuilder<T> builder(added);
        T::bind(builder);
    }
    return added;
}

}  // namespace rf
