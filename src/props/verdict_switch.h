#pragma once
// Pictures that answer the level's verdict: once the verdict named shows, the
// images of `show` come on and those of `hide` go off. So a rescued girl can
// smile, or a caught one look frightened, in levels whose rules never touch
// her picture.
#include <vector>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/registry.h"

enum class VerdictKind { Success, Failure };
ENGINE_ENUM_NAMES(VerdictKind, "Success", "Failure");

class VerdictSwitch : public engine::Behaviour {
public:
    VerdictKind verdict = VerdictKind::Success;
    std::vector<engine::Node*> show;  // each with an image, off in the template
    std::vector<engine::Node*> hide;  // each with an image

    static void describe(engine::TypeBuilder<VerdictSwitch>& t);

protected:
    void onFrame() override;
};
