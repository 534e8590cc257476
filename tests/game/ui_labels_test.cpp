// The screens' own labels: one table in both languages, read in the
// language the game shows.
#include <gtest/gtest.h>

#include <string>

#include "core/data.h"
#include "engine/node.h"
#include "platform/xml/pugi_xml.h"
#include "services/ui_labels.h"
#include "support/game_harness.h"

using testing_support::GameHarness;

// Each device language gets its own booted game, so no label state carries from one case to the
// next. The French case expects the Chinese strings, which pins that language to the Chinese text
// instead of the English. The first lookup also passes 7, which has to land inside the pattern of
// either language.
TEST(UiLabels, AreReadInTheLanguageOfTheTextsAndFillInANumber) {
    struct Case {
        std::string device;
        std::string level;
        std::string world;
    };
    for (const Case& c : {Case{"English", "LEVEL 7", "Desert Island"}, Case{"Chinese", "第 7 关", "荒岛"},
                          Case{"French", "第 7 关", "荒岛"}}) {
        GameHarness h;
        // The device language is set before boot, so the texts are already chosen when the first
        // label is read.
        h.system().languageName = c.device;
        ASSERT_TRUE(h.boot()) << h.error();
        EXPECT_EQ(UiLabels::Text("hud.level", 7), c.level) << c.device;
        EXPECT_EQ(UiLabels::Text("world.Sara"), c.world) << c.device;
        EXPECT_TRUE(h.log().errors.empty()) << c.device;
    }
}

TEST(UiLabels, AForcedLanguageHoldsBeforeItsManagerIsCreated) {
    GameHarness h;
    h.system().languageName = "English";
    // "Early" stands before the node that carries the LanguageManager, so its label is filled
    // while no manager exists yet. The device is English, so the Chinese text can only come from
    // the myLanguage field further down the scene.
    h.resources().files["scenes/main.json"] = R"({"name": "Main", "children": [
        {"name": "Early", "text": {"text": ""}, "behaviours": [{"type": "LabelKey", "fields": {"key": "tips.watch"}}]},
        {"name": "LanguageManager",
         "behaviours": [{"type": "LanguageManager", "fields": {"myLanguage": "Chinese"}}]}]})";
    ASSERT_TRUE(h.boot()) << h.error();
    EXPECT_EQ(h.node("Main/Early")->text()->text, "观看");
}

TEST(UiLabels, AMissingKeyIsLoggedAndShowsItself) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    EXPECT_EQ(UiLabels::Text("no.such.label"), "no.such.label");
    EXPECT_TRUE(h.log().has("ERROR UiLabels: no label 'no.such.label'"));
}

TEST(UiLabels, EveryLabelHasBothTextsAndTheWorldTitlesMatchTheProgressStoresInEnglish) {
    GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    auto text = h.resources().readText("Xml/ui_labels.xml");
    ASSERT_TRUE(text);
    platform::PugiXmlFactory xml;
    auto doc = xml.newDocument();
    std::string error;
    ASSERT_TRUE(doc->parse(*text, &error)) << error;
    auto root = doc->select("Labels");
    ASSERT_TRUE(root);
    int labels = 0;
    for (const auto& node : root->children()) {
        // An XML node's children can include things other than elements, and those carry no label
        // attributes.
        if (!node->isElement()) continue;
        ++labels;
        // A missing attribute reads as an empty string, so the checks below treat it like an empty
        // text, and the key in the message tells which label it was.
        std::string key = node->attribute("key").value_or("");
        EXPECT_FALSE(node->attribute("text_en").value_or("").empty()) << key;
        EXPECT_FALSE(node->attribute("text_cn").value_or("").empty()) << key;
    }
    // Without this, a table with no entries would pass, because the loop above would check
    // nothing.
    EXPECT_GT(labels, 0);
    for (LevelType world : {LevelType::Sara, LevelType::Underground, LevelType::UnderSea, LevelType::None})
        EXPECT_EQ(UiLabels::Text("world." + LevelTypeName(world)), Data::GetTypeTitle(world));
}
