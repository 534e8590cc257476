// A parsed document holds what the JSON library reads from the same text,
// value for value and key for key, and a text the library refuses is
// refused with the library's own message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json_text.h"

namespace {

using engine::Json;
using Library = nlohmann::ordered_json;

// Walks both trees in step, with the library's value choosing the branch. A failed ASSERT returns
// from this call only, so a mismatch of kind ends that subtree while the caller goes on to the
// next sibling. The path grows as the walk descends, so for {"a": [1]} the number is reported at
// "(root)/a[0]".
void expectSame(const Json& j, const Library& l, const std::string& at) {
    switch (l.type()) {
        case Library::value_t::null: EXPECT_EQ(j.type(), Json::Type::Null) << at; break;
        case Library::value_t::boolean:
            ASSERT_TRUE(j.is_boolean()) << at;
            EXPECT_EQ(j.asBool(), l.get<bool>()) << at;
            break;
        case Library::value_t::number_integer:
            ASSERT_EQ(j.type(), Json::Type::Integer) << at;
            EXPECT_EQ(j.asInt64(), l.get<std::int64_t>()) << at;
            break;
        case Library::value_t::number_unsigned:
            ASSERT_EQ(j.type(), Json::Type::Unsigned) << at;
            EXPECT_EQ(j.asUint64(), l.get<std::uint64_t>()) << at;
            break;
        case Library::value_t::number_float: {
            ASSERT_EQ(j.type(), Json::Type::Float) << at;
            double mine = j.asDouble(), theirs = l.get<double>();
            // Compares bit patterns because == calls 0.0 and -0.0 equal; a lost minus sign or a
            // last-digit rounding difference fails here.
            EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine), 0) << at << ": " << mine << " vs " << theirs;
            break;
        }
        case Library::value_t::string: EXPECT_EQ(j.str(), l.get<std::string>()) << at; break;
        case Library::value_t::array:
            ASSERT_TRUE(j.is_array()) << at;
            ASSERT_EQ(j.size(), l.size()) << at;
            for (size_t i = 0; i < l.size(); ++i) expectSame(j[i], l[i], at + "[" + std::to_string(i) + "]");
            break;
        case Library::value_t::object: {
            ASSERT_TRUE(j.is_object()) << at;
            // Has to be an ASSERT: the loop below indexes members() by the library's position, and
            // a shorter object would be read past its end. Pairing by position also checks key
            // order, which ordered_json preserves.
            ASSERT_EQ(j.size(), l.size()) << at;
            size_t i = 0;
            for (auto it = l.begin(); it != l.end(); ++it, ++i) {
                EXPECT_EQ(j.members()[i].key, it.key()) << at;
                expectSame(j.members()[i].value, it.value(), at + "/" + it.key());
            }
            break;
        }
        default: FAIL() << at << ": unexpected type";
    }
}

// Depth 2 gives "[[]]", so the depth is the number of arrays open at the innermost point.
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

struct Text {
    const char* name;
    // A std::string rather than a char pointer, so that a text can contain a NUL byte; NulByte
    // passes the length 4 to keep the one after "[1]".
    std::string text;
};

// Rows carry no accept-or-refuse flag, since the test asks the library; the grouping is for the
// reader. Raw literals hand their backslashes to the parser, as in BadEscape, while ordinary
// literals let the compiler turn \x escapes into bytes, as the UTF-8 rows need. DeepestAllowed and
// TooDeep sit on either side of kMaxJsonDepth and should move with it.
const Text kTexts[] = {
    {"Object", R"({"name": "r", "pos": [1, -2.5], "on": true, "off": false, "none": null, "children": []})"},
    {"Scalars", R"([0, -0, 7, -7, 1.5, -0.0, 1e3, 2E-2, 1.25e+2, 18446744073709551615, -9223372036854775808])"},
    {"IntegersBeyond64Bits", R"([18446744073709551616, -9223372036854775809, 123456789012345678901234567890])"},
    {"TinyAndHuge", R"([1e-400, 4.9e-324, 1.7976931348623157e308, 0.1, 0.30000000000000004])"},
    {"Escapes", R"(["a\"b", "back\\slash", "\/", "\b\f\n\r\t", "end\\"])"},
    {"UnicodeEscapes", R"(["\u00e9", "\ud83d\ude00", "x\u0041y"])"},
    {"Utf8", "[\"caf\xc3\xa9\", \"\xe4\xb8\xad\xe6\x96\x87\", \"\xf0\x9f\x90\x9f\"]"},
    // The edges of well-formed UTF-8: U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+10000, U+10FFFF.
    {"Utf8Edges", "[\"\xc2\x80\", \"\xdf\xbf\", \"\xe0\xa0\x80\", \"\xed\x9f\xbf\", \"\xee\x80\x80\", \"\xf0\x90\x80\x80\", \"\xf4\x8f\xbf\xbf\"]"},
    {"DelIsPlain", "[\"\x7f\"]"},
    {"KeysWrittenTwice", R"({"a": 1, "b": {"x": 1, "x": [2]}, "a": {"deep": true}})"},
    {"Whitespace", " \t\r\n{ \"a\" :\n[ 1 ,2 ] }\n "},
    {"Bom", "\xef\xbb\xbf{\"a\": 1}"},
    {"EmptyContainers", R"({"o": {}, "a": [], "s": ""})"},
    {"TopLevelScalar", "42"},
    {"DeepestAllowed", nested(engine::kMaxJsonDepth)},
    // Refused: the library's message for each.
    {"Empty", ""},
    {"TrailingComma", R"({"a": 1,})"},
    {"TrailingCommaInList", "[1, 2,]"},
    {"TrailingText", R"({"a": 1} x)"},
    {"LeadingZero", "[01]"},
    {"BarePoint", "[1.]"},
    {"BareExponent", "[1e]"},
    {"PlusSign", "[+1]"},
    {"NotANumber", "[NaN]"},
    {"Overflow", "[1e400]"},
    {"ControlInString", "[\"a\x01\"]"},
    {"BadEscape", R"(["\x"])"},
    {"BrokenUtf8", "[\"\xc3\"]"},
    {"Utf8Overlong", "[\"\xc0\xaf\"]"},
    {"Utf8OverlongThree", "[\"\xe0\x9f\xbf\"]"},
    {"Utf8Surrogate", "[\"\xed\xa0\x80\"]"},
    {"Utf8BeyondUnicode", "[\"\xf4\x90\x80\x80\"]"},
    {"Utf8StrayContinuation", "[\"\x80\"]"},
    {"Utf8CutAtTheEnd", "[\"\xe4\xb8"},
    {"Unterminated", R"({"a": "b)"},
    {"MissingColon", R"({"a" 1})"},
    {"KeyNotString", "{1: 2}"},
    {"Comment", "[1] // no"},
    {"TooDeep", nested(engine::kMaxJsonDepth + 1)},
    {"NulByte", std::string("[1]\0", 4)},
    {"TruncatedLiteral", "[tru]"},
};

class JsonDocTest : public ::testing::TestWithParam<Text> {};

// Feeds one text to both parsers and lets the library's verdict pick the checks. Fault text is
// compared in full, so rewording a message on one side alone breaks the refused rows.
TEST_P(JsonDocTest, HoldsWhatTheLibraryReads) {
    const std::string& text = GetParam().text;
    engine::JsonDoc doc = engine::parseDocument(text);
    Library theirs;
    std::string why;
    if (engine::parseJsonText(text, &theirs, &why)) {
        EXPECT_EQ(doc.fault(), "");
        expectSame(doc.root(), theirs, "(root)");
    } else {
        EXPECT_EQ(doc.fault(), why);
        // A refused text must leave a root that can still be queried and reads as null, not the
        // part of the tree built before the fault.
        EXPECT_EQ(doc.root().type(), Json::Type::Null);
    }
}

// The row name becomes the end of the test's name, so it has to be unique and made of letters,
// digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Texts, JsonDocTest, ::testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
