#pragma once
// Underground level 1: a girl in a cold cellar beside a block of ice. Swipe
// the door up, turn the mirror until the sunlight falls on the ice, and once
// the light shines, drag her onto the ice and she walks out.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/value.h"

class LevelB1 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;        // drag handle; child 0 happy, child 1 unhappy
    engine::Node* finalyGirl = nullptr;  // where she ends up
    engine::Node* ice = nullptr;         // child 0 the block, child 1 the melt water
    engine::Node* mirror = nullptr;
    engine::Node* mirrorPos = nullptr;   // its local rotation is the mirror's right angle
    float speed = 40;                    // degrees per second of swipe
    float angle = 30;                    // tolerance of the mirror test
    engine::Node* sunLightA = nullptr;   // beams grow along their local x
    engine::Node* sunLightB = nullptr;
    engine::Node* door = nullptr;        // event trigger reporting swipes
    engine::Node* finDoorPos = nullptr;  // its anchored y is the open door's

    void _OnSwipeDoor(const engine::Gesture& swipe);
    void _OnSwipeMirror(const engine::Gesture& swipe);
    void _OnDragEndGirl();

    static void describe(engine::TypeBuilder<LevelB1>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void Init();
    void LightUp();
    void Melt();
    static bool checkRota(const engine::Node& tag1, const engine::Node& tag2, float value, bool isSymmetry);

    engine::Vec2 oldGirlPos;
    engine::Image* girlHapplyImg = nullptr;
    engine::Image* girlUnhapplyImg = nullptr;
    engine::Node* iceBig = nullptr;
    engine::Image* water = nullptr;

    bool isFistTwist = false;  // mirror aligned and both beams grown
    bool isDoorOpen = false;   // the door's opening tween has finished
    bool isLightOK = false;    // the beams finished while the door was still closed
    bool isRotaOK = false;     // the mirror is aligned; swipes no longer turn it
};
