// The text font the game ships is cut at build time to the characters the game
// shows: every character of both text tables must still be in it.
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shipped_fonts.h"

namespace {

const std::string kSubset = std::string(RT_BINARY_DIR "/") + kTextFontFile;

// The code points of UTF-8 text (the tables are valid UTF-8: the XML reader checks that).
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

class TextFont : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font_ = TTF_OpenFont(kSubset.c_str(), 32);
        ASSERT_NE(font_, nullptr) << kSubset << ": " << TTF_GetError();
    }
    void TearDown() override {
        if (font_) TTF_CloseFont(font_);
        TTF_Quit();
    }
    bool has(char32_t c) const { return TTF_GlyphIsProvided32(font_, c) != 0; }
    TTF_Font* font_ = nullptr;
};

TEST_F(TextFont, HoldsEveryCharacterOfBothTextTables) {
    int checked = 0;
    for (const char* table : {"TessivarA.xml", "ui_labels.xml"}) {
        pugi::xml_document doc;
        std::string path = std::string(RT_SOURCE_DIR "/assets/Xml/") + table;
        ASSERT_TRUE(doc.load_file(path.c_str())) << path;
        for (pugi::xml_node entry : doc.document_element().children()) {
            for (pugi::xml_attribute text : entry.attributes()) {
                if (std::string(text.name()).rfind("text_", 0) != 0) continue;
                for (char32_t c : codePoints(text.value())) {
                    if (c < 0x20) continue;  // line breaks draw nothing
                    EXPECT_TRUE(has(c)) << table << " " << entry.attribute("id").value() << entry.attribute("key").value()
                                        << ": U+" << std::hex << static_cast<uint32_t>(c) << " is not in the font";
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 1000) << "both tables, English and Chinese";
}

TEST_F(TextFont, IsACutOfTheFullFont) {
    EXPECT_FALSE(has(U'龘')) << "a character no table uses";
    EXPECT_LT(std::filesystem::file_size(kSubset), 1u << 20);
}

}  // namespace
