#pragma once
// The one layout of the project's JSON files: 2-space indent; an object or array
// that fits on its line within kWidth columns stays on that line, any other is
// broken one member per line (a list of numbers or points fills its lines instead);
// the top level is always broken. Keys keep their written order, numbers their
// written digits, strings their UTF-8 (columns count characters, not bytes).
#include <stdexcept>
#include <string>

namespace json_layout {

inline constexpr size_t kWidth = 120;

// Thrown for text that is not JSON, with a one-line reason ("parse error at line 3,
// column 5: ...", "duplicate key \"pos\" at /children/2").
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The text in the layout, ending with a newline.
std::string format(const std::string& text);

}  // namespace json_layout
