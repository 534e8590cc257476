// The one JSON layout, and rt-format-json as CI and a developer run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "json_layout.h"

namespace {

using json_layout::format;

// One input and the exact text expected from it. The name becomes part of the test's name, so it
// must be unique in its list and hold only letters, digits and underscores.
struct LayoutCase {
    const char* name;
    std::string in, out;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name where it would
// otherwise dump the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PrintsTheOneLayoutAndKeepsIt) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(format(c.in), c.out);
    EXPECT_EQ(format(c.out), c.out) << "a file in the layout stays as it is";
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// {"k": "xx...x"}, `columns` wide.
std::string objectOfWidth(int columns) { return "{\"k\": \"" + repeat("x", columns - 9) + "\"}"; }

// The width is 120 columns. objectOfWidth(118) behind a two-space indent ends at 120 and stays
// whole; a comma after it makes 121, so it breaks. Its 109 x's are the 118 columns less 9 for
// braces, key, colon, space and quotes. In the points list the first line holds seven pairs, 111
// columns with its last comma; the eighth pair would need 18 more.
INSTANTIATE_TEST_SUITE_P(
    Rules, Layout,
    ::testing::Values(
        LayoutCase{"FittingValuesStayOnTheirLine",
                   R"({"children":[{"name":"Sun","pos":[380,610]}],"size":[1080,1920]})",
                   "{\n  \"children\": [{\"name\": \"Sun\", \"pos\": [380, 610]}],\n  \"size\": [1080, 1920]\n}\n"},
        LayoutCase{"TheTopLevelIsAlwaysBroken", R"({"a":1})", "{\n  \"a\": 1\n}\n"},
        LayoutCase{"ALongValueBreaksOneMemberPerLineAndItsPartsFitAgain",
                   R"({"n":{"name":"Wave","pos":[-380,10],"size":[150,16],"image":{"sprite":"sara1_wave","color":"#FFFFFFAA","touch":false}}})",
                   "{\n  \"n\": {\n    \"name\": \"Wave\",\n    \"pos\": [-380, 10],\n    \"size\": [150, 16],\n"
                   "    \"image\": {\"sprite\": \"sara1_wave\", \"color\": \"#FFFFFFAA\", \"touch\": false}\n  }\n}\n"},
        LayoutCase{"ExactlyTheWidthFits", "[" + objectOfWidth(118) + "]", "[\n  " + objectOfWidth(118) + "\n]\n"},
        LayoutCase{"ACommaPastTheWidthBreaks", "[" + objectOfWidth(118) + ", 1]",
                   "[\n  {\n    \"k\": \"" + repeat("x", 109) + "\"\n  },\n  1\n]\n"},
        LayoutCase{"KeysKeepTheirOrderAndNumbersTheirDigits",
                   R"({"z":0.5,"a":1,"m":1.0,"b":-3,"e":1e3,"f":2.50,"g":0.30000000000000004})",
                   "{\n  \"z\": 0.5,\n  \"a\": 1,\n  \"m\": 1.0,\n  \"b\": -3,\n  \"e\": 1e3,\n  \"f\": 2.50,\n"
                   "  \"g\": 0.30000000000000004\n}\n"},
        LayoutCase{"TextStaysUTF8AndOnlyWhatMustBeEscapedIs", R"(["\u00e9t\u00e9 \/ 找到了","tab\tquote\"","☀️"])",
                   "[\n  \"été / 找到了\",\n  \"tab\\tquote\\\"\",\n  \"☀️\"\n]\n"},
        // 118 columns on its line, 238 bytes.
        LayoutCase{"ColumnsCountCharactersNotBytes",
                   "[{\"t\": \"" + repeat("x", 36) + "\", \"z\": [\"" + repeat("找", 60) + "\"]}]",
                   "[\n  {\"t\": \"" + repeat("x", 36) + "\", \"z\": [\"" + repeat("找", 60) + "\"]}\n]\n"},
        LayoutCase{"EmptyContainersStayEmpty", R"({"a":{},"b":[ ],"c":[{}]})",
                   "{\n  \"a\": {},\n  \"b\": [],\n  \"c\": [{}]\n}\n"},
        LayoutCase{"LongListsOfPointsFillTheirLines",
                   "{\"points\": [[0.5, 1.0], [0.5776, 0.7898], [0.75, 0.933], [0.7121, 0.7121], [0.933, 0.75], "
                   "[0.7898, 0.5776], [1.0, 0.5], [0.7898, 0.4224], [0.933, 0.25]]}",
                   "{\n  \"points\": [\n    [0.5, 1.0], [0.5776, 0.7898], [0.75, 0.933], [0.7121, 0.7121], [0.933, 0.75], "
                   "[0.7898, 0.5776], [1.0, 0.5],\n    [0.7898, 0.4224], [0.933, 0.25]\n  ]\n}\n"},
        LayoutCase{"ALongListOfNamesTakesOneLineEach",
                   "{\"include\": [\"sprites/level_sara_1.json\", \"sprites/level_sara_8.json\", "
                   "\"sprites/level_underground_1.json\", \"sprites/hud.json\"]}",
                   "{\n  \"include\": [\n    \"sprites/level_sara_1.json\",\n    \"sprites/level_sara_8.json\",\n"
                   "    \"sprites/level_underground_1.json\",\n    \"sprites/hud.json\"\n  ]\n}\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The reason is a fragment of the expected message, not all of it, so a case can fix the position
// or leave it open.
struct BadCase {
    const char* name;
    std::string in, reason;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class NotJson : public ::testing::TestWithParam<BadCase> {};

TEST_P(NotJson, IsRejectedWithOneLineThatSaysWhy) {
    const BadCase& c = GetParam();
    try {
        format(c.in);
        FAIL() << "accepted " << c.in;
    } catch (const json_layout::Invalid& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(c.reason), std::string::npos) << what;
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        // The JSON library starts its own messages with a "[json.exception." tag, which must not
        // reach the user.
        EXPECT_EQ(what.find("json.exception"), std::string::npos) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, NotJson,
    ::testing::Values(BadCase{"MissingComma", "{\n  \"a\": 1\n  \"b\": 2\n}", "parse error at line 3, column 5"},
                      BadCase{"TrailingText", "{\"a\": 1} x", "parse error at line 1, column 10"},
                      BadCase{"Empty", "", "parse error at line 1, column 1"},
                      BadCase{"Comment", "{\"a\": 1 // one\n}", "parse error"},
                      BadCase{"BrokenUTF8", "[\"\xC3\"]", "parse error"},
                      BadCase{"DuplicateKey", R"({"children": [{}, {"image": {"sprite": "a", "sprite": "b"}}]})",
                              "duplicate key \"sprite\" at /children/1/image"},
                      BadCase{"DuplicateTopLevelKey", R"({"a": 1, "a": 2})", "duplicate key \"a\" at the top level"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// rt-format-json itself, over files in a folder of this test's own.
class FormatJsonTool : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tool = std::getenv("RT_FORMAT_JSON");
        if (!tool) GTEST_SKIP() << "RT_FORMAT_JSON is not set (ctest sets it)";
        tool_ = tool;
        // mkdtemp() replaces the six X's in place, so the pattern must be a writable string and
        // holds the real folder name only afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "rt-format-json-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/sub");
    }
    void TearDown() override {
        // TearDown() also runs after a skipped or failed SetUp(), when dir_ is still empty; the
        // error code keeps a failed removal from throwing.
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    std::string put(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path goes to the tool. Binary mode keeps line ends as given.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return dir_ + "/" + name;
    }
    std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Exit code and what it wrote to stderr.
    std::pair<int, std::string> run(const std::string& args) {
        // Inside the test's folder but without the .json extension, so a tool run over the folder
        // passes it by; each run overwrites it.
        const std::string err = dir_ + "/stderr.txt";
        // The shell gets args as it is, so callers put their own quotes round paths. Standard
        // output is discarded, so tests judge by exit code, stderr and file contents.
        int status = std::system(("'" + tool_ + "' " + args + " >/dev/null 2>'" + err + "'").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(err)};
    }

    std::string tool_, dir_;
};

TEST_F(FormatJsonTool, CheckNamesEachFileOutOfLayoutAndWriteMendsThem) {
    const std::string laid = put("sub/laid.json", "{\n  \"a\": [1, 2]\n}\n");
    const std::string loose = put("sub/loose.json", "{\"a\": [1,\n 2]}");
    const std::string flat = put("flat.json", "{\"b\": true}\n");
    // Would be a parse error if read, so the last --check ending with 0 and no output shows that
    // the tool skips it.
    put("notes.txt", "not json, not looked at");

    auto [code, err] = run("--check '" + dir_ + "'");
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find(loose + ":1: not in the JSON layout"), std::string::npos) << err;
    EXPECT_NE(err.find(flat + ":1: not in the JSON layout"), std::string::npos) << err;
    EXPECT_EQ(err.find(laid), std::string::npos) << err;
    EXPECT_EQ(contents(loose), "{\"a\": [1,\n 2]}") << "--check changes nothing";

    // Rewriting is not a failure: the exit code is 0 although two files changed.
    EXPECT_EQ(run("--write '" + dir_ + "'").first, 0);
    EXPECT_EQ(contents(loose), "{\n  \"a\": [1, 2]\n}\n");
    EXPECT_EQ(contents(flat), "{\n  \"b\": true\n}\n");
    EXPECT_EQ(run("--check '" + dir_ + "'"), std::make_pair(0, std::string()));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "/sub/loose.json.format-json.tmp"));
}

TEST_F(FormatJsonTool, BadJsonIsNamedOnOneLineAndLeftAlone) {
    const std::string bad = put("bad.json", "{\n  \"a\": 1,\n}\n");
    const std::string loose = put("loose.json", "[1,2]");
    // Under --write loose.json is mended, yet the exit code stays 1: one bad path is enough.
    for (const char* mode : {"--check", "--write"}) {
        auto [code, err] = run(std::string(mode) + " '" + bad + "' '" + loose + "' '" + dir_ + "/missing.json'");
        EXPECT_EQ(code, 1) << mode;
        EXPECT_NE(err.find(bad + ": parse error at line 3, column 1: syntax error while parsing object key"),
                  std::string::npos)
            << mode << ": " << err;
        EXPECT_NE(err.find(dir_ + "/missing.json: no such file or folder"), std::string::npos) << mode << ": " << err;
        EXPECT_EQ(contents(bad), "{\n  \"a\": 1,\n}\n") << mode;
    }
    EXPECT_EQ(contents(loose), "[\n  1, 2\n]\n") << "the good file beside the bad one is still written";
}

TEST_F(FormatJsonTool, ABadCommandLineShowsTheUsage) {
    // In turn: no arguments, a mode without paths, an unknown mode, two files without a mode. The
    // command line is judged before files are opened, so none of these need exist.
    for (const char* args : {"", "--check", "--tidy x.json", "a.json b.json"}) {
        auto [code, err] = run(args);
        EXPECT_EQ(code, 2) << args;
        EXPECT_NE(err.find("usage: rt-format-json"), std::string::npos) << args;
    }
}

}  // namespace
