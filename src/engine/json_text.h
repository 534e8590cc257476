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

// Passes the library's parse on to `sax`, but stops at the first list or
// object nested deeper than the limit, and keeps the library's message for
// any other fault instead of throwing it. Json names the library's types.
template <class Sax, class Json>
class BoundedReader {
public:
    BoundedReader(Sax& sax, std::string& error) : sax_(sax), error_(error) {}

    bool null() { return sax_.null(); }
    bool boolean(bool v) { return sax_.boolean(v); }
    bool number_integer(typename Json::number_integer_t v) { return sax_.number_integer(v); }
    bool number_unsigned(typename Json::number_unsigned_t v) { return sax_.number_unsigned(v); }
    bool number_float(typename Json::number_float_t v, const typename Json::string_t& s) { return sax_.number_float(v, s); }
    bool string(typename Json::string_t& v) { return sax_.string(v); }
    bool binary(typename Json::binary_t& v) { return sax_.binary(v); }
    bool key(typename Json::string_t& v) { return sax_.key(v); }
    bool start_object(std::size_t n) { return deeper() && sax_.start_object(n); }
    bool end_object() { return shallower() && sax_.end_object(); }
    bool start_array(std::size_t n) { return deeper() && sax_.start_array(n); }
    bool end_array() { return shallower() && sax_.end_array(); }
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
    Sax& sax_;
    std::string& error_;
    int depth_ = 0;
};

}  // namespace json_text_detail

// Parses the whole text into events for `sax` (the library's SAX handler
// interface, its types those of Json); false with a one-line reason.
template <class Json, class Sax>
bool parseJsonEvents(const std::string& text, Sax& sax, std::string* error) {
    std::string why;
    json_text_detail::BoundedReader<Sax, Json> reader(sax, why);
    if (!Json::sax_parse(text, &reader) || !why.empty()) {
        if (error) *error = why.empty() ? "not valid JSON" : why;
        return false;
    }
    return true;
}

// Parses the whole text into `out`; false with a one-line reason.
template <class Json>
bool parseJsonText(const std::string& text, Json* out, std::string* error) {
    Json value;
    nlohmann::detail::json_sax_dom_parser<Json> dom(value, false);
    if (!parseJsonEvents<Json>(text, dom, error)) return false;
    *out = std::move(value);
    return true;
}

}  // namespace engine
