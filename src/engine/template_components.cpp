// The component keys of a node: each reader checks its keys and values once
// and leaves setters that a copy runs on its new component. A key the
// component leaves out is read from the defaults for its kind, as if written
// after its own keys.
#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/node.h"
#include "engine/template_compile.h"

namespace engine {

namespace {

// Reads one component of type C from its JSON object and turns it into work for later copies. The
// chained calls check and convert values at once and keep them in closures: sets_ for what needs
// only the component, links_ for what needs other nodes or behaviours. finish() hands both to the
// NodeSpec, and instantiation runs them for each copy. The reader is gone by then, so the stored
// closures capture converted values and never the reader itself.
template <class C>
class ComponentReader {
public:
    using Set = std::function<void(C&)>;
    using Link = std::function<void(C&, const Scope&)>;

    // j and defaults are held by reference and must outlive the reader, so each read function
    // finishes its reader within the one call. A value that is no object fails in the initialiser
    // list, before a key is looked up. add has to create the component that kind names, since
    // finish() creates through one and finds it again through the other.
    ComponentReader(Compiler& compiler, const Json& j, const std::vector<JsonMember>& defaults, const Where& w,
                    ComponentKind kind, C& (Node::*add)())
        : compiler_(compiler), j_(requireObject(j, w)), defaults_(defaults), w_(w), kind_(kind), add_(add) {
        known_.reserve(16);
        // Registered for every component type, and first, so setEnabled runs before the other
        // setters.
        apply("enabled", [](const Json& v, const Where& at) {
            bool on = readBool(v, at);
            return Set([on](C& c) { c.setEnabled(on); });
        });
    }

    // Keys are read in the order of these calls, whatever their order in the file.
    ComponentReader& apply(const char* key, const std::function<Set(const Json&, const Where&)>& parse) {
        // Recorded even when the key is absent, since finish() takes known_ as the full list of
        // accepted keys.
        known_.push_back(key);
        // The parser runs now, so a bad value fails the compile and not a copy. Without the key no
        // setter is made and the component keeps its initial value. The error place is this
        // component's key even when the value came from the defaults.
        if (const Json* v = find(key)) sets_.push_back(parse(*v, w_.at(key)));
        return *this;
    }

    // Runs on the copy once every node and behaviour exists and fields are set.
    ComponentReader& late(const char* key, const std::function<Link(const Json&, const Where&)>& parse) {
        known_.push_back(key);
        // The lookup is that of apply(), but the result goes to links_, which run in call order
        // after all of sets_.
        if (const Json* v = find(key)) links_.push_back(parse(*v, w_.at(key)));
        return *this;
    }

    // The member's type decides which readInto runs, and with it the accepted JSON form. The
    // result is captured by value, so one parse serves every copy of the template.
    template <class M> ComponentReader& value(const char* key, M C::*member) {
        return apply(key, [member](const Json& v, const Where& at) {
            M m{};
            readInto(v, at, m);
            return Set([member, m](C& c) { c.*member = m; });
        });
    }

    // names is captured by reference, which holds because only the parser uses it and the parser
    // has run by the time apply() returns. The setter keeps just the converted enumerator.
    template <class E> ComponentReader& choice(const char* key, E C::*member, const std::vector<std::string>& names) {
        return apply(key, [member, &names](const Json& v, const Where& at) {
            E e = static_cast<E>(readEnum(v, names, at));
            return Set([member, e](C& c) { c.*member = e; });
        });
    }

    // No node exists while compiling, so the path is resolved once to a node number. The Link asks
    // the Scope for the node with that number, which makes each copy refer to its own nodes.
    ComponentReader& nodeRef(const char* key, Ref<Node> C::*member) {
        return late(key, [this, member](const Json& v, const Where& at) {
            int index = compiler_.resolve(v, at).index();
            return Link([member, index](C& c, const Scope& s) { c.*member = &s.node(index); });
        });
    }

    // A list of bindings of one event to handlers of the copy's behaviours.
    ComponentReader& event(const char* key, std::function<Event&(C&)> which, ValueKind gives) {
        known_.push_back(key);
        const Json* given = find(key);
        // Without the key no link is made, so which() is not run on the component at all, unlike
        // for an empty list.
        if (!given) return *this;
        const Json& list = requireArray(*given, w_.at(key));
        std::vector<BindingSpec> bindings;
        // Handlers are looked up while compiling, but a binding keeps only node number and slot,
        // as the behaviour objects differ from copy to copy. The index goes into the error place:
        // the second entry of onClick is onClick[1].
        for (size_t i = 0; i < list.size(); ++i)
            bindings.push_back(compiler_.binding(list[i], gives, key, w_.at(indexed(key, i))));
        // Binding has to wait for the link stage, because s.behaviour() indexes the behaviours
        // attached to a node and these are there only after addBehaviours().
        links_.push_back([which = std::move(which), bindings](C& c, const Scope& s) {
            Event& e = which(c);  // an event trigger gets its entry even for an empty list
            for (auto& b : bindings) {
                e.bind(*s.behaviour(b.node, b.slot), *b.method);
            }
        });
        return *this;
    }

    // Call it once and last: it needs known_ complete, and it moves sets_ and links_ away. The
    // values have been read by then, so a bad value is reported ahead of an unknown key.
    void finish(NodeSpec& desc) {
        checkKeys(j_, known_, w_);
        // Defaults that the component does not override are checked too, although nothing read
        // them. A misspelt default therefore fails at a component of that kind.
        for (const JsonMember& d : defaults_)
            if (!j_.contains(d.key) && std::find(known_.begin(), known_.end(), d.key) == known_.end())
                w_.fail("unknown key '" + std::string(d.key) + "'");
        // Creates the component and runs its setters in the order they were registered. Other
        // nodes of the copy are still being made at this point, so a setter must not look for them
        // or for behaviours.
        desc.components.push_back([add = add_, sets = std::move(sets_)](Node& n) {
            C& c = (n.*add)();
            for (auto& s : sets) s(c);
        });
        // A component with plain values only adds nothing to the link stage.
        if (links_.empty()) return;
        desc.links.push_back([kind = kind_, links = std::move(links_)](Node& n, const Scope& s) {
            // The component is not remembered between the two stages but found again by kind. The
            // cast is valid only while kind_ and add_ stand for the same type C.
            C& c = static_cast<C&>(*componentOf(n, kind));
            for (auto& l : links) l(c, s);
        });
    }

private:
    // The component's own key wins over a default. A key written as null still counts as given: it
    // hides the default and goes to the parser.
    const Json* find(std::string_view key) const {
        if (const Json* v = j_.find(key)) return v;
        for (const JsonMember& d : defaults_)
            if (d.key == key) return &d.value;
        return nullptr;
    }

    Compiler& compiler_;
    const Json& j_;
    const std::vector<JsonMember>& defaults_;
    Where w_;
    ComponentKind kind_;
    C& (Node::*add_)();
    // Only views, so the key texts passed in have to live until finish().
    std::vector<std::string_view> known_;
    std::vector<Set> sets_;
    std::vector<Link> links_;
};

// Order matters in these lists: readEnum returns a position and choice() casts it to the enum.
// "Right" in kAligns becomes 2, so a new name has to stand at the position equal to its
// enumerator's value.
const std::vector<std::string> kFillMethods{"Horizontal", "Vertical", "Radial"};
const std::vector<std::string> kAligns{"Left", "Center", "Right"};
const std::vector<std::string> kVAligns{"Top", "Middle", "Bottom"};
const std::vector<std::string> kAxes{"Horizontal", "Vertical"};
const std::vector<std::string> kConstraints{"Flexible", "FixedColumns", "FixedRows"};
const std::vector<std::string> kMaskShapes{"Rectangle", "Ellipse"};

using Reader = void (*)(Compiler&, const Json&, const std::vector<JsonMember>&, const Where&, NodeSpec&);

void readImage(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<Image>(c, j, defaults, w, ComponentKind::Image, &Node::addImage)
        .apply("sprite",
               [&c](const Json& v, const Where& at) {
                   // Copied out of the JSON, so the setter holds no view into the document's
                   // memory.
                   std::string name(readString(v, at));
                   // An empty name is accepted and skips the check; any other is checked while
                   // compiling.
                   if (!name.empty()) c.checkSprite(name, at);
                   return [name](Image& i) { i.sprite = name; };
               })
        .value("color", &Image::color)
        .value("touch", &Image::touchTarget)
        .value("fill", &Image::fillAmount)
        .choice("fillMethod", &Image::fillMethod, kFillMethods)
        .value("preserveAspect", &Image::preserveAspect)
        .finish(desc);
}

// Two keys differ from the member they set: size goes to fontSize and outline to outlineWidth.
void readText(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<Text>(c, j, defaults, w, ComponentKind::Text, &Node::addText)
        .value("text", &Text::text)
        .value("size", &Text::fontSize)
        .value("color", &Text::color)
        .choice("align", &Text::align, kAligns)
        .choice("valign", &Text::valign, kVAligns)
        .value("bold", &Text::bold)
        .value("outline", &Text::outlineWidth)
        .value("outlineColor", &Text::outlineColor)
        .finish(desc);
}

// A click passes its listeners nothing, whereas the drag, swipe, tap and trigger events below pass
// a gesture.
void readButton(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<Button>(c, j, defaults, w, ComponentKind::Button, &Node::addButton)
        .event("onClick", [](Button& b) -> Event& { return b.onClick; }, ValueKind::None)
        .finish(desc);
}

void readMask(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<Mask>(c, j, defaults, w, ComponentKind::Mask, &Node::addMask)
        .value("showGraphic", &Mask::showGraphic)
        .choice("shape", &Mask::shape, kMaskShapes)
        .finish(desc);
}

void readGrid(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<GridLayout>(c, j, defaults, w, ComponentKind::Grid, &Node::addGrid)
        .apply("padding",
               [](const Json& v, const Where& at) {
                   // Fails unless there are exactly four numbers, so the indexes below are in
                   // range. [8, 8, 4, 0] gives 8 left and right, 4 on top and 0 at the bottom.
                   auto p = readNumbers(v, 4, at);  // left, right, top, bottom
                   return [p](GridLayout& g) {
                       g.paddingLeft = p[0];
                       g.paddingRight = p[1];
                       g.paddingTop = p[2];
                       g.paddingBottom = p[3];
                   };
               })
        .value("cellSize", &GridLayout::cellSize)
        .value("spacing", &GridLayout::spacing)
        .choice("startAxis", &GridLayout::startAxis, kAxes)
        .choice("constraint", &GridLayout::constraint, kConstraints)
        .value("constraintCount", &GridLayout::constraintCount)
        .finish(desc);
}

// Both references and normalized are links, and links run in call order. As a plain apply(),
// normalized would run before either node was set.
void readScroll(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<ScrollView>(c, j, defaults, w, ComponentKind::Scroll, &Node::addScroll)
        .value("horizontal", &ScrollView::horizontal)
        .value("vertical", &ScrollView::vertical)
        .nodeRef("content", &ScrollView::content)
        .nodeRef("viewport", &ScrollView::viewport)
        .late("normalized",  // needs the content and viewport set first
              [](const Json& v, const Where& at) {
                  Vec2 p = readVec2(v, at);
                  return [p](ScrollView& s, const Scope&) { s.setNormalizedPosition(p); };
              })
        .finish(desc);
}

// A part left out keeps the value that AnimationPlayer::Key starts with; readClips() settles which
// properties the clip animates.
AnimationPlayer::Key readKey(const Json& j, const Where& w) {
    checkKeys(requireObject(j, w), {"time", "pos", "rotation", "scale"}, w);
    AnimationPlayer::Key key;
    if (j.contains("time")) key.time = readFloat(j["time"], w.at("time"));
    if (j.contains("pos")) key.position = readVec2(j["pos"], w.at("pos"));
    if (j.contains("rotation")) key.rotation = readRotation(j["rotation"], w.at("rotation"));
    if (j.contains("scale")) key.scale = readScale(j["scale"], w.at("scale"));
    return key;
}

std::vector<AnimationPlayer::Clip> readClips(const Json& j, const Where& w) {
    std::vector<AnimationPlayer::Clip> clips;
    const Json& list = requireArray(j, w);
    for (size_t i = 0; i < list.size(); ++i) {
        // The empty key gives a bare [0], as the list's own name is already part of w.
        Where cw = w.at(indexed("", i));
        checkKeys(requireObject(list[i], cw), {"name", "loop", "keys"}, cw);
        AnimationPlayer::Clip clip;
        if (list[i].contains("name")) clip.name = readString(list[i]["name"], cw.at("name"));
        if (list[i].contains("loop")) clip.loop = readBool(list[i]["loop"], cw.at("loop"));
        // Cleared first, then turned on by any key that gives the property, so a clip without keys
        // animates nothing. One key with pos and another with scale make a clip that animates
        // position and scale but not rotation.
        clip.animatesPosition = clip.animatesRotation = clip.animatesScale = false;
        if (list[i].contains("keys")) {
            const Json& keys = requireArray(list[i]["keys"], cw.at("keys"));
            for (size_t k = 0; k < keys.size(); ++k) {
                clip.keys.push_back(readKey(keys[k], cw.at(indexed("keys", k))));
                clip.animatesPosition = clip.animatesPosition || keys[k].contains("pos");
                clip.animatesRotation = clip.animatesRotation || keys[k].contains("rotation");
                clip.animatesScale = clip.animatesScale || keys[k].contains("scale");
            }
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

void readAnimation(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    // Shared by both parsers so that playing can be checked against the clip names. The clips call
    // has to come first; the order of the keys in the file does not matter.
    std::vector<AnimationPlayer::Clip> clips;
    ComponentReader<AnimationPlayer>(c, j, defaults, w, ComponentKind::Animation, &Node::addAnimation)
        .apply("clips",
               [&clips](const Json& v, const Where& at) {
                   clips = readClips(v, at);
                   // The capture copies the list, since the local one ends with this function.
                   return [clips](AnimationPlayer& a) { a.clips = clips; };
               })
        .apply("playing",
               [&clips](const Json& v, const Where& at) {
                   std::string name(readString(v, at));
                   // An empty name needs no clip. With no clips given the list is empty, so any
                   // other name fails. A default for playing is checked against the component's
                   // own clips if it has them.
                   bool known = name.empty();
                   for (auto& clip : clips) known = known || clip.name == name;
                   if (!known) at.fail("unknown clip '" + name + "'");
                   return [name](AnimationPlayer& a) { a.playing = name; };
               })
        .finish(desc);
}

void readAudio(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<AudioSource>(c, j, defaults, w, ComponentKind::Audio, &Node::addAudio)
        .value("clip", &AudioSource::clip)
        .value("loop", &AudioSource::loop)
        .value("playOnCreate", &AudioSource::playOnCreate)
        .value("volume", &AudioSource::volume)
        .finish(desc);
}

void readDrag(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<DragHandle>(c, j, defaults, w, ComponentKind::Drag, &Node::addDrag)
        .value("moveNode", &DragHandle::moveNode)
        .event("onDragStart", [](DragHandle& d) -> Event& { return d.onDragStart; }, ValueKind::Gesture)
        .event("onDrag", [](DragHandle& d) -> Event& { return d.onDrag; }, ValueKind::Gesture)
        .event("onDragEnd", [](DragHandle& d) -> Event& { return d.onDragEnd; }, ValueKind::Gesture)
        .finish(desc);
}

void readSwipe(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<SwipeHandle>(c, j, defaults, w, ComponentKind::Swipe, &Node::addSwipe)
        .value("continuous", &SwipeHandle::continuous)
        .event("onSwipe", [](SwipeHandle& s) -> Event& { return s.onSwipe; }, ValueKind::Gesture)
        .event("onSwipeEnd", [](SwipeHandle& s) -> Event& { return s.onSwipeEnd; }, ValueKind::Gesture)
        .finish(desc);
}

void readTap(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<TapHandle>(c, j, defaults, w, ComponentKind::Tap, &Node::addTap)
        .event("onTap", [](TapHandle& t) -> Event& { return t.onTap; }, ValueKind::Gesture)
        .finish(desc);
}

// Its event passes ValueKind::Pinch, not the Gesture of the other handles.
void readPinch(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<PinchHandle>(c, j, defaults, w, ComponentKind::Pinch, &Node::addPinch)
        .value("scaleNode", &PinchHandle::scaleNode)
        .value("minScale", &PinchHandle::minScale)
        .value("maxScale", &PinchHandle::maxScale)
        .value("closing", &PinchHandle::reportClosing)
        .value("spreading", &PinchHandle::reportSpreading)
        .value("magnitude", &PinchHandle::reportMagnitude)
        .event("onPinch", [](PinchHandle& p) -> Event& { return p.onPinch; }, ValueKind::Pinch)
        .finish(desc);
}

void readTrigger(Compiler& c, const Json& j, const std::vector<JsonMember>& defaults, const Where& w, NodeSpec& desc) {
    ComponentReader<EventTrigger> reader(c, j, defaults, w, ComponentKind::Trigger, &Node::addTrigger);
    // Relies on Swipe being the last TriggerKind and on values that run from 0 without gaps. A
    // kind added after Swipe would get no key here.
    for (int k = 0; k <= static_cast<int>(TriggerKind::Swipe); ++k) {
        auto kind = static_cast<TriggerKind>(k);
        // kind is captured by value, because the accessor runs in later copies, after the loop has
        // ended.
        reader.event(triggerKindName(kind), [kind](EventTrigger& t) -> Event& { return t.on(kind); }, ValueKind::Gesture);
    }
    reader.finish(desc);
}

// Indexed by ComponentKind.
constexpr Reader kReaders[] = {readImage, readText, readButton, readMask, readGrid, readScroll, readAnimation,
                               readAudio, readDrag, readSwipe, readTap, readPinch, readTrigger};
// Checks the count only. The order has to be kept in step by hand, because components() picks a
// reader by the kind's number.
static_assert(std::size(kReaders) == static_cast<size_t>(ComponentKind::Trigger) + 1);

}  // namespace

// A component as written, with the keys it leaves out filled from the
// defaults for its kind (after its own, in the defaults' order).
void Compiler::components(const NodeKeys& keys, const Defaults& defaults, NodeSpec& desc, const Where& w) {
    // Goes by ComponentKind and not by file order, so components are created, and their links
    // added, in the same sequence however the node is written.
    for (size_t k = 0; k <= static_cast<size_t>(ComponentKind::Trigger); ++k) {
        auto kind = static_cast<ComponentKind>(k);
        // Defaults alone create nothing: a reader runs only for a kind the node writes. An empty
        // object is enough to get a component filled from the defaults.
        if (const Json* written = keys.component(kind)) kReaders[k](*this, *written, defaults.of[k], w.at(componentKindName(kind)), desc);
    }
}

}  // namespace engine
