#pragma once
// The music player: loops music clip 0 from the start.
#include <string>
#include <vector>

#include "engine/registry.h"
#include "services/sound_manager_base.h"

class BGMManager : public SoundManagerBase<BGMManager> {
public:
    std::vector<std::string> bgm_clip_list;

    void PlayBgm(int index);
    static void PlayBgmClip(int index);  // on the live music player, if any

    static void describe(engine::TypeBuilder<BGMManager>& t);

protected:
    void onCreated() override;
};
