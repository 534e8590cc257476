#pragma once
// A button on a screen that flips one of the services' switches and shows
// the switch's state with an "on" or an "off" picture.
#include <string>

#include "engine/behaviour.h"
#include "engine/components.h"

class ToggleButton : public engine::Behaviour {
public:
    engine::Button* btn = nullptr;    // on this node
    engine::Image* btnImg = nullptr;  // its picture
    bool firstload = false;

    void UpdateInfo(bool on);

protected:
    void onCreated() override;
    void onStarted() override;

    virtual void OnClick() = 0;
    virtual void BindToService() = 0;  // the service's BindEvent with UpdateInfo
    virtual const std::string& OnSprite() const = 0;
    virtual const std::string& OffSprite() const = 0;
};
