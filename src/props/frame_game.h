#pragma once
// A frame of eleven lamps that answers patterns of lit lamps: two numbers and
// one fire flip every box lamp; two numbers and one box start a chase of
// lights for 4 s (unless it ran once already), two numbers, one box and two
// fires a flashing run for 4 s. The lamps are the frame's children, in order.
#include <vector>

#include "engine/behaviour.h"
#include "engine/registry.h"
#include "props/frame_btn.h"

class FrameGame : public engine::Behaviour {
public:
    static constexpr int kLamps = 11;
    bool isOneFireTwoNum = false;
    bool isOneBoxTwoNum = true;
    bool isTowFireTwoNumOneBox = false;
    bool isOpenPaoMaDeng = false;  // the chase runs
    // Lit lamps per icon, counted afresh every frame.
    int fireCount = 0, NumCount = 0, boxCount = 0;

    static void describe(engine::TypeBuilder<FrameGame>& t);

protected:
    void onCreated() override;
    void onFrame() override;

private:
    void count();
    void chase();
    void flash();
    FrameBtn* lamp(int index) const;
    // The next lamp's index, back to the first after the last.
    int wrapped();

    std::vector<FrameBtn*> btnFrames;
    int curr = 0;
    float timer = 0;
};
