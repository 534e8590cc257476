#pragma once
// The registry of behaviour types: how templates make them, which public
// fields they may set and which handlers and message receivers they bind.
//
//   class Foo : public engine::Behaviour { ... static void describe(engine::TypeBuilder<Foo>& t); };
//   ENGINE_REGISTER(Foo)   // in foo.cpp
//   void Foo::describe(engine::TypeBuilder<Foo>& t) { t.field("speed", &Foo::speed); t.method("_OnTap", &Foo::_OnTap); }
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/value.h"

namespace engine {

class Node;
class Template;

// A reference to a template asset; empty (get() == nullptr) when the file
// does not exist yet, so a slot can name the file it will have.
struct TemplateRef {
    std::string path;
    const Template* tpl = nullptr;
    const Template* get() const { return tpl; }
    explicit operator bool() const { return tpl != nullptr; }
};

// Enums set by name in templates: specialise with the names in value order.
template <class E> struct EnumNames;
#define ENGINE_ENUM_NAMES(E, ...)                                              \
    template <> struct engine::EnumNames<E> {                                  \
        static constexpr std::array names = {__VA_ARGS__};                     \
    }

enum class FieldKind { Bool, Int, Float, String, Enum, Vec2, Vec3, Color, Node, Component, Behaviour, Template, List };
enum class ComponentKind { Image, Text, Button, Mask, Grid, Scroll, Animation, Audio, Drag, Swipe, Tap, Pinch, Trigger };
const char* componentKindName(ComponentKind k);
Component* componentOf(const Node& node, ComponentKind k);

// A field value once the template's paths are resolved against a copy.
struct FieldValue;
using FieldList = std::vector<FieldValue>;
struct FieldValue {
    std::variant<bool, int, float, std::string, Vec2, Vec3, Color, Node*, Component*, Behaviour*, TemplateRef, FieldList> v;
};

struct FieldType {
    explicit FieldType(FieldKind k) : kind(k) {}
    FieldKind kind;
    ComponentKind component = ComponentKind::Image;    // for Component
    std::type_index behaviourType = typeid(void);      // for Behaviour
    bool (*isBehaviourType)(const Behaviour&) = nullptr;  // for Behaviour: whether b has behaviourType (or derives)
    std::vector<std::string> enumNames;                // for Enum
    std::shared_ptr<FieldType> element;                // for List
};

struct FieldDesc {
    std::string name;
    FieldType type;
    std::function<void(Behaviour&, const FieldValue&)> assign;
    std::function<FieldValue(const Behaviour&)> read;  // the current value, for live copies
};

struct MethodDesc {
    std::string name;
    ValueKind arg = ValueKind::None;  // None: takes no argument (binds to any event)
    std::function<void(Behaviour&, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> make;
    std::vector<FieldDesc> fields;
    std::vector<MethodDesc> methods;
    const FieldDesc* field(std::string_view n) const;
    const MethodDesc* method(std::string_view n) const;
};

class Registry {
public:
    static Registry& instance();
    void add(TypeInfo info);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// Calls a registered method or message receiver on a behaviour. A receiver
// without an argument ignores the one given; a kind mismatch is logged.
void callMethod(Behaviour& b, const MethodDesc& m, const Value& arg);

namespace detail {

template <class M, class = void> struct FieldTraits;

template <class T> FieldValue fieldValue(T v) {
    FieldValue out;
    out.v.emplace<T>(std::move(v));
    return out;
}

template <class M> struct FieldTraits<M, std::enable_if_t<std::is_enum_v<M>>> {
    static FieldType type() {
        FieldType t(FieldKind::Enum);
        for (auto* n : EnumNames<M>::names) t.enumNames.emplace_back(n);
        return t;
    }
    static M get(const FieldValue& v) { return static_cast<M>(std::get<int>(v.v)); }
    static FieldValue put(M m) { return fieldValue(static_cast<int>(m)); }
};
#define ENGINE_PLAIN_FIELD(CppType, Kind)                                      \
    template <> struct FieldTraits<CppType> {                                   \
        static FieldType type() { return FieldType(FieldKind::Kind); }          \
        static CppType get(const FieldValue& v) { return std::get<CppType>(v.v); } \
        static FieldValue put(const CppType& m) { return fieldValue(m); }       \
    };
ENGINE_PLAIN_FIELD(bool, Bool)
ENGINE_PLAIN_FIELD(int, Int)
ENGINE_PLAIN_FIELD(float, Float)
ENGINE_PLAIN_FIELD(std::string, String)
ENGINE_PLAIN_FIELD(Vec2, Vec2)
ENGINE_PLAIN_FIELD(Vec3, Vec3)
ENGINE_PLAIN_FIELD(Color, Color)
#undef ENGINE_PLAIN_FIELD

template <> struct FieldTraits<Node*> {
    static FieldType type() { return FieldType(FieldKind::Node); }
    static Node* get(const FieldValue& v) { return std::get<Node*>(v.v); }
    static FieldValue put(Node* m) { return fieldValue(m); }
};
template <> struct FieldTraits<TemplateRef> {
    static FieldType type() { return FieldType(FieldKind::Template); }
    static TemplateRef get(const FieldValue& v) { return std::get<TemplateRef>(v.v); }
    static FieldValue put(const TemplateRef& m) { return fieldValue(m); }
};

template <class C> constexpr ComponentKind componentKindOf();
template <> constexpr ComponentKind componentKindOf<Image>() { return ComponentKind::Image; }
template <> constexpr ComponentKind componentKindOf<Text>() { return ComponentKind::Text; }
template <> constexpr ComponentKind componentKindOf<Button>() { return ComponentKind::Button; }
template <> constexpr ComponentKind componentKindOf<Mask>() { return ComponentKind::Mask; }
template <> constexpr ComponentKind componentKindOf<GridLayout>() { return ComponentKind::Grid; }
template <> constexpr ComponentKind componentKindOf<ScrollView>() { return ComponentKind::Scroll; }
template <> constexpr ComponentKind componentKindOf<AnimationPlayer>() { return ComponentKind::Animation; }
template <> constexpr ComponentKind componentKindOf<AudioSource>() { return ComponentKind::Audio; }
template <> constexpr ComponentKind componentKindOf<DragHandle>() { return ComponentKind::Drag; }
template <> constexpr ComponentKind componentKindOf<SwipeHandle>() { return ComponentKind::Swipe; }
template <> constexpr ComponentKind componentKindOf<TapHandle>() { return ComponentKind::Tap; }
template <> constexpr ComponentKind componentKindOf<PinchHandle>() { return ComponentKind::Pinch; }
template <> constexpr ComponentKind componentKindOf<EventTrigger>() { return ComponentKind::Trigger; }

template <class C> struct FieldTraits<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static FieldType type() {
        FieldType t(FieldKind::Component);
        t.component = componentKindOf<C>();
        return t;
    }
    static C* get(const FieldValue& v) { return static_cast<C*>(std::get<Component*>(v.v)); }
    static FieldValue put(C* m) { return fieldValue<Component*>(m); }
};
template <class B> struct FieldTraits<B*, std::enable_if_t<std::is_base_of_v<Behaviour, B>>> {
    static FieldType type() {
        FieldType t(FieldKind::Behaviour);
        t.behaviourType = typeid(B);
        t.isBehaviourType = [](const Behaviour& b) { return dynamic_cast<const B*>(&b) != nullptr; };
        return t;
    }
    static B* get(const FieldValue& v) { return dynamic_cast<B*>(std::get<Behaviour*>(v.v)); }
    static FieldValue put(B* m) { return fieldValue<Behaviour*>(m); }
};
template <class E> struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType t(FieldKind::List);
        t.element = std::make_shared<FieldType>(FieldTraits<E>::type());
        return t;
    }
    static std::vector<E> get(const FieldValue& v) {
        std::vector<E> out;
        for (auto& e : std::get<FieldList>(v.v)) out.push_back(FieldTraits<E>::get(e));
        return out;
    }
    static FieldValue put(const std::vector<E>& m) {
        FieldList out;
        for (const auto& e : m) out.push_back(FieldTraits<E>::put(e));
        return fieldValue(std::move(out));
    }
};

template <class A> using Bare = std::remove_cv_t<std::remove_reference_t<A>>;

}  // namespace detail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M> TypeBuilder& field(std::string name, M T::*member) {
        info_.fields.push_back({std::move(name), detail::FieldTraits<M>::type(),
                                [member](Behaviour& b, const FieldValue& v) {
                                    static_cast<T&>(b).*member = detail::FieldTraits<M>::get(v);
                                },
                                [member](const Behaviour& b) {
                                    return detail::FieldTraits<M>::put(static_cast<const T&>(b).*member);
                                }});
        return *this;
    }

    TypeBuilder& method(std::string name, void (T::*fn)()) {
        info_.methods.push_back({std::move(name), ValueKind::None,
                                 [fn](Behaviour& b, const Value&) { (static_cast<T&>(b).*fn)(); }});
        return *this;
    }
    template <class A> TypeBuilder& method(std::string name, void (T::*fn)(A)) {
        using V = detail::Bare<A>;
        info_.methods.push_back({std::move(name), ValueKindOf<V>::kind,
                                 [fn](Behaviour& b, const Value& v) { (static_cast<T&>(b).*fn)(std::get<V>(v)); }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T> struct Registrar {
    explicit Registrar(const char* name) {
        TypeInfo info;
        info.name = name;
        info.cppType = typeid(T);
        info.make = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
        TypeBuilder<T> builder(info);
        T::describe(builder);
        Registry::instance().add(std::move(info));
    }
};

#define ENGINE_REGISTER(T) static const ::engine::Registrar<T> engineRegistrar_##T(#T)

}  // namespace engine
