// The 40 level slots of the main scene: every filled slot holds a level whose
// root carries the one behaviour named like the template's root, registered;
// its walkthrough has a winning line; and every named message its behaviours
// send reaches a receiver in the level.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/level_manger.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/template.h"
#include "levels/level_catalogue.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

namespace {

// Asks this node alone; the two searches below do the walking. A behaviour without type
// information is passed over, because a message is matched against the method names registered for
// its type.
bool receives(const engine::Node& n, const std::string& message) {
    for (auto& b : n.behaviours())
        if (b->typeInfo() && b->typeInfo()->method(message)) return true;
    return false;
}

// Depth first, starting with the node itself, so a behaviour that broadcasts a message which it or
// a neighbour on the same node handles counts as answered.
bool receivedBelow(const engine::Node& n, const std::string& message) {
    if (receives(n, message)) return true;
    for (int i = 0; i < n.childCount(); ++i)
        if (receivedBelow(*n.child(i), message)) return true;
    return false;
}

// The top node is still asked, and then the walk ends: from a child of the level's root it visits
// the child, then the root, then stops. A receiver further up in the main scene therefore does not
// count.
bool receivedAbove(const engine::Node* n, const engine::Node& top, const std::string& message) {
    for (; n; n = n == &top ? nullptr : n->parent())
        if (receives(*n, message)) return true;
    return false;
}

// "Type on path sends M: no receiver" for each message without one.
void unanswered(const engine::Node& n, const engine::Node& top, std::vector<std::string>& out) {
    for (auto& b : n.behaviours()) {
        const engine::TypeInfo* type = b->typeInfo();
        if (!type) continue;
        for (auto& m : type->sendsUp)
            if (!receivedAbove(&n, top, m)) out.push_back(type->name + " on " + n.path() + " sends " + m + " up: no receiver");
        for (auto& m : type->broadcasts)
            if (!receivedBelow(n, m)) out.push_back(type->name + " on " + n.path() + " broadcasts " + m + ": no receiver");
    }
    // The same top goes down with the recursion, so an upward search from whatever depth still
    // ends at the level's root.
    for (int i = 0; i < n.childCount(); ++i) unanswered(*n.child(i), top, out);
}

TEST(LevelSlots, EveryFilledSlotIsACompleteLevel) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    LevelManger* loader = h.scene().findActive<LevelManger>();
    ASSERT_NE(loader, nullptr);
    const std::vector<engine::TemplateRef>* lists[] = {&loader->Saralevels, &loader->UndergroundLevels,
                                                       &loader->UnderseaLevels};
    // Slots without a template are part of the sizes, so an unfilled level still counts towards
    // the 40.
    EXPECT_EQ(lists[0]->size() + lists[1]->size() + lists[2]->size(), 40u);
    // Lives outside both loops, so a behaviour used again in another world is caught as well as
    // one used twice in the same list.
    std::set<std::string> types;
    for (size_t w = 0; w < 3; ++w) {
        LevelType world = LevelCatalogue::kWorlds[w];
        for (size_t i = 0; i < lists[w]->size(); ++i) {
            const engine::TemplateRef& slot = (*lists[w])[i];
            // Lists count from 0 and levels from 1: index 7 is level 8.
            int number = static_cast<int>(i) + 1;
            std::string where = LevelTypeName(world) + ":" + std::to_string(number) + " (" + slot.path + ")";
            if (!slot) {
                // A slot waiting for its level has no walkthrough either.
                LevelCatalogue::Walkthrough none;
                std::string why;
                EXPECT_FALSE(LevelCatalogue::readWalkthrough(h.resources(), world, number, &none, &why)) << where;
                continue;
            }
            h.playLevel(world, number);
            engine::Node* level = LevelCatalogue::levelBeingPlayed();
            ASSERT_NE(level, nullptr) << where;
            // Fatal, unlike the checks on names below, because the next line reads
            // behaviours()[0].
            ASSERT_EQ(level->behaviours().size(), 1u) << where << ": the root carries exactly its level behaviour";
            const engine::TypeInfo* type = level->behaviours()[0]->typeInfo();
            ASSERT_NE(type, nullptr) << where;
            EXPECT_EQ(type->name, level->name()) << where << ": the root is named after its behaviour";
            // insert() reports false in second when the name is already in the set, which is how a
            // repeated type shows up.
            EXPECT_TRUE(types.insert(type->name).second) << where << ": " << type->name << " serves two slots";

            LevelCatalogue::Walkthrough walk;
            std::string why;
            EXPECT_TRUE(LevelCatalogue::readWalkthrough(h.resources(), world, number, &walk, &why)) << why;

            // Gathered first and then reported one by one without stopping, so a single run lists
            // each unanswered message and still goes on to the remaining slots.
            std::vector<std::string> lonely;
            unanswered(*level, *level, lonely);
            for (auto& line : lonely) ADD_FAILURE() << where << ": " << line;
        }
    }
    // The message after << is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(h.log().errors.empty()) << h.log().errors.front();
}

// A template that lacks what its behaviour declares fails the main scene's
// boot with one line naming all of it.
TEST(LevelSlots, ALevelTemplateMissingItsNodesStopsTheBootNamingThemAll) {
    GameHarness h;
    // Must be in place before boot(), which is where the template gets checked. GirlP exists but
    // has no drag handle, and of the two treeSons "a" has an image while "b" has none, hence
    // treeSons[1] image in the expected error. The other names in that error are fields the
    // template does not set.
    h.resources().files["levels/desert_island/level8.json"] = R"({
        "name": "Level8", "size": [1080, 1920],
        "behaviours": [{"type": "Level8", "fields": {"GirlP": "GirlP", "treeSons": ["a", "b"]}}],
        "children": [{"name": "GirlP", "image": {"sprite": ""}}, {"name": "a", "image": {}}, {"name": "b"}]
    })";
    EXPECT_FALSE(h.boot());
    EXPECT_EQ(h.error(),
              "levels/desert_island/level8.json: Level8: behaviours[0] Level8: missing GirlP drag handle, girl, leftPos, "
              "rightPos, treeSons[1] image, treePivots, tree, treeBtn, treeBtn2, treeBtn3");
}

}  // namespace
