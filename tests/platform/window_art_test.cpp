// The sprite catalogue and the font: what loads, and the one line that a
// broken catalogue or a missing font package gives.
#include <gtest/gtest.h>

#include "platform/host/folder_resources.h"
#include "platform/sdl/art.h"
#include "support/asset_text.h"
#include "support/test_platform.h"

namespace {

using namespace platform::sdl;

TEST(SpriteCatalogue, ReadsEveryKindFromItsIncludedFiles) {
    testing_support::MemoryResources res;
    // The root file holds just the list of files to include; the sprites come from a.json and
    // b.json.
    res.files["sprites.json"] = R"({"include": ["a.json", "b.json"]})";
    res.files["a.json"] = R"({"girl": {"emoji": "👧"}, "sky": {"shape": "gradient", "top": "#87CEEB", "bottom": "#E0F6FF80", "radius": 12}})";
    // An emoji sprite needs its SVG at load time. The file is named after the code point, here
    // U+1F467.
    res.files["art/noto/1f467.svg"] = testing_support::assetText("art/noto/1f467.svg");
    res.files["b.json"] = R"({"mast": {"shape": "line", "color": "#805020", "width": 12, "from": [0.5, 0], "to": [0.5, 1]},
                             "sail": {"shape": "polygon", "color": "#FFFFFF", "points": [[0, 0], [1, 0], [0.5, 1]]}})";
    SpriteCatalogue cat;
    std::string error;
    // Stops the test on failure, since the lines below dereference what find returns.
    ASSERT_TRUE(cat.load(res, &error)) << error;
    EXPECT_EQ(cat.size(), 4u);
    ASSERT_TRUE(cat.find("girl"));
    EXPECT_EQ(cat.find("girl")->kind, SpriteDef::Kind::Emoji);
    EXPECT_EQ(cat.find("girl")->glyph, "👧");
    EXPECT_EQ(cat.find("girl")->svg, "art/noto/1f467.svg");
    const SpriteDef* sky = cat.find("sky");
    EXPECT_EQ(sky->kind, SpriteDef::Kind::Gradient);
    EXPECT_FLOAT_EQ(sky->radius, 12);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(sky->bottom.a, 0x80 / 255.0f, 1e-6);
    EXPECT_EQ(cat.find("mast")->to, (engine::Vec2{0.5f, 1}));
    EXPECT_EQ(cat.find("sail")->points.size(), 3u);
    EXPECT_EQ(cat.find("nothing"), nullptr);
}

TEST(SpriteCatalogue, ShapesDrawnTheSameShareTheirPictures) {
    testing_support::MemoryResources res;
    res.files["sprites.json"] = R"({"include": ["a.json", "b.json"]})";
    // dusk differs from sky by one step in the blue of its bottom colour, FE against FF, which is
    // enough to need its own picture.
    res.files["a.json"] = R"({"sky": {"shape": "gradient", "top": "#87CEEB", "bottom": "#E0F6FF"},
                             "dusk": {"shape": "gradient", "top": "#87CEEB", "bottom": "#E0F6FE"},
                             "board": {"shape": "roundrect", "color": "#FFF7E8", "radius": 48}})";
    res.files["b.json"] = R"({"island_sky": {"shape": "gradient", "top": "#87CEEB", "bottom": "#E0F6FF"},
                             "panel": {"shape": "roundrect", "color": "#FFF7E8", "radius": 48},
                             "tile": {"shape": "roundrect", "color": "#FFF7E8", "radius": 40}})";
    SpriteCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.load(res, &error)) << error;
    // Sprites that draw alike answer with one common name, so one picture can serve them all. In
    // both groups it is the first in alphabetical order: island_sky wins over sky although it
    // comes from the later file, and board wins over panel.
    EXPECT_EQ(cat.pictureName("sky"), "island_sky");
    EXPECT_EQ(cat.pictureName("island_sky"), "island_sky");
    EXPECT_EQ(cat.pictureName("panel"), "board");
    EXPECT_EQ(cat.pictureName("dusk"), "dusk") << "one colour differs";
    EXPECT_EQ(cat.pictureName("tile"), "tile") << "so do its corners";
    // A name that is not in the catalogue comes back unchanged instead of failing.
    EXPECT_EQ(cat.pictureName("nothing"), "nothing");
}

// One broken a.json and the exact line that loading it must give.
struct BadCatalogue {
    // Empty means the file is left out altogether, which is the "not found" case.
    std::string file;  // the contents of a.json
    std::string error;
};

class BadCatalogueTest : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogueTest, FailsWithOneLineNamingFileAndSprite) {
    testing_support::MemoryResources res;
    res.files["sprites.json"] = R"({"include": ["a.json"]})";
    if (!GetParam().file.empty()) res.files["a.json"] = GetParam().file;
    // These two exist but cannot be used, so the cases naming them fail on their contents and not
    // on a missing file. The second has a width but neither a height nor a viewBox, so its size is
    // unknown.
    res.files["art/x.svg"] = "not a picture";
    res.files["art/sizeless.svg"] = "<svg xmlns='http://www.w3.org/2000/svg' width='10'><rect/></svg>";
    SpriteCatalogue cat;
    std::string error;
    EXPECT_FALSE(cat.load(res, &error));
    // The whole line is compared, so a change in the wording of a loader message has to be made in
    // the cases below as well.
    EXPECT_EQ(error, GetParam().error);
}

// Allowed keys depend on the kind of sprite: radius is fine on a roundrect or a gradient but
// unknown on an ellipse, and color is unknown next to svg. That last case also names a broken SVG,
// yet the key is what gets reported. The fox in the final case is U+1F98A, hence 1f98a.svg in its
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCatalogueTest,
    ::testing::Values(BadCatalogue{"", "a.json: not found"},
                      BadCatalogue{"[1]", "a.json: not a JSON object"},
                      BadCatalogue{R"({"x": {"shape": "blob"}})", "a.json: x: unknown shape \"blob\""},
                      BadCatalogue{R"({"x": {"shape": "ellipse", "color": "red"}})",
                                   "a.json: x: color must be \"#RRGGBB\" or \"#RRGGBBAA\""},
                      BadCatalogue{R"({"x": {"shape": "ellipse"}})", "a.json: x: needs \"color\""},
                      BadCatalogue{R"({"x": {"shape": "ellipse", "color": "#FFFFFF", "radius": 3}})",
                                   "a.json: x: unknown key \"radius\""},
                      BadCatalogue{R"({"x": {"shape": "polygon", "color": "#FFFFFF", "points": [[0, 0], [1, 1]]}})",
                                   "a.json: x: points must list at least three [x, y]"},
                      BadCatalogue{R"({"x": {"shape": "line", "color": "#FFFFFF", "width": -2}})",
                                   "a.json: x: width must be a number >= 0"},
                      BadCatalogue{R"({"x": {"emoji": ""}})", "a.json: x: emoji must be a glyph"},
                      BadCatalogue{R"({"x": {"size": 3}})", "a.json: x: needs \"emoji\", \"svg\" or \"shape\""},
                      BadCatalogue{R"({"x": {"svg": "art/x.png"}})", "a.json: x: svg must name an .svg asset"},
                      BadCatalogue{R"({"x": {"svg": "art/none.svg"}})", "a.json: x: art/none.svg: not found"},
                      BadCatalogue{R"({"x": {"svg": "art/x.svg"}})", "a.json: x: art/x.svg: not an SVG document"},
                      BadCatalogue{R"({"x": {"svg": "art/sizeless.svg"}})",
                                   "a.json: x: art/sizeless.svg: the <svg> element needs a viewBox, or a width and a height"},
                      BadCatalogue{R"({"x": {"svg": "art/x.svg", "color": "#FFFFFF"}})", "a.json: x: unknown key \"color\""},
                      BadCatalogue{R"({"x": {"emoji": "🦊"}})",
                                   "a.json: x: art/noto/1f98a.svg: not found (scripts/extract-emoji writes the SVG of every emoji it can)"}));

TEST(SpriteCatalogue, EmojiAreDrawnFromTheirNotoSvg) {
    testing_support::MemoryResources res;
    res.files["sprites.json"] = R"({"include": ["a.json"]})";
    res.files["a.json"] = R"({"palm": {"emoji": "🌴"}, "sun": {"emoji": "☀️"}, "girl": {"svg": "art/heroine/girl.svg"}})";
    // The palm states its size by viewBox and the sun below by width and height; either is enough
    // to load.
    res.files["art/noto/1f334.svg"] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 128 128'/>";
    res.files["art/noto/2600.svg"] = "<svg xmlns='http://www.w3.org/2000/svg' width='128' height='128' id='sun'/>";
    res.files["art/heroine/girl.svg"] = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 240 240' id='girl'/>";
    SpriteCatalogue cat;
    std::string error;
    ASSERT_TRUE(cat.load(res, &error)) << error;
    EXPECT_EQ(cat.find("palm")->svg, "art/noto/1f334.svg");
    EXPECT_EQ(cat.find("sun")->svg, "art/noto/2600.svg") << "the presentation selector U+FE0F is not in the name";
    EXPECT_EQ(cat.find("girl")->kind, SpriteDef::Kind::Svg);
    ASSERT_TRUE(cat.document("art/heroine/girl.svg"));
    // The document is kept exactly as it was read, byte for byte.
    EXPECT_EQ(*cat.document("art/heroine/girl.svg"), res.files["art/heroine/girl.svg"]);
    EXPECT_EQ(*cat.document("art/noto/2600.svg"), res.files["art/noto/2600.svg"]);
    EXPECT_EQ(cat.document("a.json"), nullptr) << "only the SVGs that sprites name";
}

TEST(SpriteCatalogue, NotoFileNamesAreTheCodePointsWithoutThePresentationSelector) {
    EXPECT_EQ(notoSvgPath("🌴"), "art/noto/1f334.svg");
    EXPECT_EQ(notoSvgPath("⏭️"), "art/noto/23ed.svg");
    // A sequence is joined with hyphens, and the zero width joiner U+200D stays in the name;
    // U+FE0F is what gets dropped, as in the line above.
    EXPECT_EQ(notoSvgPath("👩‍👧"), "art/noto/1f469-200d-1f467.svg");
    // These are the first two bytes of a four-byte UTF-8 character.
    EXPECT_EQ(notoSvgPath("\xF0\x9F"), "") << "a cut-off sequence names no file";
    EXPECT_EQ(notoSvgPath(""), "");
}

TEST(SpriteCatalogue, NamesAreUniqueAcrossFiles) {
    testing_support::MemoryResources res;
    res.files["sprites.json"] = R"({"include": ["a.json", "b.json"]})";
    res.files["a.json"] = R"({"sun": {"shape": "roundrect", "color": "#FFD000"}})";
    // A different shape does not excuse the repeated name: sprites from all included files share
    // one set of names, and the error blames the later file while pointing at the earlier one.
    res.files["b.json"] = R"({"sun": {"shape": "ellipse", "color": "#FFD000"}})";
    SpriteCatalogue cat;
    std::string error;
    EXPECT_FALSE(cat.load(res, &error));
    EXPECT_EQ(error, "b.json: sun: already named in a.json");
}

TEST(SpriteCatalogue, TheGameCatalogueLoads) {
    SpriteCatalogue cat;
    std::string error;
    // Reads the real assets folder, so a mistake in the game's own sprite files fails here with
    // the loader's message.
    platform::FolderResources folder(RT_SOURCE_DIR "/assets");
    EXPECT_TRUE(cat.load(folder, &error)) << error;
}

TEST(HexColor, ParsesBothLengthsAndRejectsTheRest) {
    engine::Color c;
    ASSERT_TRUE(parseHexColor("#FF8000", &c));
    // 0x80 is 128. Without an alpha pair the colour equals the three-argument rgba8.
    EXPECT_EQ(c, engine::Color::rgba8(255, 128, 0));
    ASSERT_TRUE(parseHexColor("#00000080", &c));
    EXPECT_EQ(c, engine::Color::rgba8(0, 0, 0, 128));
    // "#-10000" has the right length, and a number parser such as strtol would accept its sign, so
    // each character after the # has to be checked as a hex digit. The others have no #, a wrong
    // length or letters past F.
    for (const char* bad : {"", "FF8000", "#FF80", "#GG0000", "#FF8000FF00", "#-10000"}) EXPECT_FALSE(parseHexColor(bad, &c)) << bad;
}

TEST(Fonts, AMissingFontNamesItsDebianPackage) {
    Fonts fonts;
    std::string error;
    EXPECT_FALSE(fonts.open({"/nonexistent/font.ttf", "fonts-wqy-microhei"}, &error));
    EXPECT_EQ(error, "font missing: /nonexistent/font.ttf (install the Debian package fonts-wqy-microhei)");
    EXPECT_FALSE(fonts.opened());
    // After a failed open, asking for a font gives null, so callers must be ready for it.
    EXPECT_EQ(fonts.text(40, 0), nullptr);
}

TEST(Fonts, OneOpenedFileServesEverySizeAndOutline) {
    Fonts fonts;
    std::string error;
    ASSERT_TRUE(fonts.open(kTextFont, &error)) << error;
    TTF_Font* small = fonts.text(20, 0);
    ASSERT_TRUE(small);
    // The height has to be read now: the next call to text resizes this same font, and small would
    // then report the large size.
    int smallHeight = TTF_FontHeight(small);
    TTF_Font* large = fonts.text(60, 3);
    EXPECT_EQ(large, small) << "one face, sized for each label";
    // Three times the size should give about three times the height; asking for more than double
    // leaves room for rounding in the font's metrics.
    EXPECT_GT(TTF_FontHeight(large), 2 * smallHeight);
    EXPECT_EQ(TTF_GetFontOutline(large), 3);
    // The outline is state on the shared font, so a request for 0 has to clear the 3 left by the
    // call before.
    EXPECT_EQ(TTF_GetFontOutline(fonts.text(60, 0)), 0);
    // A size of zero gives null instead of a font that cannot draw.
    EXPECT_EQ(fonts.text(0, 0), nullptr);
}

}  // namespace
