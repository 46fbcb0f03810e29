// Templates behind reflect.h: codecs of the generic field types and the type builder. Nothing here
// touches JSON: values pass to the codecs by address.
#pragma once
#include <array>
#include <cstdint>
#include <tuple>
#include <utility>

#include "platform/core/object.h"

namespace rf {

// Enums, component references and vectors get no line in this list: the CodecFor specializations
// below build their codecs on demand. Ref<SceneObject> needs its own line because the Ref<C>
// specialization accepts only Component and types derived from it.
RF_DECLARE_CODEC(bool)
RF_DECLARE_CODEC(int32_t)
RF_DECLARE_CODEC(float)
RF_DECLARE_CODEC(double)
RF_DECLARE_CODEC(std::string)
RF_DECLARE_CODEC(Vec2)
RF_DECLARE_CODEC(Vec3)
RF_DECLARE_CODEC(Vec4)
RF_DECLARE_CODEC(Rect)
RF_DECLARE_CODEC(Color)
RF_DECLARE_CODEC(Ref<SceneObject>)
RF_DECLARE_CODEC(Binding)

namespace detail {
std::string registry_name(const std::type_info& type);
SceneObject* target_of(const Component* c);
}  // namespace detail

// Enum fields take a value's name or its number; either must be one of the listed values.
class EnumCodec final : public ValueCodec {
  public:
    // Converts between the enum's own type and int64_t, so one non-template decode and encode can
    // serve enums of any underlying width.
    struct Access {
        int64_t (*load)(const void*);
        void (*store)(void*, int64_t);
    };
    EnumCodec(std::string name, std::vector<std::pair<int64_t, std::string>> values, Access access)
        : ValueCodec(std::move(name)), values_(std::move(values)), access_(access) {}
    Result<void> decode(const Json& j, void* out, const CodecContext& ctx) const override;
    void encode(const void* in, const CodecContext& ctx, Json& out) const override;

  private:
    std::vector<std::pair<int64_t, std::string>> values_;
    Access access_;
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::values;
};

template <class E>
struct CodecFor<E, std::enable_if_t<std::is_enum_v<E>>> {
    static_assert(NamedEnum<E>, "an enum field needs EnumNames, so that read values can be checked");
    static const ValueCodec& get() {
        // Built on the first call and shared from then on; the language makes this initialization
        // happen once even when threads race to it.
        static const EnumCodec codec = [] {
            std::vector<std::pair<int64_t, std::string>> values;
            for (auto& [value, text] : EnumNames<E>::values) values.emplace_back(int64_t(value), text);
            // The void pointers must address an E exactly. The load and store go through that
            // type, so a field of another size would be misread or overwritten.
            EnumCodec::Access access{[](const void* in) { return int64_t(*static_cast<const E*>(in)); },
                                     [](void* out, int64_t v) { *static_cast<E*>(out) = E(v); }};
            return EnumCodec(detail::registry_name(typeid(E)), std::move(values), access);
        }();
        return codec;
    }
};

// An enum value's name, or its number for one outside the list.
template <class E>
std::string enum_text(E v) {
    // The first match wins when two names share a number. With a list of {0, "off"} and {1, "on"},
    // the value 1 gives "on" and 7 falls through to "7".
    for (auto& [value, text] : EnumNames<E>::values)
        if (value == v) return text;
    return std::to_string(int64_t(v));
}

// References to a component: "#id" of an object that carries one.
class ComponentRefCodec final : public ValueCodec {
  public:
    // Steps that need the concrete component type, kept as plain function pointers: find the
    // component on an object, read the stored reference, replace it.
    struct Access {
        Component* (*find)(SceneObject&);
        const Component* (*load)(const void*);
        void (*store)(void*, Component*);
    };
    ComponentRefCodec(std::string name, Access access) : ValueCodec(std::move(name)), access_(access) {}
    Result<void> decode(const Json& j, void* out, const CodecContext& ctx) const override;
    void encode(const void* in, const CodecContext& ctx, Json& out) const override;

  private:
    Access access_;
};

template <class C>
struct CodecFor<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const ValueCodec& get() {
        // The downcast in store is unchecked, so it may only receive what this codec's own find
        // returned, or null. Passing a component found for another type would be undefined
        // behaviour.
        static const ComponentRefCodec codec(
            detail::registry_name(typeid(C)),
            {[](SceneObject& o) -> Component* { return o.get_component<C>(); },
             [](const void* in) -> const Component* { return static_cast<const Ref<C>*>(in)->get(); },
             [](void* out, Component* c) { *static_cast<Ref<C>*>(out) = static_cast<C*>(c); }});
        return codec;
    }
};

// Lists: a JSON array of the element type.
class ListCodec final : public ValueCodec {
  public:
    struct Access {
        size_t (*size)(const void*);
        void (*resize)(void*, size_t);
        void* (*at)(void*, size_t);
        const void* (*at_const)(const void*, size_t);
    };
    // The element codec is held by reference and must outlive this one. Names nest with the types:
    // a list of lists of "x" is called "x[][]".
    ListCodec(const ValueCodec& element, Access access)
        : ValueCodec(element.name() + "[]"), element_(element), access_(access) {}
    Result<void> decode(const Json& j, void* out, const CodecContext& ctx) const override;
    void encode(const void* in, const CodecContext& ctx, Json& out) const override;

  private:
    const ValueCodec& element_;
    Access access_;
};

template <class X>
struct CodecFor<std::vector<X>> {
    static const ValueCodec& get() {
        using V = std::vector<X>;
        // Element access hands out real addresses, so X cannot be bool, whose vector packs bits.
        // An address from at stays good only until the next resize, which may move the elements.
        static const ListCodec codec(
            codec_of<X>(),
            {[](const void* v) { return static_cast<const V*>(v)->size(); },
             [](void* v, size_t n) { static_cast<V*>(v)->resize(n); },
             [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; },
             [](const void* v, size_t i) -> const void* { return &(*static_cast<const V*>(v))[i]; }});
        return codec;
    }
};

namespace detail {
template <class M>
struct is_ref_field : std::false_type {};
template <class C>
struct is_ref_field<Ref<C>>
    : std::bool_constant<std::is_same_v<C, SceneObject> || std::is_base_of_v<Component, C>> {};
// Recurses through the element type, so a vector counts as a reference field exactly when its
// elements do.
template <class X>
struct is_ref_field<std::vector<X>> : is_ref_field<X> {};
template <class M>
constexpr bool is_reference_field = is_ref_field<M>::value;

// Gives the object that a reference field points at by position. A single reference answers only
// to index 0; a list answers to 0 up to size - 1. With three references, index 2 takes value[2]
// and recurses with index 0, while index 3 gives null. An empty reference within the list can also
// give null, so null alone does not mark the end.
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

// Decodes a JSON array of `n` arguments into `outs`, one codec each.
Result<void> decode_arguments(const Json& args, const ValueCodec* const* codecs, void* const* outs, size_t n,
                              const CodecContext& ctx);
void set_null(Json& out);

// Erases the field's type M behind std::function members. Read and write are the caller's
// accessors; everything else about the field follows from M, which must be default-constructible
// and movable.
template <class M, class Read, class Write>
FieldInfo make_field(std::string name, bool has_setter, Read read, Write write) {
    FieldInfo f;
    f.name = std::move(name);
    f.codec = &codec_of<M>();
    f.has_setter = has_setter;
    // The pointer given to visit is good only during that call, since for a property it addresses
    // a local copy.
    f.read = [read](const Component& c, const std::function<void(const void*)>& visit) {
        const auto& value = read(c);  // a member by reference, a property's value by copy
        visit(&value);
    };
    // Fills a fresh M first and hands it over only on success, so bad data leaves the component's
    // old value in place and never reaches a setter.
    f.write = [write](Component& c, const std::function<Result<void>(void*)>& fill) -> Result<void> {
        M value{};
        if (auto r = fill(&value); !r) return r;
        write(c, std::move(value));
        return {};
    };
    // Left unset for other types, so callers must test target before calling it.
    if constexpr (is_reference_field<M>)
        f.target = [read](const Component& c, int index) { return reference_target(read(c), index); };
    return f;
}
}  // namespace detail

// B is deduced apart from T because &T::x has type M B::* when x is inherited from B. The pointer
// is then converted to a member of T. The accessors cast without a check, so the component passed
// in must really be a T.
template <class T>
template <class M, class B>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M B::*base_member) {
    static_assert(std::is_base_of_v<B, T>);
    M T::*member = base_member;
    info_.fields.push_back(detail::make_field<M>(
        std::move(name), false,
        [member](const Component& c) -> const M& { return static_cast<const T&>(c).*member; },
        [member](Component& c, M&& v) { static_cast<T&>(c).*member = std::move(v); }));
    return *this;
}

template <class T>
template <class M, class B, class S, class C>
TypeBuilder<T>& TypeBuilder<T>::field(std::string name, M (B::*get)() const, void (C::*set)(S)) {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<C, T>);
    using V = std::decay_t<M>;
    // Compared after decay, so a getter returning const std::string& matches a setter taking
    // std::string.
    static_assert(std::is_same_v<V, std::decay_t<S>>, "a property's getter and setter take one type");
    info_.fields.push_back(detail::make_field<V>(
        std::move(name), true, [get](const Component& c) -> V { return (static_cast<const T&>(c).*get)(); },
        [set](Component& c, V&& v) { (static_cast<T&>(c).*set)(std::move(v)); }));
    return *this;
}

namespace detail {
// Callers spell out T, R and A; Call is deduced. Values holds decayed copies of the parameter
// types, giving a const std::string& parameter a string of its own to refer to during the call.
template <class T, class R, class... A, class Call>
MethodInfo make_method(std::string name, Call call) {
    static_assert(sizeof...(A) <= 2, "bound methods take at most two arguments");
    using Values = std::tuple<std::decay_t<A>...>;
    MethodInfo m;
    m.name = std::move(name);
    m.arguments = {&codec_of<std::decay_t<A>>()...};
    // Collects the codecs and the addresses of the tuple's elements in parameter order, so codec i
    // writes into argument i. Both arrays are empty for a method without arguments.
    auto decode = [](const Json& args, const CodecContext& ctx, Values& values) {
        const std::array<const ValueCodec*, sizeof...(A)> codecs{&codec_of<std::decay_t<A>>()...};
        const std::array<void*, sizeof...(A)> outs =
            std::apply([](auto&... v) { return std::array<void*, sizeof...(A)>{&v...}; }, values);
        return decode_arguments(args, codecs.data(), outs.data(), sizeof...(A), ctx);
    };
    // Decodes into a throwaway tuple, so arguments can be tested without a component and without
    // running the method.
    m.check = [decode](const Json& args, const CodecContext& ctx) {
        Values values;
        return decode(args, ctx, values);
    };
    // All arguments are decoded before the call, so a failure in the second one means the method
    // never runs.
    m.invoke = [decode, call](Component& c, const Json& args, const CodecContext& ctx,
                              Json& result) -> Result<void> {
        Values values;
        if (auto r = decode(args, ctx, values); !r) return r;
        T& self = static_cast<T&>(c);
        if constexpr (std::is_void_v<R>) {
            std::apply([&](auto&... v) { call(self, v...); }, values);
            set_null(result);
        } else {
            // The result is copied out even when the method returns a reference, and the copy is
            // what gets encoded. The return type therefore needs a codec too.
            const std::decay_t<R> r = std::apply([&](auto&... v) { return call(self, v...); }, values);
            codec_of<std::decay_t<R>>().encode(&r, ctx, result);
        }
        return {};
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

// Const member functions have a different pointer type, so they need an overload of their own.
template <class T>
template <class R, class... A>
TypeBuilder<T>& TypeBuilder<T>::method(std::string name, R (T::*fn)(A...) const) {
    info_.methods.push_back(detail::make_method<T, R, A...>(
        std::move(name), [fn](T& self, std::decay_t<A>&... args) -> R { return (self.*fn)(args...); }));
    return *this;
}

// Binds a free function as if it were a method: the leading T& receives the component and does not
// count as an argument, so f(T&, float) takes one.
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
    s.codec = &codec_of<V>();
    s.read = [variable](const std::function<void(const void*)>& visit) { visit(variable); };
    s.write = [variable](const std::function<Result<void>(void*)>& fill) -> Result<void> {
        V value{};
        if (auto r = fill(&value); !r) return r;
        *variable = std::move(value);
        return {};
    };
    info_.statics.push_back(std::move(s));
    // The starting value is captured when the type is bound, not at program start, so binding has
    // to come before anything changes the variable. The copy stays unchanged in the lambda, so the
    // reset can run repeatedly.
    TypeRegistry::instance().add_reset([variable, initial = *variable] { *variable = initial; });
    return *this;
}

// Registers B first if needed, then copies its fields and methods. Statics and hook flags are not
// copied. Inserting at the front puts the base's entries ahead of T's own wherever bind calls
// this.
template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& base = TypeRegistry::instance().ensure<B>();
    info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.begin(), base.methods.begin(), base.methods.end());
    return *this;
}

namespace detail {
// Plain fields first, then the properties in bind order: a setter sees every plain value (a
// range, whole-number rounding) already in place.
void order_fields(TypeInfo& info);
}  // namespace detail

// Returns the entry for T, creating it on first use. The name counts only on that first call;
// later calls return the existing entry whatever name they pass.
template <class T>
const TypeInfo& TypeRegistry::ensure(std::string_view name) {
    if (const TypeInfo* found = find(std::type_index(typeid(T)))) return *found;
    auto info = std::make_unique<TypeInfo>();
    info->name = name.empty() ? detail::registry_name(typeid(T)) : std::string(name);
    info->cpp_type = typeid(T);
    // An abstract type, or one without a default constructor, can still be registered, for
    // instance as a base for inherit, but gets no factory.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->factory = [] { return std::unique_ptr<Component>(new T()); };
    // If neither T nor a class between it and Component declares the hook, &T::on_frame has the
    // type of Component's member and the flag is false. An override in an intermediate class
    // changes that type too, so it counts for T.
    info->steps[hook_frame] = !std::is_same_v<decltype(&T::on_frame), void (Component::*)()>;
    info->steps[hook_late_frame] = !std::is_same_v<decltype(&T::on_late_frame), void (Component::*)()>;
    info->steps[hook_fixed_step] = !std::is_same_v<decltype(&T::on_fixed_step), void (Component::*)()>;
    info->steps[hook_gui] = !std::is_same_v<decltype(&T::on_gui), void (Component::*)()>;
    // Added before bind runs, so the builder below fills the registry's own entry through this
    // reference.
    TypeInfo& added = add(std::move(info));
    if constexpr (requires(TypeBuilder<T> & b) { T::bind(b); }) {
        TypeBuilder<T> builder(added);
        T::bind(builder);
        // Runs after bind so that it covers T's own fields together with those inherit brought in.
        detail::order_fields(added);
    }
    return added;
}

}  // namespace rf
