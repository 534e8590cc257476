/*
 * Finds and starts levels, checks their walkthrough files and tells when a played line has reached
 * its outcome. readWalkthrough loads the text and hands it to parseWalkthrough, which turns each
 * line into an input script of its own. An OutcomeWatch is then polled frame by frame: a win is
 * read from the reported screen, a loss from a change of the node that levelBeingPlayed returns.
 */
#include "levels/level_catalogue.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/game_report.h"
#include "core/game_state.h"
#include "core/level_manger.h"
#include "engine/json_text.h"
#include "engine/platform.h"
#include "engine/scene.h"

namespace LevelCatalogue {

std::optional<LevelType> worldNamed(std::string_view name) {
    for (LevelType w : kWorlds)
        if (LevelTypeName(w) == name) return w;
    return std::nullopt;
}

engine::Node* levelBeingPlayed() {
    engine::Scene* scene = engine::Scene::current();
    // A search, not Instance(): looking must not create a loader.
    LevelManger* loader = scene ? scene->findActive<LevelManger>() : nullptr;
    engine::Node* holder = loader ? loader->ReadLevelNode() : nullptr;
    // A replaced level can still hang here, marked for destruction, beside its successor, so the
    // first unmarked child is taken.
    for (int i = 0; holder && i < holder->childCount(); ++i)
        if (!holder->child(i)->markedForDestroy()) return holder->child(i);
    return nullptr;
}

void startLevel(LevelType world, int level) {
    Data::SetCurType(world);
    Data::SetCurLevel(level, world);
    GameState::GameLoad();
}

const char* lineName(Line line) { return line == Line::Win ? "win" : "lose"; }

std::string walkthroughPath(LevelType world, int level) {
    return "walkthroughs/" + LevelTypeName(world) + "/" + std::to_string(level) + ".json";
}

bool readWalkthrough(engine::Resources& resources, LevelType world, int level, Walkthrough* out, std::string* error) {
    std::string path = walkthroughPath(world, level);
    auto text = resources.readText(path);
    if (!text) {
        *error = "no walkthrough for " + LevelTypeName(world) + ":" + std::to_string(level) + " (" + path + ")";
        return false;
    }
    // The parser's reason names no file, so the path is put in front of it on failure.
    if (parseWalkthrough(*text, out, error)) return true;
    *error = path + ": " + *error;
    return false;
}

bool parseWalkthrough(const std::string& text, Walkthrough* out, std::string* error) {
    nlohmann::json doc;
    if (!engine::parseJsonText(text, &doc, error)) return false;
    if (!doc.is_object()) {
        *error = "must be an object {\"timeLimit\": seconds, \"win\": [steps], \"lose\": [steps]}";
        return false;
    }
    // Filled locally and moved out at the very end, so a rejected document leaves *out untouched.
    Walkthrough w;
    for (auto& [key, value] : doc.items()) {
        if (key == "timeLimit") {
            // Anything but a number becomes -1 and fails the same range test; 0 is refused, 3600
            // accepted.
            double limit = value.is_number() ? value.get<double>() : -1;
            if (!std::isfinite(limit) || limit <= 0 || limit > kMaxTimeLimit) {
                *error = "\"timeLimit\" must be a number of seconds above 0 and at most " +
                         std::to_string(static_cast<int>(kMaxTimeLimit));
                return false;
            }
            w.timeLimit = static_cast<float>(limit);
        } else if (key != "win" && key != "lose") {
            *error = "unknown key \"" + key + "\" (timeLimit, win, lose)";
            return false;
        } else if (!value.is_array()) {
            *error = "\"" + key + "\" must be a list of steps";
            return false;
        }
    }
    if (!doc.contains("win")) {
        *error = "has no winning line \"win\"";
        return false;
    }
    // A second pass, because the library walks keys in sorted order: "lose" comes before
    // "timeLimit", whose value both scripts need.
    for (Line line : {Line::Win, Line::Lose}) {
        auto it = doc.find(lineName(line));
        if (it == doc.end()) continue;
        std::string script = nlohmann::json{{"timeLimit", w.timeLimit}, {"steps", *it}}.dump();
        (line == Line::Win ? w.win : w.lose) = std::move(script);
    }
    *out = std::move(w);
    return true;
}

bool OutcomeWatch::reached() {
    if (line_ == Line::Win) return reportGame().screen == "NextUI";
    engine::Node* level = levelBeingPlayed();
    // Frames showing none, A, none, B give true only at B: the gap has no level to compare.
    if (!sawFirst_ && level) {
        first_ = level;
        sawFirst_ = true;
    }
    return sawFirst_ && level && first_.get() != level;
}

}  // namespace LevelCatalogue
