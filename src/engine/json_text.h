#pragma once
// JSON text as every reader of the program takes it: nesting is bounded, so
// no input can exhaust the stack of the code that walks the values (copies,
// dumps, the template compiler), and a fault is one line that names it
// ("number overflow parsing '1e400'", "syntax error ... at line 2, column 5").
// No exceptions: it works where they are off too.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Far deeper than any template, script or catalogue we write (about 15).
inline constexpr int kMaxJsonDepth = 100;

namespace json_text_detail {

std::string describe(const std::string& what);  // the library's message without its "[json.exception...]" tag

// Builds the value as the library's own reader does, but stops at the first
// list or object nested deeper than the limit, and keeps the library's
// message for any other fault instead of throwing it.
template <class Json>
class BoundedReader {
public:
    using Dom = nlohmann::detail::json_sax_dom_parser<Json>;
    BoundedReader(Json& out, std::string& error) : dom_(out, false), error_(error) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(typename Json::string_t& v) { return dom_.string(v); }
    bool binary(typename Json::binary_t& v) { return dom_.binary(v); }
    bool key(typename Json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool end_object() { return shallower() && dom_.end_object(); }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() { return shallower() && dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        error_ = describe(e.what());
        return false;
    }

private:
    bool deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    bool shallower() {
        --depth_;
        return true;
    }
    Dom dom_;
    std::string& error_;
    int depth_ = 0;
};

}  // namespace json_text_detail

// Parses the whole text into `out`; false with a one-line reason.
template <class Json>
bool parseJsonText(const std::string& text, Json* out, std::string* error) {
    Json value;
    std::string why;
    json_text_detail::BoundedReader<Json> reader(value, why);
    if (!Json::sax_parse(text, &reader) || !why.empty()) {
        if (error) *error = why.empty() ? "not valid JSON" : why;
        return false;
    }
    *out = std::move(value);
    return true;
}

}  // namespace engine
