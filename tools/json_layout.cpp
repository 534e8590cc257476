/*
 * Turns JSON text into one fixed layout, or throws Invalid with a reason. format runs nlohmann's
 * event parser over the text; TreeBuilder receives the events and assembles a tree of Value nodes,
 * keeping unfinished containers on a stack until their end event arrives. print then walks that
 * tree from the root, asking for each container whether its one-line form fits, and hands lists of
 * numbers or points to printFilled. Widths are measured in columns, while the output is built in
 * bytes. The tree may be printed only after the parse has succeeded.
 */
#include "json_layout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace json_layout {
namespace {

// A parsed value that keeps what the layout must not change: the order of keys and
// the digits of numbers as written (nlohmann's own values would reprint them).
struct Value {
    enum class Kind { Scalar, Object, Array };
    Kind kind = Kind::Scalar;
    std::string text;               // a scalar's JSON text
    std::vector<std::string> keys;  // an object's keys, quoted
    // An array's elements or an object's values; in an object items[i] belongs to keys[i], so both
    // must grow together.
    std::vector<Value> items;
};

std::string jsonString(const std::string& s) { return nlohmann::json(s).dump(); }

// "/children/2/image", to say where a fault is.
std::string pointerToken(const std::string& key) {
    // JSON Pointer reserves '~' and '/', so the key a/b becomes a~1b and cannot be taken for two
    // steps.
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    Value root;
    std::string error;

    bool null() override { return add(scalar("null")); }
    bool boolean(bool b) override { return add(scalar(b ? "true" : "false")); }
    bool number_integer(number_integer_t n) override { return add(scalar(std::to_string(n))); }
    bool number_unsigned(number_unsigned_t n) override { return add(scalar(std::to_string(n))); }
    // The parsed double is ignored in favour of the source text, so 1.50 stays 1.50. Integers too
    // big for 64 bits arrive here too and keep their digits.
    bool number_float(number_float_t, const string_t& written) override { return add(scalar(written)); }
    bool string(string_t& s) override { return add(scalar(jsonString(s))); }
    bool binary(binary_t&) override { return false; }  // text JSON has none

    bool start_object(std::size_t) override { return open(Value::Kind::Object); }
    bool start_array(std::size_t) override { return open(Value::Kind::Array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        key_ = jsonString(k);
        for (const auto& seen : open_.back().value.keys) {
            if (seen == key_) {
                const std::string where = pointer();
                error = "duplicate key " + key_ + " at " + (where.empty() ? "the top level" : where);
                return false;
            }
        }
        token_ = pointerToken(k);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
        // Drop nlohmann's "[json.exception.parse_error.101] " prefix.
        std::string what = e.what();
        // Searching backwards from " parse error" finds the bracket that closes the prefix, not a
        // "] " further on in text quoted by the message. Without that phrase the search starts at
        // the end.
        size_t end = what.rfind("] ", what.find(" parse error"));
        error = end == std::string::npos ? what : what.substr(end + 2);
        return false;
    }

private:
    struct Open {
        Value value;
        std::string key;    // under which it goes into its parent
        std::string token;  // its step in the pointer
    };
    // The containers being read, outermost first; each moves into its parent when it closes.
    std::vector<Open> open_;
    std::string key_, token_;

    static Value scalar(std::string text) { return Value{Value::Kind::Scalar, std::move(text), {}, {}}; }

    std::string pointer() const {
        std::string out;
        // Starts at 1 because the root has no step; an empty result therefore means the root
        // itself.
        for (size_t i = 1; i < open_.size(); ++i) out += "/" + open_[i].token;
        return out;
    }

    // The step from the innermost open container to the value that comes next.
    std::string nextToken() const {
        const Value& parent = open_.back().value;
        // In an array, the count of finished items is the index of the next one.
        return parent.kind == Value::Kind::Object ? token_ : std::to_string(parent.items.size());
    }

    bool open(Value::Kind kind) {
        Open o{Value{kind, {}, {}, {}}, {}, {}};
        if (!open_.empty()) {
            // Saved now because keys inside the container overwrite key_: in {"a": {"b": 1}} it
            // holds "b" by the time the inner object closes. Under an array the key is stale, but
            // addTo ignores it.
            o.key = key_;
            o.token = nextToken();
        }
        open_.push_back(std::move(o));
        return true;
    }

    bool close() {
        Open done = std::move(open_.back());
        open_.pop_back();
        if (open_.empty()) {
            root = std::move(done.value);
            return true;
        }
        return addTo(open_.back().value, std::move(done.key), std::move(done.value));
    }

    bool add(Value v) {
        if (open_.empty()) {
            root = std::move(v);
            return true;
        }
        return addTo(open_.back().value, key_, std::move(v));
    }

    static bool addTo(Value& parent, std::string key, Value v) {
        if (parent.kind == Value::Kind::Object) parent.keys.push_back(std::move(key));
        parent.items.push_back(std::move(v));
        return true;
    }
};

// Columns a line takes: UTF-8 continuation bytes take none.
size_t columns(const std::string& s) {
    size_t n = 0;
    // Adds 1 for each byte not of the form 10xxxxxx, so é (C3 A9) counts as one column.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string oneLine(const Value& v) {
    if (v.kind == Value::Kind::Scalar) return v.text;
    const bool object = v.kind == Value::Kind::Object;
    std::string out(1, object ? '{' : '[');
    for (size_t i = 0; i < v.items.size(); ++i) {
        if (i) out += ", ";
        if (object) out += v.keys[i] + ": ";
        out += oneLine(v.items[i]);
    }
    out += object ? '}' : ']';
    return out;
}

bool isNumber(const Value& v) {
    // The first character is enough: other scalars start with a quote, or with the n, t or f of
    // null, true and false.
    return v.kind == Value::Kind::Scalar && (v.text[0] == '-' || (v.text[0] >= '0' && v.text[0] <= '9'));
}

// Numbers and points ([x, y]): a polygon's outline, a curve's samples.
bool isNumberList(const Value& v) {
    return v.kind == Value::Kind::Array && std::all_of(v.items.begin(), v.items.end(), [](const Value& item) {
               // Points nest one level only: [1, [2, 3]] qualifies, [[]] and [[[1]]] do not.
               return isNumber(item) || (item.kind == Value::Kind::Array && !item.items.empty() &&
                                         std::all_of(item.items.begin(), item.items.end(), isNumber));
           });
}

// A long list of numbers or points fills its lines rather than taking one line each.
void printFilled(const Value& v, size_t indent, std::string& out) {
    const std::string inner(indent + 2, ' ');
    std::string row;
    out += "[\n";
    for (size_t i = 0; i < v.items.size(); ++i) {
        std::string piece = oneLine(v.items[i]) + (i + 1 == v.items.size() ? "" : ",");
        // The 1 is the space before the piece, whose comma is already counted. With inner at 2 and
        // a row of 110, a piece of 7 makes 120 and stays, one of 8 starts a new row. A point is
        // never split, and a piece too wide for any row gets one to itself.
        if (!row.empty() && inner.size() + columns(row) + 1 + columns(piece) > kWidth) {
            out += inner + row + "\n";
            row.clear();
        }
        row += (row.empty() ? "" : " ") + piece;
    }
    out += inner + row + "\n" + std::string(indent, ' ') + "]";
}

// `used` columns stand before the value on its line and `after` after it (its comma).
void print(const Value& v, size_t indent, size_t used, size_t after, bool top, std::string& out) {
    std::string line = oneLine(v);
    // Scalars and empty containers cannot be broken, so they stay on the line even at the top or
    // past kWidth. With 10 columns used and a comma after, a container of up to 109 columns stays
    // whole.
    if (v.kind == Value::Kind::Scalar || v.items.empty() || (!top && used + columns(line) + after <= kWidth)) {
        out += line;
        return;
    }
    // Reached at the top level even by a short list, so [1,2] alone becomes "[", "  1, 2" and "]"
    // on three lines.
    if (isNumberList(v)) return printFilled(v, indent, out);
    const bool object = v.kind == Value::Kind::Object;
    const std::string inner(indent + 2, ' ');
    out += object ? "{\n" : "[\n";
    for (size_t i = 0; i < v.items.size(); ++i) {
        const bool last = i + 1 == v.items.size();
        std::string head = object ? v.keys[i] + ": " : std::string();
        out += inner + head;
        // The key's columns and the comma after every member but the last count against the
        // child's width; only the outermost call passes top as true.
        print(v.items[i], indent + 2, inner.size() + columns(head), last ? 0 : 1, false, out);
        out += last ? "\n" : ",\n";
    }
    out += std::string(indent, ' ') + (object ? '}' : ']');
}

}  // namespace

std::string format(const std::string& text) {
    TreeBuilder tree;
    // sax_parse returns false when a handler does; a handler that refuses without setting error
    // gets the plain "not JSON".
    if (!nlohmann::json::sax_parse(text, &tree)) throw Invalid(tree.error.empty() ? "not JSON" : tree.error);
    std::string out;
    print(tree.root, 0, 0, 0, true, out);
    return out + "\n";
}

}  // namespace json_layout
