#pragma once
// Reading template JSON: where a value sits (for the one-line error) and the
// checked conversions of every value kind. Internal to the template loader.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/json_text.h"

namespace engine {

// Thrown inside the loader only; Templates::load turns it into its error line.
struct TemplateError {
    std::string line;
};

// "FILE: NODE PATH" followed by the keys that lead to a value, put together
// only when something there fails. A Where made by at() refers to the one
// it was made from, so it lives no longer than that one.
class Where {
public:
    explicit Where(std::string text) : text_(std::move(text)) {}
    Where at(std::string_view key) const { return Where(this, key); }
    // "FILE: NODE PATH: KEYS: what"
    std::string line(std::string_view what) const;
    [[noreturn]] void fail(std::string_view what) const;

private:
    Where(const Where* outer, std::string_view key) : outer_(outer), text_(key) {}
    std::string text() const;

    const Where* outer_ = nullptr;
    std::string text_;  // the whole text, or the key below the outer one
};

// Every file path the document names as an include or a template
// ({"include": "..."}, {"template": "..."}), each once: all the files its
// compile can load, and perhaps a few it will not.
std::vector<std::string> namedFiles(const Json& root);

// "key[i]", the key of a list element in messages.
std::string indexed(std::string_view key, size_t i);

// Keys keep their file order, so the first fault found is the first in the
// file. The object's keys must all be among `known`.
void checkKeys(const Json& j, const std::vector<std::string_view>& known, const Where& w);
void checkKeys(const Json& j, std::initializer_list<std::string_view> known, const Where& w);
const Json& requireObject(const Json& j, const Where& w);
const Json& requireArray(const Json& j, const Where& w);

bool readBool(const Json& j, const Where& w);
int readInt(const Json& j, const Where& w);
float readFloat(const Json& j, const Where& w);
std::string_view readString(const Json& j, const Where& w);
Vec2 readVec2(const Json& j, const Where& w);
Vec3 readVec3(const Json& j, const Where& w);      // [x, y, z] or [x, y]
Vec3 readRotation(const Json& j, const Where& w);  // [x, y, z] or z alone
Vec3 readScale(const Json& j, const Where& w);     // [x, y, z], [x, y] or one number for x and y
Color readColor(const Json& j, const Where& w);    // "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1
int readEnum(const Json& j, const std::vector<std::string>& names, const Where& w);
std::vector<float> readNumbers(const Json& j, size_t count, const Where& w);

inline void readInto(const Json& j, const Where& w, bool& out) { out = readBool(j, w); }
inline void readInto(const Json& j, const Where& w, int& out) { out = readInt(j, w); }
inline void readInto(const Json& j, const Where& w, float& out) { out = readFloat(j, w); }
inline void readInto(const Json& j, const Where& w, std::string& out) { out = readString(j, w); }
inline void readInto(const Json& j, const Where& w, Vec2& out) { out = readVec2(j, w); }
inline void readInto(const Json& j, const Where& w, Color& out) { out = readColor(j, w); }

}  // namespace engine
