// Localised strings: the language rules, the table's loading rules and the
// three ways of finding an XML document.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/template.h"
#include "platform/xml/pugi_xml.h"
#include "services/language_manager.h"
#include "services/string_class.h"
#include "services/xml_extend.h"
#include "support/game_harness.h"
#include "support/test_platform.h"

namespace {

constexpr const char* kTable = "Xml/TessivarA.xml";

const char* kTwoTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<Strings>
  <String id="1" text_en="Wind" text_cn="风" />
  <String id="2" text_en="Rain" text_cn="雨" />
</Strings>)";

// A scene holding only a LanguageManager, with its own table and device.
struct StringsScene : ::testing::Test {
    testing_support::TestPlatform tp;
    testing_support::TestSystem system;
    platform::PugiXmlFactory xml;
    // Declared last so that it is destroyed first: the platform it is built from holds pointers to
    // the system and xml members above.
    std::unique_ptr<engine::Scene> scene;

    engine::Platform platform() {
        engine::Platform p = tp.platform();
        p.system = &system;
        p.xml = &xml;
        return p;
    }
    // The language is pasted into the JSON as it stands, so it must not contain quotes or
    // backslashes.
    std::string managerTemplate(const char* myLanguage) {
        return std::string(R"({"name": "Lang", "behaviours": [{"type": "LanguageManager", "fields": {"myLanguage": ")") +
               myLanguage + R"("}}]})";
    }
    // Boots a scene whose LanguageManager loads `table` (none when null).
    LanguageManager* boot(const char* table, const char* myLanguage = "Default", const char* device = "English") {
        if (table) tp.resources.files[kTable] = table;
        tp.resources.files["lang.json"] = managerTemplate(myLanguage);
        system.languageName = device;
        // Assigning alone would build the new scene while the old one still lived, because
        // make_unique runs before the old pointer is released.
        scene.reset();  // one scene at a time
        scene = std::make_unique<engine::Scene>(platform());
        std::string error;
        // ASSERT cannot be used in a function that returns a value, so a failed boot is recorded
        // here and the function carries on to its return.
        EXPECT_TRUE(scene->boot("lang.json", &error)) << error;
        engine::Node* n = scene->root().findPath("Lang");
        return n ? n->behaviour<LanguageManager>() : nullptr;
    }
    // A second manager made later in the same scene loads the table again.
    void loadAgain() {
        std::string error;
        const engine::Template* t = scene->templates().load("lang.json", &error);
        ASSERT_NE(t, nullptr) << error;
        // Instantiating is enough to make the manager load: callers look at the dictionary and the
        // error log right afterwards, with no frame stepped.
        engine::instantiate(*t, scene->root(), "Again");
    }
};

}  // namespace

TEST_F(StringsScene, LanguageRules) {
    struct Case {
        const char* myLanguage;
        const char* device;
        const char* language;
        const char* text;
    };
    // A fixed myLanguage beats the device, and Default takes the device's language. Only English
    // selects text_en; German and Unknown keep their own name in `language` but read text_cn.
    const Case cases[] = {
        {"English", "Chinese", "English", "Wind"}, {"Chinese", "English", "Chinese", "风"},
        {"Default", "English", "English", "Wind"}, {"Default", "Chinese", "Chinese", "风"},
        {"Default", "German", "German", "风"},     {"Default", "Unknown", "Unknown", "风"},
    };
    for (const Case& c : cases) {
        // The log outlives each scene. Without clearing it, the line that one English case wrote
        // would satisfy the next English case.
        tp.log.lines.clear();
        LanguageManager* lm = boot(kTwoTexts, c.myLanguage, c.device);
        ASSERT_NE(lm, nullptr);
        EXPECT_EQ(lm->language, c.language) << c.myLanguage << " on " << c.device;
        // operator[] adds an empty text for a missing id, so an entry that was not loaded shows up
        // as a mismatch, not as a crash.
        EXPECT_EQ(StringClass::stringDict[1], c.text) << c.myLanguage << " on " << c.device;
        EXPECT_TRUE(tp.log.has(std::string("************** current language : ") + c.language + " ***************"));
    }
}

TEST_F(StringsScene, TheFirstEntryOfAnIdWinsAndAMissingTextIsEmpty) {
    boot(R"(<Strings>
      <String id="1" text_en="first" text_cn="一" />
      <String id="1" text_en="second" text_cn="二" />
      <Other id="2" text_cn="只有中文" />
    </Strings>)");
    // The later entry with id 1 is ignored. The Other element still counts, as element names below
    // the root are not checked, and its missing text_en gives an empty string without an error.
    EXPECT_EQ(StringClass::stringDict, (std::map<int32_t, std::string>{{1, "first"}, {2, ""}}));
    EXPECT_TRUE(tp.log.errors.empty());
}

TEST_F(StringsScene, ABadEntryStopsTheLoopKeepingTheEntriesBeforeIt) {
    // The bad entries are a word, a fraction, a missing id and a comment node. The last one shows
    // that any child node of the root is taken for an entry, not just elements.
    for (const char* bad : {R"(<String id="two" text_en="x" />)", R"(<String id="2.5" text_en="x" />)",
                            R"(<String text_en="no id" />)", "<!-- a comment -->"}) {
        tp.log.errors.clear();
        boot((std::string(R"(<Strings><String id="1" text_en="kept" />)") + bad +
              R"(<String id="3" text_en="never read" /></Strings>)")
                 .c_str());
        // Entry 3 is well formed but comes after the bad one, so it is not read. The entry before
        // it stays, and a single error is logged.
        EXPECT_EQ(StringClass::stringDict, (std::map<int32_t, std::string>{{1, "kept"}})) << bad;
        EXPECT_EQ(tp.log.errors.size(), 1u) << bad;
    }
}

TEST_F(StringsScene, IdsMayCarrySignsAndBlanks) {
    boot(R"(<Strings><String id=" 7 " text_en="seven" /><String id="+8" text_en="eight" /></Strings>)");
    EXPECT_EQ(StringClass::stringDict, (std::map<int32_t, std::string>{{7, "seven"}, {8, "eight"}}));
}

TEST_F(StringsScene, ATableThatCannotBeLoadedLeavesTheOldOneInPlace) {
    boot(kTwoTexts);
    ASSERT_EQ(StringClass::stringDict.size(), 2u);
    // Three ways to fail: no file, XML that breaks off, and sound XML under the wrong root. In the
    // last one id 9 must not reach the dictionary, so its size stays 2.
    const char* broken[] = {nullptr, "<Strings><String id=\"1\"", "<Texts><String id=\"9\" text_en=\"x\" /></Texts>"};
    for (const char* table : broken) {
        tp.log.errors.clear();
        if (table) tp.resources.files[kTable] = table;
        else tp.resources.files.erase(kTable);
        loadAgain();
        EXPECT_EQ(StringClass::stringDict.size(), 2u) << (table ? table : "missing");
        EXPECT_EQ(StringClass::stringDict[1], "Wind");
        EXPECT_EQ(tp.log.errors.size(), 1u) << (table ? table : "missing");
    }
}

TEST_F(StringsScene, XmlIsFoundInTheTextTheDataFolderOrTheResources) {
    boot(kTwoTexts);
    system.folder = ::testing::TempDir();
    // A Local path is completed with the data folder in front and .xml behind, so
    // "spine_strings_local" finds this file. A Resources path gets Xml/ and .xml, so "Other" finds
    // Xml/Other.xml.
    std::string local = system.folder + "/spine_strings_local.xml";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // lookup reads it.
    std::ofstream(local) << "<Strings><a/><b/><c/></Strings>";
    tp.resources.files["Xml/Other.xml"] = "<Strings><a/></Strings>";

    struct Case {
        std::string path;
        XmlPathType type;
        size_t children;
    };
    // Each source has a different number of children, so a lookup in the wrong place shows up in
    // the count.
    const Case cases[] = {
        {"<Strings><a/><b/></Strings>", XmlPathType::Content, 2},
        {"spine_strings_local", XmlPathType::Local, 3},
        {"Other", XmlPathType::Resources, 1},
    };
    for (const Case& c : cases) {
        auto doc = xml.newDocument();
        auto nodes = XmlExtend::GetXmlNodeList(*doc, c.path, "Strings", c.type);
        ASSERT_TRUE(nodes.has_value()) << c.path;
        EXPECT_EQ(nodes->size(), c.children) << c.path;
    }
    auto doc = xml.newDocument();
    EXPECT_FALSE(XmlExtend::GetXmlNodeList(*doc, "Missing", "Strings", XmlPathType::Resources));
    EXPECT_FALSE(XmlExtend::GetXmlNodeList(*doc, "<Strings/>", "Texts", XmlPathType::Content));
    // A type that matches none of the three above yields no value, just like a missing document or
    // a wrong root name.
    EXPECT_FALSE(XmlExtend::GetXmlNodeList(*doc, "x", "Strings", static_cast<XmlPathType>(5)));
    std::remove(local.c_str());
}

TEST(Strings, TheShippedTableLoadsAllTexts) {
    testing_support::GameHarness h;
    ASSERT_TRUE(h.boot()) << h.error();
    // Keys in the map are unique and sorted whole numbers, so 160 of them running from 1 to 160
    // leave no room for a gap.
    EXPECT_EQ(StringClass::stringDict.size(), 160u);
    EXPECT_EQ(StringClass::stringDict.begin()->first, 1);
    EXPECT_EQ(StringClass::stringDict.rbegin()->first, 160);
    EXPECT_TRUE(h.log().errors.empty());
}
