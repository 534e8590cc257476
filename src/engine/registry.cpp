/*
 * Holds the table of behaviour types and searches it by name or C++ type, and maps component kinds
 * to words and to a node's accessors. Registrar objects fill the table through instance() while
 * statics are initialised. Later a TypeInfo found here leads to a MethodDesc, which callMethod()
 * checks against the argument before it runs the type-erased call.
 */
#include "engine/registry.h"

#include <algorithm>

#include "engine/node.h"
#include "engine/scene.h"

namespace engine {

const char* componentKindName(ComponentKind k) {
    switch (k) {
        case ComponentKind::Image: return "image";
        case ComponentKind::Text: return "text";
        case ComponentKind::Button: return "button";
        case ComponentKind::Mask: return "mask";
        case ComponentKind::Grid: return "grid";
        case ComponentKind::Scroll: return "scroll";
        case ComponentKind::Animation: return "animation";
        case ComponentKind::Audio: return "audio";
        case ComponentKind::Drag: return "drag";
        case ComponentKind::Swipe: return "swipe";
        case ComponentKind::Tap: return "tap";
        case ComponentKind::Pinch: return "pinch";
        case ComponentKind::Trigger: return "trigger";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new kind has no name here.
    return "?";
}

const char* componentPhrase(ComponentKind k) {
    switch (k) {
        case ComponentKind::Scroll: return "scroll view";
        case ComponentKind::Animation: return "animation player";
        case ComponentKind::Audio: return "audio source";
        case ComponentKind::Drag: return "drag handle";
        case ComponentKind::Swipe: return "swipe handle";
        case ComponentKind::Tap: return "tap handle";
        case ComponentKind::Pinch: return "pinch handle";
        case ComponentKind::Trigger: return "event trigger";
        // The remaining kinds read the same in both forms, so Image gives "image".
        default: return componentKindName(k);
    }
}

Component* componentOf(const Node& node, ComponentKind k) {
    switch (k) {
        case ComponentKind::Image: return node.image();
        case ComponentKind::Text: return node.text();
        case ComponentKind::Button: return node.button();
        case ComponentKind::Mask: return node.mask();
        case ComponentKind::Grid: return node.grid();
        case ComponentKind::Scroll: return node.scroll();
        case ComponentKind::Animation: return node.animation();
        case ComponentKind::Audio: return node.audio();
        case ComponentKind::Drag: return node.drag();
        case ComponentKind::Swipe: return node.swipe();
        case ComponentKind::Tap: return node.tap();
        case ComponentKind::Pinch: return node.pinch();
        case ComponentKind::Trigger: return node.trigger();
    }
    return nullptr;
}

// Searches the template-set fields only; those declared with find() live in lookups. The pointer
// leads into the vector, so it lasts only until fields grows.
const FieldDesc* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodDesc* TypeInfo::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

// Built on first use, so a registrar in any source file can add its type during static
// initialisation, whichever file runs first.
Registry& Registry::instance() {
    static Registry r;
    return r;
}

// Each TypeInfo has its own allocation, so pointers handed out by find() and all() survive growth
// of types_. If two share a name, find() returns the one added first.
void Registry::add(TypeInfo info) { types_.push_back(std::make_unique<TypeInfo>(std::move(info))); }

const TypeInfo* Registry::find(std::string_view name) const {
    for (auto& t : types_)
        if (t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* Registry::find(std::type_index type) const {
    for (auto& t : types_)
        if (t->cppType == type) return t.get();
    return nullptr;
}

// Gives registration order, which the language does not fix between source files.
std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

void callMethod(Behaviour& b, const MethodDesc& m, const Value& arg) {
    if (m.arg == ValueKind::None) {
        m.call(b, Value{});
        return;
    }
    // Checked before the call because the wrapper from TypeBuilder::method unpacks the value with
    // std::get, which throws on another kind.
    if (kindOf(arg) != m.arg) {
        logError(std::string("method ") + m.name + " takes " + valueKindName(m.arg) + ", got " + valueKindName(kindOf(arg)));
        return;
    }
    m.call(b, arg);
}

}  // namespace engine
