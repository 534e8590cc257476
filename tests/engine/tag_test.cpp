// Looking nodes up by tag: which nodes count and in what order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clone.h"
#include "engine/scene.h"
#include "support/test_platform.h"

namespace {

using engine::Node;

// Tags nodes in a scene and reads searches back as names, so that an expectation shows both which
// nodes were found and in what order.
class TagTest : public ::testing::Test {
protected:
    Node& tagged(Node& parent, const std::string& name, const std::string& tag) {
        Node& n = parent.createChild(name);
        n.tag = tag;
        return n;
    }
    static std::vector<std::string> names(const std::vector<Node*>& nodes) {
        std::vector<std::string> out;
        for (Node* n : nodes) out.push_back(n->name());
        return out;
    }
    std::vector<std::string> inScene(const std::string& tag, bool includeInactive = false) {
        return names(scene.root().findTagged(tag, includeInactive));
    }

    testing_support::TestPlatform tp;
    engine::Scene scene{tp.platform()};
};

TEST_F(TagTest, FindsTaggedNodesInTreeOrderLeavingOutTheInactiveAndTheDoomed) {
    Node& a = tagged(scene.root(), "a", "Line");
    tagged(a, "a1", "Line");
    tagged(a, "a2", "Other");
    Node& hidden = tagged(a, "hidden", "Line");
    // Active itself but under an inactive node, so a search leaves it out unless inactive nodes
    // are asked for.
    tagged(hidden, "underHidden", "Line");
    hidden.setActive(false);
    Node& b = tagged(scene.root(), "b", "");
    tagged(b, "b1", "Line");
    // destroy() marks the node, which stays in the tree until a frame, yet neither search below
    // lists it, not even the one that includes the inactive.
    engine::destroy(&tagged(b, "doomed", "Line"));
    tagged(b, "line", "line");  // tags match exactly

    EXPECT_EQ(inScene("Line"), (std::vector<std::string>{"a", "a1", "b1"}));
    EXPECT_EQ(inScene("Line", true), (std::vector<std::string>{"a", "a1", "hidden", "underHidden", "b1"}));
    EXPECT_EQ(inScene("Other"), (std::vector<std::string>{"a2"}));
    EXPECT_TRUE(inScene("").empty()) << "no tag is not a tag";
    EXPECT_TRUE(inScene("Nothing").empty());

    // Under a node: the node itself and its descendants.
    EXPECT_EQ(names(a.findTagged("Line")), (std::vector<std::string>{"a", "a1"}));
    EXPECT_EQ(names(b.findTagged("Line")), (std::vector<std::string>{"b1"}));
    EXPECT_TRUE(hidden.findTagged("Line").empty()) << "inactive in the hierarchy";
    EXPECT_EQ(names(hidden.findTagged("Line", true)), (std::vector<std::string>{"hidden", "underHidden"}));
}

TEST_F(TagTest, ClearingEveryLineByTagLeavesNoneAndKeepsTheRest) {
    Node& area = tagged(scene.root(), "area", "");
    for (int i = 0; i < 3; ++i) {
        Node& line = tagged(area, "Line", "Line");
        tagged(line, "Collider", "");
    }
    // A copy carries its tag, so copied lines are cleared too.
    Node* copy = engine::clone(*area.child(0), area);
    ASSERT_NE(copy, nullptr);
    tagged(area, "keep", "Box");

    // The list is complete before the loop starts and destroy() only marks, so marking does not
    // disturb the walk. The frame that follows removes the marked nodes.
    for (Node* line : scene.root().findTagged("Line")) engine::destroy(line);
    EXPECT_TRUE(inScene("Line").empty()) << "marked for destruction: no longer found";
    scene.frame(1 / 60.f);
    // Five children were added: three lines, one copy and the box. The four tagged "Line" went,
    // and their colliders with them.
    ASSERT_EQ(area.childCount(), 1);
    EXPECT_EQ(area.child(0)->name(), "keep");
}

}  // namespace
