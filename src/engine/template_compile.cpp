/*
 * Turns one parsed JSON template into a tree of NodeSpec in which paths, behaviour names and
 * handlers have become node indices, slots and method pointers. compileDocument is the way in: it
 * makes a Compiler, whose compile walks the JSON twice over the same tree. The first walk, shape,
 * makes the nodes and settles names, indices, component kinds and behaviour types; the second,
 * fill, reads the values, which may point at any node, later ones too. Included files are linked
 * to, not copied, yet take up their share of the index range. A fault throws from deep in either
 * walk and comes out of compileDocument as one line of text and a null result.
 */
#include "engine/template_compile.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace engine {

namespace {

// In the order of NodeKeys::Key; the components' in the order of ComponentKind.
constexpr std::string_view kNodeKeys[] = {
    "name", "active", "tag", "pos", "size", "pivot", "anchor", "rotation", "scale",
    "image", "text", "button", "mask", "grid", "scroll", "animation", "audio", "drag", "swipe", "tap", "pinch", "trigger",
    "behaviours", "children", "include", "defaults"};
// This catches a key added to one list and not the other, but not two keys in a different order,
// which would make each be read as the other.
static_assert(std::size(kNodeKeys) == NodeKeys::kCount);
// An include may place and size the included root (a world's backdrop, say).
constexpr std::string_view kIncludeKeys[] = {"include", "name", "active", "pos", "size", "scale"};

// The search ends at Trigger, as the loops in shape and lacking do, so a kind placed after it in
// the enum would go unseen in all three.
std::optional<ComponentKind> componentKindNamed(std::string_view name) {
    for (int k = 0; k <= static_cast<int>(ComponentKind::Trigger); ++k)
        if (name == componentKindName(static_cast<ComponentKind>(k))) return static_cast<ComponentKind>(k);
    return std::nullopt;
}

// A node is named in messages by its name, or by its index when it has none.
std::string label(const Json& j, const std::string& fallback) {
    const Json* name = j.find("name");
    // An empty name counts as none, so a message never shows a blank step.
    if (!name || name->str().empty()) return fallback;
    return std::string(name->str());
}

// The third child of "menu" is "menu/#2" when it has no name. That is the form find accepts too,
// so a step shown in a message can be used in a path.
std::string childPath(const std::string& parent, const Json& child, size_t i) {
    std::string index = "#";
    index += std::to_string(i);
    return parent + "/" + label(child, index);
}

// Gives the kind its article by its first letter, lower-case vowels only; None has no name to show
// and reads as "nothing".
std::string kindPhrase(ValueKind k) {
    if (k == ValueKind::None) return "nothing";
    std::string name = valueKindName(k);
    return (name.find_first_of("aeiou") == 0 ? "an " : "a ") + name;
}

// The path used by a reference that gives no "node" of its own.
const Json kRootPath = Json::string("");

std::string nodeNamed(std::string_view path) { return path.empty() ? "the root" : "node '" + std::string(path) + "'"; }

}  // namespace

// Sorts the members into slots in one pass, so that later reads by key need no search. The slots
// and unknown point into the JSON, which must outlive this object.
NodeKeys::NodeKeys(const Json& node) {
    for (const JsonMember& m : node.members()) {
        auto known = std::find(std::begin(kNodeKeys), std::end(kNodeKeys), m.key);
        if (known == std::end(kNodeKeys)) {
            // Just the first unknown key met is kept; shape fails on it, so fill, which builds the
            // keys again, need not look.
            if (!unknown) unknown = &m.key;
            continue;
        }
        values_[static_cast<size_t>(known - std::begin(kNodeKeys))] = &m.value;
    }
}

std::unique_ptr<NodeSpec> Compiler::compile(const Json& root) {
    auto desc = std::make_unique<NodeSpec>();
    std::string path = label(root, "(root)");
    int next = 0;
    shape(root, *desc, path, next);
    // Path resolving starts from root_, so it must be set before fill and only once shape has
    // built the whole tree.
    root_ = desc.get();
    fill(root, *desc, path, Defaults{});
    return desc;
}

// First pass: what later paths need to find their way.
void Compiler::shape(const Json& j, NodeSpec& desc, const std::string& path, int& next) {
    Where w(file_ + ": " + path);
    requireObject(j, w);
    NodeKeys keys(j);
    if (keys.unknown) w.fail("unknown key '" + std::string(*keys.unknown) + "'");
    // Indices run in preorder: a node comes before its children, and a child's whole subtree
    // before the next child.
    desc.index = next++;
    if (const Json* name = keys[NodeKeys::Name]) desc.name = readString(*name, w.at("name"));

    if (const Json* include = keys[NodeKeys::Include]) {
        for (const JsonMember& m : j.members())
            if (std::find(std::begin(kIncludeKeys), std::end(kIncludeKeys), m.key) == std::end(kIncludeKeys))
                w.fail("'" + std::string(m.key) + "' cannot be used with include");
        // The key check above leaves an include node with no components, behaviours or children of
        // its own: those all come from the included file.
        Where iw = w.at("include");
        std::string other(readString(*include, iw));
        desc.include = files_.other(other, "include", iw);
        if (!desc.include) iw.fail("'" + other + "' not found");
        // A name given here wins over the included root's, and it is the one that paths in this
        // file must use.
        if (!keys[NodeKeys::Name]) desc.name = desc.include->root().name;
        // The include node and the included root share one index. With an included tree of 5 nodes
        // at index 3, next is already 4 and goes up by 4 to 8, so 3 to 7 belong to the include and
        // the next sibling gets 8.
        desc.count = desc.include->root().count;
        next += desc.count - 1;
        return;
    }

    // Kinds are noted before any value is read, since a reference may be checked against a node
    // that fill has not reached yet. Each kind takes one bit, so its number must stay below the
    // width of the mask.
    for (int k = 0; k <= static_cast<int>(ComponentKind::Trigger); ++k)
        if (keys.component(static_cast<ComponentKind>(k))) desc.componentMask |= 1u << static_cast<unsigned>(k);

    // Types are looked up in this pass so that slotOf can find a behaviour on any node, even one
    // filled later. An entry's place in the list is its slot, so the order must not change
    // afterwards.
    if (const Json* behaviours = keys[NodeKeys::Behaviours]) {
        const Json& list = requireArray(*behaviours, w.at("behaviours"));
        for (size_t i = 0; i < list.size(); ++i) {
            Where bw = w.at(indexed("behaviours", i));
            requireObject(list[i], bw);
            const Json* type = list[i].find("type");
            if (!type) bw.fail("missing 'type'");
            std::string_view name = readString(*type, bw.at("type"));
            const TypeInfo* info = Registry::instance().find(name);
            if (!info) bw.fail("unknown behaviour '" + std::string(name) + "'");
            desc.behaviours.push_back({info, true, {}});
        }
    }

    if (const Json* children = keys[NodeKeys::Children]) {
        const Json& list = requireArray(*children, w.at("children"));
        desc.children.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            auto child = std::make_unique<NodeSpec>();
            // next is passed by reference, so numbering carries on from the end of one child's
            // subtree to the start of the next.
            shape(list[i], *child, childPath(path, list[i], i), next);
            desc.children.push_back(std::move(child));
        }
    }
    // Counts the node itself and all below it: a leaf gets 1, and a root at index 0 with two
    // leaves ends with next at 3 and a count of 3.
    desc.count = next - desc.index;
}

namespace {

// A node's "defaults" over those it inherits: {"image": {"touch": false}}
// fills keys its own components and its descendants' leave out. Nothing
// when the node has none of its own: it passes on what it inherits.
std::optional<Defaults> ownDefaults(const Json* own, const Defaults& inherited, const Where& w) {
    if (!own) return std::nullopt;
    // Works on a copy, since the inherited set is also in use for this node's siblings.
    Defaults merged = inherited;
    for (auto& [kind, values] : requireObject(*own, w.at("defaults")).items()) {
        auto named = componentKindNamed(kind);
        if (!named) w.at("defaults").fail("'" + std::string(kind) + "' is not a component kind");
        std::vector<JsonMember>& keys = merged.of[static_cast<size_t>(*named)];
        for (const JsonMember& given : requireObject(values, w.at("defaults").at(kind)).members()) {
            // Merging goes key by key: a key given again replaces the inherited value, a new one
            // is added, and the kind's other inherited keys stay. A key thus appears once per
            // kind, with the nearest node's value.
            auto same = std::find_if(keys.begin(), keys.end(), [&](const JsonMember& m) { return m.key == given.key; });
            if (same != keys.end()) same->value = given.value;
            else keys.push_back(given);
        }
    }
    return merged;
}

}  // namespace

// Second pass: every value, with the whole tree known.
void Compiler::fill(const Json& j, NodeSpec& desc, const std::string& path, const Defaults& inherited) {
    Where w(file_ + ": " + path);
    NodeKeys keys(j);
    // A key left out leaves its target untouched, so the value NodeSpec starts with stands.
    auto read = [&](NodeKeys::Key key, auto reader, auto& out) {
        if (const Json* v = keys[key]) out = reader(*v, w.at(kNodeKeys[key]));
    };
    // What this file sets on an included root goes into separate override fields, and the included
    // tree is left as it is. The return also means that defaults from this file do not reach into
    // the included one.
    if (desc.include) {
        read(NodeKeys::Active, readBool, desc.activeOverride);
        read(NodeKeys::Pos, readVec2, desc.posOverride);
        read(NodeKeys::Size, readVec2, desc.sizeOverride);
        read(NodeKeys::Scale, readScale, desc.scaleOverride);
        return;
    }
    // own has to live until the children are filled, because defaults may refer to it and is
    // handed down by reference.
    std::optional<Defaults> own = ownDefaults(keys[NodeKeys::Defaults], inherited, w);
    const Defaults& defaults = own ? *own : inherited;
    read(NodeKeys::Active, readBool, desc.active);
    read(NodeKeys::Tag, readString, desc.tag);
    read(NodeKeys::Pos, readVec2, desc.pos);
    read(NodeKeys::Size, readVec2, desc.size);
    read(NodeKeys::Pivot, readVec2, desc.pivot);
    read(NodeKeys::Anchor, readVec2, desc.anchor);
    read(NodeKeys::Rotation, readRotation, desc.rotation);
    read(NodeKeys::Scale, readScale, desc.scale);
    components(keys, defaults, desc, w);
    if (const Json* list = keys[NodeKeys::Behaviours]) behaviours(*list, desc, w);
    // shape has already checked that this is an array and made one child per entry, so the same i
    // fits both lists.
    if (const Json* list = keys[NodeKeys::Children])
        for (size_t i = 0; i < list->size(); ++i)
            fill((*list)[i], *desc.children[i], childPath(path, (*list)[i], i), defaults);
}

void Compiler::behaviours(const Json& list, NodeSpec& desc, const Where& w) {
    for (size_t i = 0; i < list.size(); ++i) {
        BehaviourSpec& b = desc.behaviours[i];
        Where bw = w.at(indexed("behaviours", i) + " " + b.type->name);
        const Json& j = list[i];
        checkKeys(j, {"type", "enabled", "fields"}, bw);
        if (const Json* enabled = j.find("enabled")) b.enabled = readBool(*enabled, bw.at("enabled"));
        // Without "fields" an empty object is used, so that wire still runs and names the required
        // fields that are missing.
        const Json* given = j.find("fields");
        const Json& fields = given ? requireObject(*given, bw.at("fields")) : Json::emptyObject();
        for (auto& [name, value] : fields.items()) {
            // Inside this loop desc is the field's description and hides the node's; the call to
            // wire below gets the node again.
            const FieldDesc* desc = b.type->field(name);
            if (!desc) bw.fail("unknown field '" + std::string(name) + "'");
            b.fields.push_back({desc, this->value(value, desc->type, bw.at("field '" + std::string(name) + "'"))});
        }
        // Runs after the loop, so the paths that wire resolves a second time have already been
        // found good by value, with the field named in any message.
        wire(fields, desc, b, bw);
    }
}

namespace {

// What a node lacks of the components a field needs, one phrase each.
void lacking(const FieldDesc& field, const NodeSpec& node, const std::string& what, std::vector<std::string>& missing) {
    // Adds to the list instead of failing, so that wire can go on and gather the rest.
    for (int k = 0; k <= static_cast<int>(ComponentKind::Trigger); ++k) {
        auto kind = static_cast<ComponentKind>(k);
        if (field.needsComponent(kind) && !node.has(kind)) missing.push_back(what + " " + componentPhrase(kind));
    }
}

}  // namespace

// The needs of the type's fields and its lookups, all checked at once, so
// one line names everything a level's template lacks.
void Compiler::wire(const Json& fields, NodeSpec& desc, BehaviourSpec& b, const Where& w) {
    std::vector<std::string> missing;
    std::map<std::string, SpecAt> nodeOf;  // fields and lookups that name one node, for "@field/..."
    for (const FieldDesc& field : b.type->fields) {
        const Json* given = fields.find(field.name);
        if (!given) {
            // An optional field left out adds nothing here, and lookups that start at it are
            // passed over below.
            if (field.required) missing.push_back(field.name);
            continue;
        }
        const Json& value = *given;
        const FieldType* type = &field.type;
        if (type->kind == FieldKind::Node) {
            SpecAt at = resolve(value, w);
            nodeOf.emplace(field.name, at);
            lacking(field, *at.desc, field.name, missing);
        } else if (type->kind == FieldKind::Component) {
            // Falls back to the same path as value does, so both look at one node.
            const Json* node = value.find("node");
            SpecAt at = resolve(node ? *node : kRootPath, w);
            nodeOf.emplace(field.name, at);
            lacking(field, *at.desc, field.name, missing);
        } else if (type->kind == FieldKind::List && field.required && value.empty()) {
            // A required list that is given but has no entries counts as missing.
            missing.push_back(field.name);
        } else if (type->kind == FieldKind::List && type->element && type->element->kind == FieldKind::Node) {
            // Each entry is checked by itself and shown with its index, as in "slots[2]".
            for (size_t i = 0; i < value.size(); ++i)
                lacking(field, *resolve(value[i], w).desc, field.name + "[" + std::to_string(i) + "]", missing);
        }
    }
    // Lookups are taken in the type's order, and each one found is added to nodeOf. One that
    // starts at another lookup must therefore come after it.
    for (const FieldDesc& lookup : b.type->lookups) {
        std::string_view path = lookup.lookup;
        // A path with no "@" starts at the behaviour's own node, which lies in this file's tree,
        // hence base 0.
        SpecAt from{&desc, 0};
        if (!path.empty() && path[0] == '@') {
            size_t slash = path.find('/');
            // "@panel/icon" starts at the node of "panel" and follows "icon" from there. "@panel"
            // alone leaves an empty path, so the lookup is that node itself.
            std::string start(path.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1));
            auto it = nodeOf.find(start);
            if (it == nodeOf.end()) {
                // Unset or missing itself: already named above.
                if (!b.type->field(start) && !nodeOf.count(start)) w.fail("lookup '" + lookup.lookup + "' starts at no field");
                continue;
            }
            from = it->second;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        std::string shown = lookup.lookup[0] == '@' ? lookup.lookup.substr(1) : lookup.lookup;
        // find is used here and not resolve, because a path that leads nowhere must join the list
        // of missing things and not end the check.
        std::optional<SpecAt> at = find(from, path);
        if (!at) {
            missing.push_back(shown);
            continue;
        }
        nodeOf.emplace(lookup.name, *at);
        ValueSpec v;
        v.node = at->index();
        if (lookup.type.kind == FieldKind::Component) {
            if (!at->desc->has(lookup.type.component)) {
                missing.push_back(shown + " " + componentPhrase(lookup.type.component));
                continue;
            }
            v.ref = ValueSpec::Refers::Component;
            v.component = lookup.type.component;
        } else {
            v.ref = ValueSpec::Refers::Node;
        }
        // The entry is added even if something was lacking; the fail at the end then throws and
        // the half-built tree goes with it.
        lacking(lookup, *at->desc, shown, missing);
        b.fields.push_back({&lookup, std::move(v)});
    }
    if (missing.empty()) return;
    std::string line = "missing ";
    for (size_t i = 0; i < missing.size(); ++i) line += (i ? ", " : "") + missing[i];
    w.fail(line);
}

// Gives either a constant, with ref left at None, or a reference whose node, slot or component is
// already resolved. Lists call it again for each element.
ValueSpec Compiler::value(const Json& j, const FieldType& type, const Where& w) {
    ValueSpec out;
    // The value is stored under the exact type of the argument, so each reader's result must be
    // one of the types the constant can hold.
    auto constant = [&out](auto v) {
        out.constant.v.emplace<decltype(v)>(std::move(v));
        return out;
    };
    switch (type.kind) {
        case FieldKind::Bool: return constant(readBool(j, w));
        case FieldKind::Int: return constant(readInt(j, w));
        case FieldKind::Float: return constant(readFloat(j, w));
        // Made a std::string first, since the argument's type decides how it is stored and the
        // spec needs its own copy of the text.
        case FieldKind::String: return constant(std::string(readString(j, w)));
        case FieldKind::Enum: return constant(readEnum(j, type.enumNames, w));
        case FieldKind::Vec2: return constant(readVec2(j, w));
        case FieldKind::Vec3: return constant(readVec3(j, w));
        case FieldKind::Color: return constant(readColor(j, w));
        case FieldKind::Node:
            out.ref = ValueSpec::Refers::Node;
            out.node = resolve(j, w).index();
            return out;
        case FieldKind::Component: {
            checkKeys(requireObject(j, w), {"node", "component"}, w);
            const Json* component = j.find("component");
            if (!component) w.fail("missing 'component'");
            const Json* node = j.find("node");
            const Json& path = node ? *node : kRootPath;
            SpecAt at = resolve(path, w.at("node"));
            std::string name(readString(*component, w.at("component")));
            auto kind = componentKindNamed(name);
            if (!kind) w.fail("'" + name + "' is not a component kind");
            // The kind is written out in the JSON although the field fixes it, and the two must
            // agree.
            if (*kind != type.component)
                w.fail("expected a " + std::string(componentKindName(type.component)) + " component, got '" + name + "'");
            if (!at.desc->has(*kind)) w.fail(nodeNamed(path.str()) + " has no " + name + " component");
            out.ref = ValueSpec::Refers::Component;
            out.node = at.index();
            out.component = *kind;
            return out;
        }
        // Here "component" holds the name of a behaviour type, not a component kind as in the case
        // above.
        case FieldKind::Behaviour: {
            checkKeys(requireObject(j, w), {"node", "component"}, w);
            const Json* component = j.find("component");
            if (!component) w.fail("missing 'component'");
            const Json* node = j.find("node");
            const Json& path = node ? *node : kRootPath;
            SpecAt at = resolve(path, w.at("node"));
            out.slot = slotOf(at, *component, path.str(), w.at("component"));
            // slotOf either returns a valid slot or throws, so the index needs no check.
            const TypeInfo* named = at.desc->behaviours[static_cast<size_t>(out.slot)].type;
            // Whether the named type is (or derives from) the field's type is a
            // question for a real object of it.
            bool fits = type.isBehaviourType ? type.isBehaviourType(*named->make()) : named->cppType == type.behaviourType;
            // Where the field has no isBehaviourType test, only the very same type fits and a
            // derived one is refused.
            if (!fits) {
                const TypeInfo* wanted = Registry::instance().find(type.behaviourType);
                w.fail("'" + named->name + "' is not " + (wanted ? "a " + wanted->name : std::string("of the field's type")));
            }
            out.ref = ValueSpec::Refers::Behaviour;
            out.node = at.index();
            return out;
        }
        case FieldKind::Template: {
            checkKeys(requireObject(j, w), {"template"}, w);
            const Json* named = j.find("template");
            if (!named) w.fail("missing 'template'");
            std::string path(readString(*named, w.at("template")));
            // A template reference depends on no node of this tree, so it is a constant and a list
            // of them can be one too.
            return constant(TemplateRef{path, files_.other(path, "template", w.at("template"))});
        }
        case FieldKind::List: {
            if (!type.element) w.fail("the field's list has no element type");
            const Json& list = requireArray(j, w);
            // A list whose items are all constants is folded into one constant: [1, 2, 3] becomes
            // a single FieldList and items ends empty. A single reference among them keeps every
            // item as its own spec, under Refers::List. An empty list folds to an empty constant.
            bool allConstant = true;
            for (size_t i = 0; i < list.size(); ++i) {
                out.items.push_back(value(list[i], *type.element, w.at(indexed("", i))));
                allConstant = allConstant && out.items.back().ref == ValueSpec::Refers::None;
            }
            if (!allConstant) {
                out.ref = ValueSpec::Refers::List;
                return out;
            }
            FieldList values;
            for (auto& item : out.items) values.push_back(std::move(item.constant));
            out.items.clear();
            return constant(std::move(values));
        }
    }
    // Reached by a kind that no case handles. fail throws, so no value has to be returned after
    // it.
    w.fail("unsupported field kind");
}

// Paths are read like Node::findPath reads them, against the compiled tree.
SpecAt Compiler::resolve(const Json& pathJson, const Where& w) const {
    std::string path(readString(pathJson, w));
    // The root may itself be an include, so the walk has to pass through it before looking for
    // children.
    SpecAt at = throughIncludes(root_, 0);
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        // Goes one step at a time, though find could take the whole path, so that the message can
        // name the step that failed: in "panel/row/icon" with no "row", it says there is no child
        // 'row'.
        std::optional<SpecAt> next = find(at, step);
        if (!next) w.fail("node '" + path + "' not found (no child '" + std::string(step) + "')");
        at = *next;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return at;
}

std::optional<SpecAt> Compiler::find(SpecAt from, std::string_view path) const {
    SpecAt at = throughIncludes(from.desc, from.base);
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" and "a/b/" are read as "a/b" and "a/b".
        if (step.empty()) continue;
        const auto& kids = at.desc->children;
        const NodeSpec* next = nullptr;
        if (step[0] == '#') {
            size_t index = 0;
            // The number must fill the whole step and be in range: "#2" is the third child, while
            // "#", "#2x" and a number too large find nothing. As "#" always means an index, a
            // child whose name starts with it cannot be reached by that name.
            auto [end, ec] = std::from_chars(step.data() + 1, step.data() + step.size(), index);
            if (ec == std::errc{} && end == step.data() + step.size() && index < kids.size()) next = kids[index].get();
        } else {
            for (auto& kid : kids)
                if (kid->name == step) {
                    // Among siblings of the same name the first one wins; the others can be
                    // reached by index.
                    next = kid.get();
                    break;
                }
        }
        if (!next) return std::nullopt;
        // Passing through the include at every step lets the next one search the included file's
        // own children.
        at = throughIncludes(next, at.base);
    }
    return at;
}

int Compiler::slotOf(const SpecAt& at, const Json& typeName, std::string_view path, const Where& w) const {
    std::string name(readString(typeName, w));
    const auto& list = at.desc->behaviours;
    // With two behaviours of one type on the node, the first is taken; a reference has no way to
    // name the second.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].type->name == name) return static_cast<int>(i);
    // Tells a type name that does not exist from a real one that this node lacks.
    if (!Registry::instance().find(name)) w.fail("unknown behaviour '" + name + "'");
    w.fail(nodeNamed(path) + " has no behaviour '" + name + "'");
}

// Resolves an event's target to a node index, a slot and a method, so no name is left to look up
// later. The behaviour's key here is "behaviour", where a behaviour field uses "component".
BindingSpec Compiler::binding(const Json& j, ValueKind gives, const char* event, const Where& w) const {
    checkKeys(requireObject(j, w), {"node", "behaviour", "handler"}, w);
    const Json* behaviour = j.find("behaviour");
    if (!behaviour) w.fail("missing 'behaviour'");
    const Json* handlerName = j.find("handler");
    if (!handlerName) w.fail("missing 'handler'");
    const Json* node = j.find("node");
    const Json& path = node ? *node : kRootPath;
    SpecAt at = resolve(path, w.at("node"));
    int slot = slotOf(at, *behaviour, path.str(), w.at("behaviour"));
    const TypeInfo* type = at.desc->behaviours[static_cast<size_t>(slot)].type;
    std::string handler(readString(*handlerName, w.at("handler")));
    const MethodDesc* method = type->method(handler);
    if (!method) w.fail("unknown handler '" + handler + "' on " + type->name);
    // A handler that takes nothing can be bound to any event and the value passed is dropped;
    // otherwise the kinds must be equal, with no conversion.
    if (method->arg != ValueKind::None && method->arg != gives)
        w.fail("handler '" + handler + "' takes " + kindPhrase(method->arg) + " but " + event + " passes " + kindPhrase(gives));
    return {at.index(), slot, method};
}

std::unique_ptr<NodeSpec> compileDocument(TemplateFiles& files, const std::string& file, const JsonDoc& doc,
                                          std::string* error) {
    std::string line;
    try {
        // Thrown so that bad JSON leaves by the same way as a compile fault, and before the root
        // is read.
        if (!doc.fault().empty()) throw TemplateError{file + ": bad JSON: " + doc.fault()};
        return Compiler(files, file).compile(doc.root());
    } catch (const TemplateError& e) {
        // This line already starts with the file, put there by Where or by the throw above; other
        // exceptions know nothing of it and get it added below.
        line = e.line;
    } catch (const std::exception& e) {
        line = file + ": " + e.what();
    }
    // error may be null when the caller wants no text, and it is left untouched on success.
    if (error) *error = line;
    return nullptr;
}

}  // namespace engine
