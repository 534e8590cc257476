#pragma once
// Desert Island level 1: a girl adrift in a sail boat. Tapping the
// weathercock turns the wind round, tapping the sail opens or furls it; the
// open sail decides the level by the way the wind blows.
#include "engine/behaviour.h"
#include "engine/registry.h"

class level1 : public engine::Behaviour {
public:
    void _OnClickWeathercock();
    void _OnClickSail();

    static void describe(engine::TypeBuilder<level1>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    void SailHome();
    void BlownAway();

    // Found by name when the level is made.
    engine::Node* boat = nullptr;
    engine::Node* girl = nullptr;
    engine::Node* girlHapply = nullptr;
    engine::Node* sailOpen = nullptr;
    engine::Node* sailClose = nullptr;
    engine::Node* weathercock = nullptr;
    engine::Node* wind = nullptr;

    bool isWeathercockRight = false;  // wind, weathercock (and open sail) mirrored
    bool isSailOpen = false;          // true 0.3 s after the sail is opened
    bool isGameOver = false;          // won
    bool isFail = false;              // lost
};
