/*
 * Queues both fades of a note in one call, the second one delayed, and deactivates the node when
 * the picture's fade out completes.
 */
#include "ui/note_toast.h"

#include "engine/node.h"
#include "engine/scene.h"
#include "ui/feedback.h"

ENGINE_REGISTER(NoteToast);

void NoteToast::describe(engine::TypeBuilder<NoteToast>&) {}

void NoteToast::Show(const std::string& text) {
    engine::Node& n = node();
    engine::Node* label = n.childCount() > 0 ? n.child(0) : nullptr;
    if (!n.image() || !label || !label->text()) {
        engine::logError(n.path() + ": NoteToast needs a picture and a label as its first child");
        return;
    }
    label->text()->text = text;
    // A note shown again starts over.
    engine::tween::killAll(n);
    // The old fade out must go too, or it would dim the new text early.
    engine::tween::killAll(*label);
    n.setActive(true);
    engine::tween::alpha(*n.image(), 1, kFadeSeconds);
    feedback::fadeDescendants(n, 1, kFadeSeconds, engine::kDefaultEase);
    // Starts after 1.8 s and takes 0.15 s, so the note is gone at about 1.95 s.
    engine::tween::alpha(*n.image(), 0, kFadeSeconds).delay(kShownSeconds).onComplete(this, [this] {
        node().setActive(false);
    });
    feedback::fadeDescendants(n, 0, kFadeSeconds, engine::kDefaultEase, kShownSeconds);
}
