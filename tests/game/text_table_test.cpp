// The shipped text table: every level's four texts, in both languages.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>

namespace {

// True when the UTF-8 text holds a CJK ideograph (U+4E00..U+9FFF).
bool hasChineseScript(const std::string& s) {
    // Adding to i, not subtracting from size(), keeps strings shorter than three bytes from
    // wrapping around.
    for (size_t i = 0; i + 2 < s.size(); ++i) {
        auto b0 = static_cast<unsigned char>(s[i]);
        // Only a lead byte of the form 1110xxxx opens a three-byte sequence, the length UTF-8 uses
        // for this whole range.
        if ((b0 & 0xF0) != 0xE0) continue;
        // For 风, the bytes E9 A3 8E give 0x9000 | 0x8C0 | 0x0E = 0x98CE, which is in range.
        unsigned cp = ((b0 & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                      (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        if (cp >= 0x4E00 && cp <= 0x9FFF) return true;
    }
    return false;
}

TEST(TextTable, HoldsIdsOneTo160WithEnglishAndChineseTexts) {
    pugi::xml_document doc;
    auto parsed = doc.load_file(RT_SOURCE_DIR "/assets/Xml/TessivarA.xml");
    ASSERT_TRUE(parsed) << parsed.description();
    pugi::xml_node root = doc.child("Strings");
    ASSERT_TRUE(root);
    int expected = 1;
    for (pugi::xml_node entry : root.children()) {
        ASSERT_EQ(entry.type(), pugi::node_element) << "only entries under the root";
        // as_int gives 0 for a missing or non-numeric id, which cannot match because expected
        // starts at 1.
        EXPECT_EQ(entry.attribute("id").as_int(), expected) << "ids run from 1 without gaps";
        std::string en = entry.attribute("text_en").as_string(), cn = entry.attribute("text_cn").as_string();
        EXPECT_FALSE(en.empty()) << "id " << expected;
        EXPECT_TRUE(hasChineseScript(cn)) << "id " << expected << ": " << cn;
        ++expected;
    }
    EXPECT_EQ(expected - 1, 160);
}

}  // namespace
