#include "engine/json_text.h"

namespace engine::json_text_detail {

std::string describe(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at ...": the tag says nothing to a reader.
    if (what.rfind("[json.exception.", 0) == 0)
        if (size_t end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    return what;
}

}  // namespace engine::json_text_detail
