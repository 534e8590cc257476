#pragma once
// The dialog the HUD opens over the level: one of the level's two tips, or
// an offer of a rewarded video for 20 coins. The HUD picks the form in
// boxType before it shows the dialog; the form is set up on each showing.
#include <cstdint>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "services/calvenor_advertesment.h"

enum class BoxType : int32_t { tip1 = 0, tip2 = 1, watchvideo = 2 };
ENGINE_ENUM_NAMES(BoxType, "tip1", "tip2", "watchvideo");

class TipsBox : public engine::Behaviour {
public:
    BoxType boxType = BoxType::tip1;

    void _OnWatchBtn();
    void _OnCloseBtn();

    static void describe(engine::TypeBuilder<TipsBox>& t);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

private:
    void OpenVideoBox();
    void OpenTipsBox(BoxType kind);
    void UpCoin();
    void showMask(bool on);
    // The video form or the tip form: the other one's panels are hidden.
    void showForm(bool video);

    engine::Ref<engine::Node> mask;
    engine::Ref<engine::Node> videoBox;
    engine::Ref<engine::Node> watchBtn;
    engine::Ref<engine::Node> tipsBox;
    engine::Ref<engine::Node> title;
    engine::Ref<engine::Node> tipBody;
    CalvenorAdvertesment::FinishAction _action;
};
