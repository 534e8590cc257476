/*
 * Turns the values of a parsed template into engine types, or stops at the first one that does not
 * fit. A reader takes a value and the Where it stands at; a mismatch goes to Where::fail, which
 * throws a TemplateError with the whole chain of places, so callers test no results. Vectors,
 * rotations, scales and colour lists share one helper that checks the length before anything is
 * indexed. namedFiles stands apart: it gathers file names from the raw values without judging
 * them.
 */
#include "engine/template_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/json_text.h"

namespace engine {

namespace {
// Recurses through everything, so the two keys are found at any depth. elements() is empty for
// anything but a list and members() for anything but an object, so both loops can run on every
// value.
void collectNamed(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        for (const char* key : {"include", "template"})
            if (const Json* named = j.find(key); named && named->is_string()) {
                std::string_view path = named->str();
                // Keeps a path once, at its first place: a root including "a" with children
                // including "b" and "a" gives a, b.
                if (std::find(out.begin(), out.end(), path) == out.end()) out.emplace_back(path);
            }
    }
    for (const Json& v : j.elements()) collectNamed(v, out);
    for (const JsonMember& m : j.members()) collectNamed(m.value, out);
}
}  // namespace

std::vector<std::string> namedFiles(const Json& root) {
    std::vector<std::string> out;
    collectNamed(root, out);
    return out;
}

std::string indexed(std::string_view key, size_t i) {
    std::string s(key);
    s += '[';
    s += std::to_string(i);
    s += ']';
    return s;
}

std::string Where::text() const { return outer_ ? outer_->text() + ": " + text_ : text_; }

std::string Where::line(std::string_view what) const { return text() + ": " + std::string(what); }

// Never returns, and the readers rely on it: after a check they go on as if the value fits.
void Where::fail(std::string_view what) const { throw TemplateError{line(what)}; }

namespace {
// A value that is no object has no members and passes, so callers require an object first.
template <class Known> void checkKeysAmong(const Json& j, const Known& known, const Where& w) {
    for (const JsonMember& m : j.members())
        if (std::find(known.begin(), known.end(), m.key) == known.end()) w.fail("unknown key '" + std::string(m.key) + "'");
}
}  // namespace

void checkKeys(const Json& j, const std::vector<std::string_view>& known, const Where& w) { checkKeysAmong(j, known, w); }

void checkKeys(const Json& j, std::initializer_list<std::string_view> known, const Where& w) { checkKeysAmong(j, known, w); }

const Json& requireObject(const Json& j, const Where& w) {
    if (!j.is_object()) w.fail("expected an object");
    return j;
}

const Json& requireArray(const Json& j, const Where& w) {
    if (!j.is_array()) w.fail("expected a list");
    return j;
}

bool readBool(const Json& j, const Where& w) {
    if (!j.is_boolean()) w.fail("expected true or false");
    return j.asBool();
}

int readInt(const Json& j, const Where& w) {
    if (!j.is_number_integer()) w.fail("expected an integer");
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Unsigned values are compared as unsigned, since one above the int64 range would not survive
    // asInt64(). 3000000000 exceeds 2147483647 and fails.
    bool fits = j.is_number_unsigned() ? j.asUint64() <= static_cast<uint64_t>(hi)
                                       : j.asInt64() >= lo && j.asInt64() <= hi;
    if (!fits) w.fail("integer out of range");
    return static_cast<int>(j.asInt64());
}

float readFloat(const Json& j, const Where& w) {
    if (!j.is_number()) w.fail("expected a number");
    float f = static_cast<float>(j.asDouble());
    // Tested after narrowing: 1e39 is a finite double but too large for a float.
    if (!std::isfinite(f)) w.fail("number out of range");
    return f;
}

// The view points into the document's memory, so a caller that keeps the text has to copy it.
std::string_view readString(const Json& j, const Where& w) {
    if (!j.is_string()) w.fail("expected a string");
    return j.str();
}

namespace {
std::vector<float> numbers(const Json& j, std::initializer_list<size_t> counts, const char* expected, const Where& w) {
    // The list test is needed besides the length, because size() is 1 for a plain string and
    // readScale allows a length of 1.
    if (!j.is_array() || std::find(counts.begin(), counts.end(), j.size()) == counts.end()) w.fail(expected);
    std::vector<float> out;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) w.fail(expected);
        out.push_back(readFloat(j[i], w));
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::vector<float> readNumbers(const Json& j, size_t count, const Where& w) {
    std::string expected = "expected a list of ";
    expected += std::to_string(count);
    expected += " numbers";
    return numbers(j, {count}, expected.c_str(), w);
}

Vec2 readVec2(const Json& j, const Where& w) {
    auto n = numbers(j, {2}, "expected [x, y]", w);
    return {n[0], n[1]};
}

// A missing z becomes 0 here, but 1 in readScale().
Vec3 readVec3(const Json& j, const Where& w) {
    auto n = numbers(j, {2, 3}, "expected [x, y, z] or [x, y]", w);
    return {n[0], n[1], n.size() == 3 ? n[2] : 0};
}

Vec3 readRotation(const Json& j, const Where& w) {
    if (j.is_number()) return {0, 0, readFloat(j, w)};
    auto n = numbers(j, {3}, "expected [x, y, z] or one angle for z", w);
    return {n[0], n[1], n[2]};
}

// One number scales x and y and leaves z at 1: 2 and [2] both give (2, 2, 1), while [2, 3] gives
// (2, 3, 1).
Vec3 readScale(const Json& j, const Where& w) {
    if (j.is_number()) {
        float s = readFloat(j, w);
        return {s, s, 1};
    }
    auto n = numbers(j, {1, 2, 3}, "expected [x, y, z], [x, y] or one number", w);
    if (n.size() == 1) return {n[0], n[0], 1};
    return {n[0], n[1], n.size() == 3 ? n[2] : 1};
}

Color readColor(const Json& j, const Where& w) {
    const char* expected = "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]";
    if (j.is_string()) {
        std::string_view s = j.str();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') w.fail(expected);
        int bytes[4] = {0, 0, 0, 255};
        // In "#FF8000" the pairs at 1, 3 and 5 give 255, 128 and 0, and alpha keeps its 255. The
        // length check above keeps s[i + 1] and bytes[b] in range.
        for (size_t i = 1, b = 0; i < s.size(); i += 2, ++b) {
            int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) w.fail(expected);
            bytes[b] = hi * 16 + lo;
        }
        return Color::rgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    auto n = numbers(j, {4}, expected, w);
    for (float c : n)
        if (c < 0 || c > 1) w.fail("colour parts must lie in 0..1");
    return {n[0], n[1], n[2], n[3]};
}

int readEnum(const Json& j, const std::vector<std::string>& names, const Where& w) {
    // Called only when failing, so a good name builds no list.
    auto list = [&names] {
        std::string out;
        for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
        return out;
    };
    if (!j.is_string()) w.fail("expected one of " + list());
    std::string_view name = j.str();
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) w.fail("unknown name '" + std::string(name) + "' (expected one of " + list() + ")");
    return static_cast<int>(it - names.begin());
}

}  // namespace engine
