/*
 * Keeps the glow picture and `isOpen` in step: creation copies the flag to the picture, and
 * SetOpen and the tap handler write both.
 */
#include "props/frame_btn.h"

ENGINE_REGISTER(FrameBtn);

void FrameBtn::describe(engine::TypeBuilder<FrameBtn>& t) {
    t.field("isOpen", &FrameBtn::isOpen);
    t.field("Icon", &FrameBtn::Icon);
    t.find("#0", &FrameBtn::light);
    t.method("SetOpen", &FrameBtn::SetOpen);
    t.method("_OnClickBtn", &FrameBtn::_OnClickBtn);
}

void FrameBtn::onCreated() { light->setEnabled(isOpen); }

void FrameBtn::SetOpen(bool open) {
    light->setEnabled(open);
    isOpen = open;
}

// The picture, not `isOpen`, decides which way a tap goes.
void FrameBtn::_OnClickBtn() {
    if (light->enabled()) {
        light->setEnabled(false);
        isOpen = false;
    } else {
        light->setEnabled(true);
        isOpen = true;
    }
}
