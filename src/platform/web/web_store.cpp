/*
 * Loads a map of 32-bit integers from one localStorage entry and writes the whole map back when a
 * batch changes something. Two script functions do the browser calls and hand back malloc'd text,
 * which taken() turns into owned strings. open() runs load() before anyone gets the store, so
 * get() and all() answer from values_ without touching the page again. kept_ turns false when the
 * first read throws, and from then on write() changes memory only.
 */
#include "platform/web/web_store.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>

// clang-format off
// The stored text, or null when there is none; "\x01" + why when the page
// cannot read its storage at all.
EM_JS(char*, rt_storage_get, (const char* key), {
    let text;
    try {
        text = window.localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
    } catch (e) {
        text = String.fromCharCode(1) + e.name + ": " + e.message;
    }
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// Empty when written, else why not.
EM_JS(char*, rt_storage_set, (const char* key, const char* value), {
    let why = "";
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    } catch (e) {
        why = e.name + ": " + e.message;
    }
    const size = lengthBytesUTF8(why) + 1;
    const out = _malloc(size);
    stringToUTF8(why, out, size);
    return out;
});
// clang-format on

namespace platform::web {

namespace {

// Takes ownership of text from the script functions: copies it, then frees the buffer they
// malloc'd, so a pointer must be passed here only once. Null stays distinct from an empty string,
// which is how load() tells a missing entry from one that holds something.
std::optional<std::string> taken(char* text) {
    if (!text) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

}  // namespace

StoredValues readStoredValues(const std::string& text) {
    StoredValues out;
    // With exceptions turned off, bad text gives a discarded value, which the next check turns
    // into a reason.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        out.unusable = "not JSON";
        return out;
    }
    if (!j.is_object()) {
        out.unusable = "not an object of keys and integers";
        return out;
    }
    for (auto& [key, value] : j.items()) {
        // The type test comes first because get() throws on a string or an object. 2147483647 is
        // accepted, 2147483648 is refused, and so is 1.0, which JSON parsing keeps as a float.
        if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            value.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            // One bad entry refuses the whole text, so the values read before it are dropped and a
            // caller never gets part of a store.
            out.values.clear();
            out.unusable = "\"" + key + "\" is not a 32-bit integer";
            return out;
        }
        out.values[key] = static_cast<int32_t>(value.get<int64_t>());
    }
    return out;
}

std::string writeStoredValues(const std::map<std::string, int32_t>& values) {
    // Starting from an explicit object makes an empty map print as {}; a default json value would
    // print null, which readStoredValues() refuses.
    nlohmann::json j = nlohmann::json::object();
    for (auto& [key, value] : values) j[key] = value;
    return j.dump();
}

std::unique_ptr<WebStore> WebStore::open(engine::Log& log, const std::string& key) {
    std::unique_ptr<WebStore> store(new WebStore(log, key));
    store->load();
    return store;
}

void WebStore::load() {
    std::optional<std::string> text = taken(rt_storage_get(key_.c_str()));
    if (!text) return;
    // The \x01 marker cannot be mistaken for saved progress, since writeStoredValues() text starts
    // with a brace.
    if (!text->empty() && text->front() == '\x01') {
        kept_ = false;
        log_.error("progress store: this page may not keep anything (" + text->substr(1) +
                   "); progress lasts until the page is closed");
        return;
    }
    StoredValues stored = readStoredValues(*text);
    if (stored.unusable.empty()) {
        values_ = std::move(stored.values);
        return;
    }
    // What was there stays readable beside the fresh store.
    std::string aside = key_ + ".corrupt-" + std::to_string(std::time(nullptr));
    // rt_storage_set returns text on success as well as on failure, so the optional is
    // dereferenced without a test.
    std::string why = *taken(rt_storage_set(aside.c_str(), text->c_str()));
    std::string where = "localStorage \"" + key_ + "\"";
    if (why.empty())
        log_.error("progress store " + where + " is unusable (" + stored.unusable + "); moved it to \"" + aside +
                   "\" and starting from defaults");
    else
        log_.error("progress store " + where + " is unusable (" + stored.unusable +
                   ") and cannot be kept aside (" + why + "); starting from defaults");
}

std::optional<int32_t> WebStore::get(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void WebStore::write(const Writes& batch) {
    bool changed = false;
    for (const auto& [key, value] : batch) {
        // try_emplace leaves an existing value alone and reports whether the key was new. A new
        // key counts as a change; writing 3 over a stored 3 does not, and so costs no save.
        auto [it, fresh] = values_.try_emplace(key, value);
        if (!fresh && it->second == value) continue;  // already kept
        it->second = value;
        changed = true;
    }
    // An empty batch leaves changed false, so batch.front() in the error line below has an entry
    // to name.
    if (!changed || !kept_) return;
    // One setItem holds the whole batch, so a reload finds all of it or none.
    std::string why = *taken(rt_storage_set(key_.c_str(), writeStoredValues(values_).c_str()));
    // A failed save is only logged. values_ keeps the new numbers, and because each save writes
    // the whole map, the next change tries them again.
    if (!why.empty()) log_.error("could not save " + batch.front().first + " to localStorage \"" + key_ + "\": " + why);
}

std::vector<std::pair<std::string, int32_t>> WebStore::all() { return {values_.begin(), values_.end()}; }

}  // namespace platform::web
