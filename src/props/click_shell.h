#pragma once
// A shell that opens on a tap to show what it holds (the open shell's first
// child) and a pearl, if the template names one, and closes on the next; a
// pearl once shown stays shown.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"

class ClickShell : public engine::Behaviour {
public:
    engine::Node* pearl = nullptr;  // optional

    static void describe(engine::TypeBuilder<ClickShell>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void Toggle();

    engine::Button* button = nullptr;
    engine::Image* img1 = nullptr;  // child 1: the closed shell
    engine::Node* tag = nullptr;    // child 2: the open shell
};
