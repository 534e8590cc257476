#pragma once
// The levels as the hosts and the tests reach them: which level is being
// played, starting one as the level-select grid does, and each level's
// walkthrough with the outcome its lines must reach.
//
// A walkthrough, assets/walkthroughs/<World>/<N>.json:
//   {"timeLimit": seconds, "win": [steps], "lose": [steps]}
// Steps are input-script steps (README). "timeLimit" (default 60, at most
// 3600) bounds each line from the level's start to its outcome: the
// level-passed screen for "win", a fresh copy of the level for "lose". A
// level that cannot be lost has no "lose".
#include <optional>
#include <string>
#include <string_view>

#include "core/data.h"
#include "engine/object.h"

namespace engine {
class Node;
class Resources;
}  // namespace engine

namespace LevelCatalogue {

inline constexpr LevelType kWorlds[] = {LevelType::Sara, LevelType::Underground, LevelType::UnderSea};
inline constexpr float kDefaultTimeLimit = 60;
inline constexpr float kMaxTimeLimit = 3600;

// A world by its store name ("Sara", "Underground", "UnderSea").
std::optional<LevelType> worldNamed(std::string_view name);

// The level instance under the loader's level node that is not being
// destroyed; nullptr when none (or no loader) is there.
engine::Node* levelBeingPlayed();

// As a level button of the grid: the world and its level become current and
// the state Load; the main loop loads it in the next frame.
void startLevel(LevelType world, int level);

enum class Line { Win, Lose };
const char* lineName(Line line);  // "win", "lose"

struct Walkthrough {
    float timeLimit = kDefaultTimeLimit;
    std::optional<std::string> win, lose;  // each an input script: {"timeLimit": ..., "steps": [...]}
    const std::optional<std::string>& script(Line line) const { return line == Line::Win ? win : lose; }
};

std::string walkthroughPath(LevelType world, int level);
// Reads and checks a walkthrough; false with a one-line reason naming the file.
bool readWalkthrough(engine::Resources& resources, LevelType world, int level, Walkthrough* out, std::string* error);
bool parseWalkthrough(const std::string& text, Walkthrough* out, std::string* error);

// Watches for a line's outcome after each frame, from the level's start.
class OutcomeWatch {
public:
    explicit OutcomeWatch(Line line) : line_(line) {}
    // Win: the level-passed screen is shown. Lose: the level first seen has
    // been replaced by a fresh copy (only the fail sequence reloads a level
    // while a line plays).
    bool reached();

private:
    Line line_;
    engine::Ref<engine::Node> first_;
    bool sawFirst_ = false;
};

}  // namespace LevelCatalogue
