#pragma once
// The level-passed panel on the "NextUI" screen: the level's closing line,
// the end of the Pass state, an interstitial after the first levels, and the
// buttons for the next level and for a coin video.
#include <string>

#include "core/mono_singleton.h"
#include "engine/object.h"
#include "engine/registry.h"
#include "services/calvenor_advertesment.h"

class GamePassPanel : public MonoSingleton<GamePassPanel> {
public:
    void _NextLeveL();
    void _WacthVdio();
    void SetTxt(const std::string& text);

    static void describe(engine::TypeBuilder<GamePassPanel>& t);

protected:
    void onCreated() override;
    void onEnabled() override;

private:
    void UpCoin();
    static engine::Text* textOf(const engine::Ref<engine::Node>& label);

    CalvenorAdvertesment::FinishAction _action;
    engine::Ref<engine::Node> congratulationsTxt;
    engine::Ref<engine::Node> endTxt;
};
