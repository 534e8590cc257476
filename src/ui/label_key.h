#pragma once
// A label of a screen that shows its text from the screens' own table in the
// game's language, so templates name a key instead of an English text.
#include <string>

#include "engine/behaviour.h"
#include "engine/registry.h"

class LabelKey : public engine::Behaviour {
public:
    std::string key;  // template data

    static void describe(engine::TypeBuilder<LabelKey>& t);

protected:
    void onCreated() override;
};
