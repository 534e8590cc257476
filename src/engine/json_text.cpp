/*
 * Turns JSON text into a tree of small tagged values that point into memory blocks held by a
 * JsonDoc. parseDocument lets QuickReader walk the text first; if that stops early, the library
 * parses the same text into a new document. Both send the same events to JsonDocBuilder, which
 * copies strings, items and members into the document and sets its root when the outermost value
 * is complete. Strings, lists and objects are views without a copy of their own, so a parsed value
 * must not be used after the blocks of its document are gone.
 */
#include "engine/json_text.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine::json_text_detail {

std::string describe(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at ...": the tag says nothing to a reader.
    if (what.rfind("[json.exception.", 0) == 0)
        if (size_t end = what.find("] "); end != std::string::npos) return what.substr(end + 2);
    // Text without the tag, or with a tag that never closes, passes through unchanged.
    return what;
}

}  // namespace engine::json_text_detail

namespace engine {

Json Json::boolean(bool v) {
    Json j;
    j.type_ = Type::Bool;
    j.bool_ = v;
    return j;
}

Json Json::integer(std::int64_t v) {
    Json j;
    j.type_ = Type::Integer;
    j.int_ = v;
    return j;
}

Json Json::unsignedInteger(std::uint64_t v) {
    Json j;
    j.type_ = Type::Unsigned;
    j.uint_ = v;
    return j;
}

Json Json::number(double v) {
    Json j;
    j.type_ = Type::Float;
    j.double_ = v;
    return j;
}

// Keeps only the pointer and the length, so the characters must outlive the value. The builder
// passes text through keep() first for that reason.
Json Json::string(std::string_view s) {
    Json j;
    j.type_ = Type::String;
    j.chars_ = s.data();
    j.count_ = static_cast<std::uint32_t>(s.size());
    return j;
}

// Refers to the caller's array without copying it; the items must stay in place as long as the
// value is used.
Json Json::array(const Json* items, size_t count) {
    Json j;
    j.type_ = Type::Array;
    j.items_ = items;
    j.count_ = static_cast<std::uint32_t>(count);
    return j;
}

Json Json::object(const JsonMember* members, size_t count) {
    Json j;
    j.type_ = Type::Object;
    j.members_ = members;
    j.count_ = static_cast<std::uint32_t>(count);
    return j;
}

// One shared instance, built on first use. Its member pointer is null, but the count of 0 keeps
// members() an empty span.
const Json& Json::emptyObject() {
    static const Json empty = object(nullptr, 0);
    return empty;
}

// A string counts as one value here: its count_ is a length in bytes and is not what this returns.
size_t Json::size() const {
    if (is_structured()) return count_;
    return type_ == Type::Null ? 0 : 1;
}

// A float loses its fraction towards zero (-2.9 gives -2). An unsigned value above the signed
// range wraps: 18446744073709551615 gives -1. Types that are not numbers give 0, booleans
// included.
std::int64_t Json::asInt64() const {
    switch (type_) {
        case Type::Integer: return int_;
        case Type::Unsigned: return static_cast<std::int64_t>(uint_);
        case Type::Float: return static_cast<std::int64_t>(double_);
        default: return 0;
    }
}

std::uint64_t Json::asUint64() const {
    switch (type_) {
        case Type::Integer: return static_cast<std::uint64_t>(int_);
        case Type::Unsigned: return uint_;
        case Type::Float: return static_cast<std::uint64_t>(double_);
        default: return 0;
    }
}

double Json::asDouble() const {
    switch (type_) {
        case Type::Integer: return static_cast<double>(int_);
        case Type::Unsigned: return static_cast<double>(uint_);
        case Type::Float: return double_;
        default: return 0;
    }
}

// Integers go straight to float: a detour through asDouble() could round a large one twice.
float Json::asFloat() const {
    switch (type_) {
        case Type::Integer: return static_cast<float>(int_);
        case Type::Unsigned: return static_cast<float>(uint_);
        case Type::Float: return static_cast<float>(double_);
        default: return 0;
    }
}

// Anything but an array gives an empty span, so callers can loop without checking the type first.
std::span<const Json> Json::elements() const {
    if (!is_array()) return {};
    return {items_, count_};
}

std::span<const JsonMember> Json::members() const {
    if (!is_object()) return {};
    return {members_, count_};
}

// A linear scan in document order. A member whose value is null is still found, so a null pointer
// means that the key is absent or that this is no object.
const Json* Json::find(std::string_view key) const {
    for (const JsonMember& m : members())
        if (m.key == key) return &m.value;
    return nullptr;
}

// A missing key gives a shared null value, so lookups can be chained through absent objects. Use
// find() where an absent key and an explicit null must differ.
const Json& Json::operator[](std::string_view key) const {
    static const Json none = Json();
    const Json* found = find(key);
    return found ? *found : none;
}

void* JsonDoc::allocate(size_t bytes) {
    // Rounds up to a multiple of 8 so that the next piece starts aligned too: 13 bytes take 16,
    // and 16 stay 16.
    bytes = (bytes + 7) & ~size_t{7};
    if (bytes > left_) {
        // A request larger than the usual block gets a block of its own size. What was left of the
        // previous block is given up, but earlier pieces never move, so pointers into them stay
        // valid.
        size_t size = std::max(bytes, blockSize_);
        blocks_.push_back(std::make_unique<std::byte[]>(size));
        next_ = blocks_.back().get();
        left_ = size;
    }
    void* at = next_;
    next_ += bytes;
    left_ -= bytes;
    return at;
}

// Copies the text into the document, because the reader's buffer is overwritten by later strings.
// Empty text takes no memory.
std::string_view JsonDoc::keep(std::string_view text) {
    if (text.empty()) return {};
    char* at = static_cast<char*>(allocate(text.size()));
    std::memcpy(at, text.data(), text.size());
    return {at, text.size()};
}

// The library's parse events laid into a document. Each open list or object
// gathers its values at the end of one shared list, and moves them into the
// document when it closes. A key given twice keeps its first place and its
// last value, as the library's own ordered objects do.
class JsonDocBuilder {
public:
    explicit JsonDocBuilder(JsonDoc& doc) : doc_(doc) {}

    // Each event returns true to let the reader go on; false stops it.
    bool null() { return add(Json()); }
    bool boolean(bool v) { return add(Json::boolean(v)); }
    bool number_integer(std::int64_t v) { return add(Json::integer(v)); }
    bool number_unsigned(std::uint64_t v) { return add(Json::unsignedInteger(v)); }
    bool number_float(double v, std::string_view) { return add(Json::number(v)); }
    bool string(std::string_view s) { return add(Json::string(doc_.keep(s))); }
    bool binary(nlohmann::ordered_json::binary_t&) { return false; }  // JSON text has none
    bool key(std::string_view k) {
        Open& open = open_.back();
        open.key = doc_.keep(k);
        open.again = kNone;
        // Looks only at the innermost object's own members, which begin at open.first. For
        // {"a":1,"b":2,"a":3} the third key finds place 0, so add() overwrites the 1 and the
        // object becomes a:3, b:2.
        for (size_t i = open.first; i < pending_.size(); ++i)
            if (pending_[i].key == open.key) open.again = i;
        return true;
    }
    bool start_object(std::size_t) { return start(); }
    // The members are copied out before finish() cuts them from pending_. With [1,{"x":2}] the
    // inner object has first = 1 and count = 1, and the outer 1 at place 0 is left alone.
    bool end_object() {
        size_t first = open_.back().first, count = pending_.size() - first;
        auto* members = static_cast<JsonMember*>(doc_.allocate(count * sizeof(JsonMember)));
        std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(first), pending_.end(), members);
        return finish(Json::object(members, count));
    }
    bool start_array(std::size_t) { return start(); }
    bool end_array() {
        size_t first = open_.back().first, count = pending_.size() - first;
        auto* items = static_cast<Json*>(doc_.allocate(count * sizeof(Json)));
        // List entries share pending_ with object members, so only the value is taken; their key
        // is empty.
        for (size_t i = 0; i < count; ++i) items[i] = pending_[first + i].value;
        return finish(Json::array(items, count));
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Open {
        // An index, not a pointer: pending_ may reallocate as it grows.
        size_t first;          // its values' place in pending_
        std::string_view key;  // of the value to come
        size_t again = kNone;  // the place of that key when given before
    };

    bool start() {
        open_.push_back({pending_.size(), {}, kNone});
        return true;
    }
    // Drops the closed container's values and then its entry, in that order since the entry tells
    // where they begin. Only then does add() see the parent as the innermost container, and a
    // place noted for a repeated key still holds.
    bool finish(Json value) {
        pending_.resize(open_.back().first);
        open_.pop_back();
        return add(value);
    }
    bool add(Json value) {
        // With nothing open, this value is the whole document.
        if (open_.empty()) {
            doc_.root_ = value;
            return true;
        }
        Open& open = open_.back();
        if (open.again != kNone) pending_[open.again].value = value;
        else pending_.push_back({open.key, value});
        open.again = kNone;
        return true;
    }

    JsonDoc& doc_;
    std::vector<Open> open_;
    std::vector<JsonMember> pending_;
};

namespace {

// The common text quickly: JSON as the library reads it, with strings of
// well-formed UTF-8 and one-character escapes, and nesting within the
// limit. It gives up on anything else (a fault, a \u escape), and the
// library reads the whole text again: every value, fault and message is
// the library's. Numbers are converted as the library converts them.
class QuickReader {
public:
    // The decimal point is read once from the C locale, because strtod in number() expects that
    // character.
    QuickReader(const std::string& text, JsonDocBuilder& out)
        : at_(text.data()), end_(text.data() + text.size()), out_(out) {
        const std::lconv* locale = std::localeconv();
        point_ = locale->decimal_point && *locale->decimal_point ? *locale->decimal_point : '.';
    }

    // Succeeds only if one value and white space fill the whole text. After false the builder may
    // hold a partly built tree, so its document has to be discarded.
    bool read() {
        space();
        if (!value(0)) return false;
        space();
        return at_ == end_;
    }

private:
    void space() {
        while (at_ < end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
    }
    bool take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    // depth is the number of containers already open around this value. Any character that starts
    // no other kind goes to number(), which refuses it unless it is a digit or a minus.
    bool value(int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return object(depth + 1);
            case '[': return array(depth + 1);
            case '"': return string(false);
            case 't': return word("true") && out_.boolean(true);
            case 'f': return word("false") && out_.boolean(false);
            case 'n': return word("null") && out_.null();
            default: return number();
        }
    }

    bool object(int depth) {
        // Checked before going deeper, so the recursion stays bounded; a container at exactly
        // kMaxJsonDepth is still read.
        if (depth > kMaxJsonDepth) return false;
        ++at_;
        out_.start_object(0);
        space();
        if (take('}')) return out_.end_object();
        do {
            space();
            // A key is required after every comma, so a trailing one as in {"a":1,} ends the quick
            // read here.
            if (at_ == end_ || *at_ != '"' || !string(true)) return false;
            space();
            if (!take(':')) return false;
            space();
            if (!value(depth)) return false;
            space();
        } while (take(','));
        return take('}') && out_.end_object();
    }

    bool array(int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++at_;
        out_.start_array(0);
        space();
        if (take(']')) return out_.end_array();
        do {
            space();
            if (!value(depth)) return false;
            space();
        } while (take(','));
        return take(']') && out_.end_array();
    }

    // Starts on the opening quote. Plain characters are not copied one by one: from marks the
    // start of the run not yet in scratch_. A string without escapes is passed on as a view of the
    // source text; for a\nbc, scratch_ receives a, then the newline, and bc at the closing quote.
    bool string(bool isKey) {
        ++at_;
        const char* from = at_;
        bool escaped = false;
        scratch_.clear();
        for (;;) {
            if (at_ == end_) return false;
            auto c = static_cast<unsigned char>(*at_);
            if (c == '"') break;
            // JSON allows control characters in strings only as escapes.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                size_t n = wellFormed();
                if (n == 0) return false;
                at_ += n;
                continue;
            }
            if (c != '\\') {
                ++at_;
                continue;
            }
            scratch_.append(from, at_);
            if (++at_ == end_) return false;
            switch (*at_) {
                case '"': scratch_ += '"'; break;
                case '\\': scratch_ += '\\'; break;
                case '/': scratch_ += '/'; break;
                case 'b': scratch_ += '\b'; break;
                case 'f': scratch_ += '\f'; break;
                case 'n': scratch_ += '\n'; break;
                case 'r': scratch_ += '\r'; break;
                case 't': scratch_ += '\t'; break;
                default: return false;
            }
            from = ++at_;
            escaped = true;
        }
        std::string_view text(from, static_cast<size_t>(at_ - from));
        if (escaped) {
            scratch_.append(text);
            // This view lasts only until the next string clears scratch_; the builder copies it
            // during the call below.
            text = scratch_;
        }
        ++at_;
        return isKey ? out_.key(text) : out_.string(text);
    }

    // The bytes of the UTF-8 character at at_ as the library accepts it (RFC
    // 3629: no overlong forms, no surrogates, nothing past U+10FFFF); 0 when
    // it is ill-formed.
    size_t wellFormed() const {
        // Past the end it yields 0, which fails every range check below, so a character cut off by
        // the end of the text counts as ill-formed.
        auto byte = [this](size_t i) -> unsigned { return at_ + i < end_ ? static_cast<unsigned char>(at_[i]) : 0; };
        unsigned lead = byte(0), low = 0x80, high = 0xBF;
        size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead == 0xE0) length = 3, low = 0xA0;
        else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) length = 3;
        else if (lead == 0xED) length = 3, high = 0x9F;
        else if (lead == 0xF0) length = 4, low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
        else if (lead == 0xF4) length = 4, high = 0x8F;
        else return 0;
        // Only the second byte has a range that depends on the lead. ED A0 80, a surrogate, fails
        // because A0 is above 9F; E0 80 80, an overlong form, because 80 is below A0.
        if (byte(1) < low || byte(1) > high) return 0;
        for (size_t i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
        return length;
    }

    bool word(std::string_view w) {
        // The length is compared first so that the view never reaches past the end.
        if (static_cast<size_t>(end_ - at_) < w.size() || std::string_view(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    static bool digit(char c) { return c >= '0' && c <= '9'; }
    void digits() {
        while (at_ < end_ && digit(*at_)) ++at_;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number() {
        const char* from = at_;
        bool negative = take('-'), integer = true;
        if (at_ == end_ || !digit(*at_)) return false;
        // A leading zero stands alone: in 01 the 1 is left over, and the caller finds no comma,
        // bracket or end there.
        if (*at_ == '0') ++at_;
        else digits();
        if (take('.')) {
            if (at_ == end_ || !digit(*at_)) return false;
            digits();
            integer = false;
        }
        if (at_ < end_ && (*at_ == 'e' || *at_ == 'E')) {
            ++at_;
            if (!take('+')) take('-');
            if (at_ == end_ || !digit(*at_)) return false;
            digits();
            integer = false;
        }
        if (integer) {
            // The library's integers: what fits in 64 bits, signed when negative.
            if (negative) {
                std::int64_t v = 0;
                // The token still includes its minus, which from_chars accepts for signed types. A
                // value out of range falls through and is read as a double.
                if (auto r = std::from_chars(from, at_, v); r.ec == std::errc{}) return out_.number_integer(v);
            } else {
                std::uint64_t v = 0;
                // 18446744073709551615 still fits; 18446744073709551616 does not and becomes a
                // float.
                if (auto r = std::from_chars(from, at_, v); r.ec == std::errc{}) return out_.number_unsigned(v);
            }
        }
        // As the library does: strtod on the token, its point the locale's.
        scratch_.assign(from, at_);
        // In a locale with a decimal comma, strtod would stop at the point and read 1.5 as 1.
        std::replace(scratch_.begin(), scratch_.end(), '.', point_);
        double v = std::strtod(scratch_.c_str(), nullptr);
        // A number too large for a double, such as 1e999, comes out infinite and is left to the
        // library.
        return std::isfinite(v) && out_.number_float(v, {});
    }

    const char* at_;
    const char* end_;
    JsonDocBuilder& out_;
    std::string scratch_;
    char point_;
};

}  // namespace

// The quick reader first; the library reads again what it gives up on.
JsonDoc parseDocument(const std::string& text) {
    auto fresh = [&text] {
        JsonDoc doc;
        doc.blockSize_ = std::max<size_t>(4096, text.size() * 2);  // most texts fit one block
        return doc;
    };
    JsonDoc doc = fresh();
    {
        JsonDocBuilder builder(doc);
        if (QuickReader(text, builder).read()) return doc;
    }
    // Starts again with an empty document, so nothing of the abandoned attempt remains in the
    // result.
    doc = fresh();
    JsonDocBuilder builder(doc);
    // A fault can come after a complete value, as in "[1] x", when the root is already set; it is
    // put back to null so that faulty text yields no value.
    if (!parseJsonEvents<nlohmann::ordered_json>(text, builder, &doc.fault_)) doc.root_ = Json();
    return doc;
}

}  // namespace engine
