#pragma once
// The registry of behaviour types: how templates make them, which public
// fields they may set and which handlers and message receivers they bind.
//
//   class Foo : public engine::Behaviour { ... static void describe(engine::TypeBuilder<Foo>& t); };
//   ENGINE_REGISTER(Foo)   // in foo.cpp
//   void Foo::describe(engine::TypeBuilder<Foo>& t) {
//       t.field("speed", &Foo::speed);                                   // optional, set by templates
//       t.field("door", &Foo::door).needs(engine::ComponentKind::Swipe); // must be set, with a swipe handle
//       t.find("boat/gril", &Foo::girlPicture);                          // an Image*, looked up by path
//       t.method("_OnTap", &Foo::_OnTap);
//   }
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
// As a message names it: "image", "drag handle", "event trigger", ...
const char* componentPhrase(ComponentKind k);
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

// A public field the template may set, or a private node the type looks up
// by path when a copy is made. What a field needs is checked when the
// template loads: a template that leaves a needed field unset, or points it
// at a node without a needed component, fails with one line naming all of it.
struct FieldDesc {
    std::string name;
    FieldType type;
    std::function<void(Behaviour&, const FieldValue&)> assign;
    bool required = false;  // the template must set it (lookups: the path must exist)
    unsigned needs = 0;     // a bit per ComponentKind the node (each node of a list) must carry
    std::string lookup;     // for a lookup: its path from the behaviour's node, or "@field/..." from a field's node
    std::function<FieldValue(const Behaviour&)> read;  // the current value, for live copies
    bool needsComponent(ComponentKind k) const { return needs & (1u << static_cast<unsigned>(k)); }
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
    std::vector<FieldDesc> lookups;  // in declaration order; a lookup may start at an earlier one
    std::vector<MethodDesc> methods;
    // Named messages the type sends: up its node's ancestors, or down to all descendants.
    std::vector<std::string> sendsUp, broadcasts;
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

template <class T> class FieldBuilder;

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A public field templates may set.
    template <class M> FieldBuilder<T> field(std::string name, M T::*member) {
        info_.fields.push_back(describe(std::move(name), member));
        return FieldBuilder<T>(*this, info_.fields, info_.fields.size() - 1);
    }

    // A node or component the type finds by path below its own node when a
    // copy is made ("boat/Sail/SailOpen", "#0/#1"), or below an earlier
    // field's node ("@girl/#0"); it must be there when the template loads.
    // A component member needs that component on the node.
    template <class M> FieldBuilder<T> find(std::string path, M T::*member) {
        static_assert(std::is_same_v<M, Node*> || std::is_base_of_v<Component, std::remove_pointer_t<M>>,
                      "a lookup fills a Node* or a component pointer");
        FieldDesc desc = describe(path, member);
        desc.lookup = std::move(path);
        desc.required = true;
        info_.lookups.push_back(std::move(desc));
        return FieldBuilder<T>(*this, info_.lookups, info_.lookups.size() - 1);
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

    // Declares a named message the type sends, so a check can find its receiver.
    TypeBuilder& sendsUpwards(std::string message) {
        info_.sendsUp.push_back(std::move(message));
        return *this;
    }
    TypeBuilder& broadcasts(std::string message) {
        info_.broadcasts.push_back(std::move(message));
        return *this;
    }

private:
    template <class M> static FieldDesc describe(std::string name, M T::*member) {
        FieldDesc desc{std::move(name), detail::FieldTraits<M>::type(), {}, false, 0, {}, {}};
        desc.assign = [member](Behaviour& b, const FieldValue& v) {
            static_cast<T&>(b).*member = detail::FieldTraits<M>::get(v);
        };
        desc.read = [member](const Behaviour& b) { return detail::FieldTraits<M>::put(static_cast<const T&>(b).*member); };
        return desc;
    }

    TypeInfo& info_;
};

// Says what the field just declared needs, and goes on declaring:
// `t.field("GirlP", &Level8::GirlP).needs(ComponentKind::Drag).field(...)`.
template <class T> class FieldBuilder {
public:
    FieldBuilder(TypeBuilder<T>& owner, std::vector<FieldDesc>& list, size_t index)
        : owner_(owner), list_(list), index_(index) {}
    // The template must set the field.
    FieldBuilder& required() {
        list_[index_].required = true;
        return *this;
    }
    // Set, and the node (every node of a list) carries these components.
    template <class... K> FieldBuilder& needs(K... kinds) {
        list_[index_].required = true;
        return needsWhenSet(kinds...);
    }
    // May be left unset; when set, its node (every node of a list) carries these.
    template <class... K> FieldBuilder& needsWhenSet(K... kinds) {
        ((list_[index_].needs |= 1u << static_cast<unsigned>(kinds)), ...);
        return *this;
    }
    template <class M> FieldBuilder field(std::string name, M T::*member) { return owner_.field(std::move(name), member); }
    template <class M> FieldBuilder find(std::string path, M T::*member) { return owner_.find(std::move(path), member); }

private:
    TypeBuilder<T>& owner_;
    std::vector<FieldDesc>& list_;
    size_t index_;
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
