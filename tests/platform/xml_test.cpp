/*
 * Checks the XML documents and nodes that the pugixml-backed factory hands out through the
 * engine's interfaces. Most tests parse the same small table, select nodes by expression and read
 * their children and attributes. The others cover failure: selections that match nothing,
 * malformed text and an absent file.
 */
#include <gtest/gtest.h>

#include "platform/xml/pugi_xml.h"
#include "temp_dir.h"

namespace {

const char* const kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Strings>
  <String id="1" text_en="The boat" text_cn="小船"/>
  <!-- a note between entries -->
  <String id="2" text_en="" />
  loose text
</Strings>)";

class XmlTest : public ::testing::Test {
protected:
    // A function that returns a value cannot use ASSERT, so a failed parse is recorded and the
    // document is returned all the same.
    std::unique_ptr<engine::XmlDocument> parsed(const std::string& text) {
        auto doc = factory.newDocument();
        std::string error;
        EXPECT_TRUE(doc->parse(text, &error)) << error;
        return doc;
    }
    platform::PugiXmlFactory factory;
};

TEST_F(XmlTest, APlainNameSelectsTheRootElementAndItsChildrenIncludeComments) {
    auto doc = parsed(kTable);
    auto root = doc->select("Strings");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isElement());
    EXPECT_EQ(root->name(), "Strings");

    auto children = root->children();
    // The line breaks and indentation between the tags do not count as children; the loose text
    // does.
    ASSERT_EQ(children.size(), 4u);  // element, comment, element, text
    EXPECT_TRUE(children[0]->isElement());
    EXPECT_EQ(children[0]->name(), "String");
    EXPECT_EQ(children[0]->attribute("id"), "1");
    EXPECT_EQ(children[0]->attribute("text_cn"), "小船");
    EXPECT_FALSE(children[1]->isElement());
    EXPECT_FALSE(children[1]->attribute("id"));
    EXPECT_EQ(children[2]->attribute("text_en"), "");  // present but empty
    EXPECT_FALSE(children[2]->attribute("text_cn"));   // absent
    EXPECT_FALSE(children[3]->isElement());
}

TEST_F(XmlTest, NodesOutliveTheirDocument) {
    std::vector<std::unique_ptr<engine::XmlNode>> children;
    {
        auto doc = parsed(kTable);
        // Both the document and the selected root are gone when the block ends, so a child must
        // itself keep alive whatever its attributes are read from.
        children = doc->select("Strings")->children();
    }
    EXPECT_EQ(children[0]->attribute("text_en"), "The boat");
}

TEST_F(XmlTest, SelectionsThatFindNothingGiveNull) {
    auto doc = parsed(kTable);
    EXPECT_FALSE(doc->select("Missing"));
    EXPECT_FALSE(doc->select("String"));        // not a child of the document
    EXPECT_FALSE(doc->select("Strings/@id"));   // an attribute, not a node
    EXPECT_FALSE(doc->select("Strings[[bad"));  // malformed expression
    EXPECT_TRUE(doc->select("/Strings/String[@id='2']"));
}

TEST_F(XmlTest, MalformedTextFailsWithAReasonAndLeavesNothing) {
    auto doc = factory.newDocument();
    std::string error;
    EXPECT_FALSE(doc->parse("<Strings><String id='1'></Strings>", &error));
    // The reason has to say where parsing stopped, not just that it failed.
    EXPECT_NE(error.find("offset"), std::string::npos) << error;
    EXPECT_FALSE(doc->select("Strings"));
}

TEST_F(XmlTest, ParsesFilesAndReportsMissingOnes) {
    platform_tests::TempDir dir;
    auto doc = factory.newDocument();
    std::string error;
    ASSERT_TRUE(doc->parseFile(dir.write("table.xml", kTable), &error)) << error;
    EXPECT_EQ(doc->select("Strings")->children().size(), 4u);
    EXPECT_FALSE(factory.newDocument()->parseFile(dir.file("absent.xml"), &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
