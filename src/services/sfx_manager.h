#pragma once
// The effects player: plays a clip once over whatever plays.
#include <string>
#include <vector>

#include "engine/registry.h"
#include "services/sound_manager_base.h"

class SFXManager : public SoundManagerBase<SFXManager> {
public:
    std::vector<std::string> clip_list;

    void PlayClip(int index);
    static void Play(int index);  // on the live effects player, if any

    static void describe(engine::TypeBuilder<SFXManager>& t);

protected:
    void onCreated() override;
};
