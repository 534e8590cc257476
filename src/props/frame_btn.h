#pragma once
// One lamp of a lamp frame: its glow (the first child's picture) shows while
// it is open, a tap on its button switches it, and the frame can set it.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/registry.h"

enum class IconType { Fire = 0, Box = 1, Num = 2 };
ENGINE_ENUM_NAMES(IconType, "Fire", "Box", "Num");

class FrameBtn : public engine::Behaviour {
public:
    bool isOpen = true;
    IconType Icon = IconType::Fire;

    static void describe(engine::TypeBuilder<FrameBtn>& t);
    void SetOpen(bool open);
    void _OnClickBtn();

protected:
    void onCreated() override;

private:
    engine::Image* light = nullptr;
};
