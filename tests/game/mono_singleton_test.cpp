// Singletons: found in the scene, made on a bare node when missing, searched
// again when the cached one goes away; creation may ask for singletons.
#include <gtest/gtest.h>

#include "core/mono_singleton.h"
#include "engine/registry.h"
#include "support/test_platform.h"

namespace {

// Adds nothing to the base, so the tests that use it see the plain lookup and creation with no
// onCreated work of its own.
class Probe : public MonoSingleton<Probe> {
public:
    static void describe(engine::TypeBuilder<Probe>&) {}
};

// Outer and Inner ask for each other on creation; Outer holds a pointer to Inner, so the name has
// to be known first.
class Inner;
class Outer : public MonoSingleton<Outer> {
public:
    // Counts runs of onCreated. Being static it outlives a scene, so the test sets it back to 0
    // before use.
    static inline int made = 0;
    Inner* inner = nullptr;
    static void describe(engine::TypeBuilder<Outer>&) {}

protected:
    void onCreated() override;
};

class Inner : public MonoSingleton<Inner> {
public:
    Outer* outer = nullptr;
    static void describe(engine::TypeBuilder<Inner>&) {}

protected:
    // Runs while Outer's own onCreated is still in progress, so the lookup has to return that
    // unfinished Outer instead of making another.
    void onCreated() override { outer = Outer::Instance(); }
};

// Defined here because Inner must be a complete type. The count goes up before Inner is asked for,
// so a second Outer made by the nested call would show as 2.
void Outer::onCreated() {
    ++made;
    inner = Inner::Instance();
}

// A scene booted from an empty template, so the singletons' caches start empty.
struct SingletonScene : ::testing::Test {
    // Declared before the scene, so it is destroyed after the scene that was built on its
    // platform.
    testing_support::TestPlatform tp;
    std::unique_ptr<engine::Scene> scene;
    void SetUp() override {
        tp.resources.files["empty.json"] = R"({"name": "Empty"})";
        scene = std::make_unique<engine::Scene>(tp.platform());
        std::string error;
        ASSERT_TRUE(scene->boot("empty.json", &error)) << error;
    }
    Probe& probeOn(const char* name, bool active = true) {
        engine::Node& n = scene->createNode(name);
        // The active flag is set before the behaviour is added, so a hidden Probe is never on an
        // active node.
        n.setActive(active);
        return n.addBehaviour<Probe>();
    }
};

}  // namespace

ENGINE_REGISTER(Probe);
ENGINE_REGISTER(Outer);
ENGINE_REGISTER(Inner);

TEST_F(SingletonScene, MakesABareNodeWhenTheSceneHoldsNone) {
    Probe* p = Probe::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->node().name(), "MomeSingletObj");
    EXPECT_EQ(p->node().parent(), &scene->root());
    EXPECT_EQ(Probe::Instance(), p);
    EXPECT_EQ(scene->root().childCount(), 2);  // the booted template and the new node
}

// Hidden comes first in the tree, so if activity were ignored it would be found instead of First.
TEST_F(SingletonScene, FindsTheFirstActiveInTreeOrder) {
    probeOn("Hidden", false);
    Probe& first = probeOn("First");
    probeOn("Second");
    EXPECT_EQ(Probe::Instance(), &first);
}

TEST_F(SingletonScene, SearchesAgainWhenTheCachedOneIsDestroyed) {
    Probe& first = probeOn("First");
    Probe& second = probeOn("Second");
    ASSERT_EQ(Probe::Instance(), &first);
    engine::destroy(&first.node());
    // Marked for destruction already counts as gone.
    EXPECT_EQ(Probe::Instance(), &second);
    scene->frame(1 / 60.0f);
    EXPECT_EQ(Probe::Instance(), &second);
    // With both Probes gone the search finds nothing, and the lookup falls back to making the bare
    // node.
    engine::destroy(&second.node());
    scene->frame(1 / 60.0f);
    EXPECT_EQ(Probe::Instance()->node().name(), "MomeSingletObj");
}

TEST_F(SingletonScene, CreationMayAskForOtherSingletonsAndForItself) {
    Outer::made = 0;
    Outer* outer = Outer::Instance();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->inner, nullptr);
    EXPECT_EQ(outer->inner->outer, outer);
    EXPECT_EQ(Outer::made, 1);
    EXPECT_EQ(Inner::Instance(), outer->inner);
}

// Both scenes stay alive to the end, so differing pointers mean two objects and not one address
// used again.
TEST(MonoSingleton, EachBootStartsWithAnEmptyCache) {
    testing_support::TestPlatform tp;
    tp.resources.files["empty.json"] = R"({"name": "Empty"})";
    std::string error;
    Probe* fromFirst = nullptr;
    engine::Scene first(tp.platform());
    ASSERT_TRUE(first.boot("empty.json", &error)) << error;
    fromFirst = Probe::Instance();
    engine::Scene second(tp.platform());
    ASSERT_TRUE(second.boot("empty.json", &error)) << error;
    Probe* fromSecond = Probe::Instance();
    EXPECT_NE(fromSecond, fromFirst);
    EXPECT_EQ(&fromSecond->scene(), &second);
}
