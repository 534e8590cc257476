#pragma once
// The level loader: three ordered lists of level templates, and the node
// "readLevel" under which the one level being played lives.
#include <vector>

#include "core/data.h"
#include "core/mono_singleton.h"
#include "engine/registry.h"

class LevelManger : public MonoSingleton<LevelManger> {
public:
    std::vector<engine::TemplateRef> Saralevels;
    std::vector<engine::TemplateRef> UndergroundLevels;
    std::vector<engine::TemplateRef> UnderseaLevels;

    // Replaces the level under "readLevel" with the current level of the
    // current world. False when the level number lies outside its list (the
    // error is logged, nothing is instantiated).
    bool LoadLevel();
    // Leaves the level forwards: it counts as passed and the store moves on
    // to the next level, or the next world after a world's last level.
    void LoadNextLevel();
    void SetReadLevelEnable(bool open);
    void DestoryReadLevel();
    // The node the level being played lives under (nullptr when missing).
    engine::Node* ReadLevelNode() const { return readLevel.get(); }

    static void describe(engine::TypeBuilder<LevelManger>& t);

protected:
    void onCreated() override;

private:
    void Init();
    void InstanceLevel(const engine::TemplateRef& level);
    std::vector<engine::TemplateRef>* ListOf(LevelType world);

    engine::Ref<engine::Node> readLevel;
};
