#pragma once
// A picture that appears once the verdict shows, so an outcome the level's
// own code leaves unchanged (a loss, mostly) can still be seen in the scene:
// a girl in tears, a splash. It may hide other pictures as it appears.
#include <vector>

#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/registry.h"

class VerdictPicture : public engine::Behaviour {
public:
    bool onFailure = true;             // the failure verdict shows it, else the success verdict
    std::vector<engine::Image*> hide;  // pictures it replaces

    static void describe(engine::TypeBuilder<VerdictPicture>& t);

protected:
    void onFrame() override;

private:
    engine::Image* picture = nullptr;  // its node's own image, hidden in the template
    bool shown = false;
};
