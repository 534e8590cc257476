#pragma once
// A template file's JSON as the compiler reads it: parsed once into a few
// blocks of memory, read-only, with keys in file order and strings that
// point into those blocks. Parsing it takes a few allocations, and freeing
// it a few frees, however many values the file has. Internal to the
// template loader.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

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

// A file's text parsed: its values, or what makes it no JSON ("syntax
// error ...", "nested deeper than 100 levels": the readers' one wording).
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
