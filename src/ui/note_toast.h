#pragma once
// A short note over a screen ("Buy tip 1 first"): it fades in, stays a
// moment and fades out. Its node holds a pill picture and a child label.
#include <string>

#include "engine/behaviour.h"
#include "engine/registry.h"
#include "engine/tween.h"

class NoteToast : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.15f;
    static constexpr float kShownSeconds = 1.8f;

    // Works on a hidden note too: showing it is the point.
    void Show(const std::string& text);

    static void describe(engine::TypeBuilder<NoteToast>& t);
};
