#pragma once
// JSON text as every reader of the program takes it: nesting is bounded, so
// no input can exhaust the stack of the code that walks the values (copies,
// dumps, the template compiler), and a fault is one line that names it
// ("number overflow parsing '1e400'", "syntax error ... at line 2, column 5").
// No exceptions: it works where they are off too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Far deeper than any template, script or catalogue we write (about 15).
inline constexpr int kMaxJsonDepth = 100;

namespace json_text_detail {

std::string describe(const std::string& what);  // the library's message without its "[json.exception...]" tag

// Passes the library's parse on to `sax`, but stops at the first list or
// object nested deeper than the limit, and keeps the library's message for
// any other fault instead of throwing it. Library is the library's value
// type, whose number and string types the events carry.
template <class Sax, class Library>
class BoundedReader {
public:
    BoundedReader(Sax& sax, std::string& error) : sax_(sax), error_(error) {}

    bool null() { return sax_.null(); }
    bool boolean(bool v) { return sax_.boolean(v); }
    bool number_integer(typename Library::number_integer_t v) { return sax_.number_integer(v); }
    bool number_unsigned(typename Library::number_unsigned_t v) { return sax_.number_unsigned(v); }
    bool number_float(typename Library::number_float_t v, const typename Library::string_t& s) { return sax_.number_float(v, s); }
    bool string(typename Library::string_t& v) { return sax_.string(v); }
    bool binary(typename Library::binary_t& v) { return sax_.binary(v); }
    bool key(typename Library::string_t& v) { return sax_.key(v); }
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
// interface, its types those of Library); false with a one-line reason.
template <class Library, class Sax>
bool parseJsonEvents(const std::string& text, Sax& sax, std::string* error) {
    std::string why;
    json_text_detail::BoundedReader<Sax, Library> reader(sax, why);
    if (!Library::sax_parse(text, &reader) || !why.empty()) {
        if (error) *error = why.empty() ? "not valid JSON" : why;
        return false;
    }
    return true;
}

// Parses the whole text into `out`; false with a one-line reason.
template <class Library>
bool parseJsonText(const std::string& text, Library* out, std::string* error) {
    Library value;
    nlohmann::detail::json_sax_dom_parser<Library> dom(value, false);
    if (!parseJsonEvents<Library>(text, dom, error)) return false;
    *out = std::move(value);
    return true;
}

// A JSON document as a reader of many files reads it: parsed once into a
// few blocks of memory, read-only, with keys in file order and strings that
// point into those blocks. Parsing it takes a few allocations, and freeing
// it a few frees, however many values the text has. A key given twice keeps
// its first place and its last value, as the library's ordered objects do.
struct JsonMember;

class Json {
public:
    enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Json() = default;  // null
    static Json boolean(bool v);
    static Json integer(std::int64_t v);
    static Json unsignedInteger(std::uint64_t v);
    static Json number(double v);
    static Json string(std::string_view s);  // s outlives the value
    static Json array(const Json* items, size_t count);
    static Json object(const JsonMember* members, size_t count);
    static const Json& emptyObject();

    Type type() const { return type_; }
    bool is_boolean() const { return type_ == Type::Bool; }
    bool is_number() const { return is_number_integer() || type_ == Type::Float; }
    bool is_number_integer() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool is_number_unsigned() const { return type_ == Type::Unsigned; }
    bool is_string() const { return type_ == Type::String; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_object() const { return type_ == Type::Object; }
    bool is_structured() const { return is_array() || is_object(); }

    // Lists and objects count their elements; null has none, anything else is one.
    size_t size() const;
    bool empty() const { return size() == 0; }

    // The value, converted as a number; false, 0 or empty when of another type.
    bool asBool() const { return type_ == Type::Bool && bool_; }
    std::int64_t asInt64() const;
    std::uint64_t asUint64() const;
    double asDouble() const;
    float asFloat() const;
    std::string_view str() const { return type_ == Type::String ? std::string_view(chars_, count_) : std::string_view(); }

    std::span<const Json> elements() const;        // a list's; none for anything else
    std::span<const JsonMember> members() const;   // an object's, in file order
    std::span<const JsonMember> items() const { return members(); }
    const Json& operator[](size_t i) const { return elements()[i]; }
    // An object's value for the key; nullptr when it has none (or is no object).
    const Json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The value for the key, null when there is none.
    const Json& operator[](std::string_view key) const;

private:
    Type type_ = Type::Null;
    std::uint32_t count_ = 0;  // elements, members or chars
    union {
        bool bool_;
        std::int64_t int_;
        std::uint64_t uint_;
        double double_;
        const char* chars_;
        const Json* items_;
        const JsonMember* members_ = nullptr;
    };
};

struct JsonMember {
    std::string_view key;
    Json value;
};

// A text parsed as parseJsonText reads it, into a document for readers that
// take much of it (templates, the sprite catalogue): its values, or what
// makes it no JSON, in the same words.
class JsonDoc {
public:
    const Json& root() const { return root_; }
    const std::string& fault() const { return fault_; }

private:
    friend class JsonDocBuilder;
    friend JsonDoc parseDocument(const std::string& text);
    void* allocate(size_t bytes);
    std::string_view keep(std::string_view text);

    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
    size_t blockSize_ = 0;
    Json root_;
    std::string fault_;
};

JsonDoc parseDocument(const std::string& text);

}  // namespace engine
