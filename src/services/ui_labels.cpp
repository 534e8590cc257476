/*
 * Looks up interface texts by key in a table read from XML at the first request and kept until the
 * next boot. The language is settled at that read, through LanguageManager::Current.
 */
#include "services/ui_labels.h"

#include <map>

#include "engine/scene.h"
#include "services/language_manager.h"
#include "services/xml_extend.h"

namespace {

constexpr const char* kTable = "ui_labels";
constexpr const char* kRoot = "Labels";

struct Table {
    bool loaded = false;
    // std::less<> lets find take the string_view key without building a string.
    std::map<std::string, std::string, std::less<>> labels;
};

Table& table() {
    static Table t;
    return t;
}

ENGINE_RESET_ON_BOOT([] { table() = Table{}; });

// Read on first use: the screens ask before the language manager is created.
void load(Table& t) {
    // Set before anything can fail, so a missing reader or table is tried once per boot and not at
    // every lookup.
    t.loaded = true;
    engine::Scene* scene = engine::Scene::current();
    if (!scene || !scene->platform().xml) {
        engine::logError("UiLabels: no XML reader");
        return;
    }
    auto xml = scene->platform().xml->newDocument();
    auto nodes = XmlExtend::GetXmlNodeList(*xml, kTable, kRoot, XmlPathType::Resources);
    if (!nodes) return;
    const char* textAttribute = LanguageManager::IsEnglish(LanguageManager::Current()) ? "text_en" : "text_cn";
    for (const auto& node : *nodes) {
        if (!node->isElement()) continue;  // comments
        auto key = node->attribute("key");
        if (!key) {
            engine::logError(std::string("UiLabels: a label of ") + kTable + " has no key");
            continue;
        }
        // emplace keeps the first label when a key occurs twice; a missing text becomes an empty
        // string.
        t.labels.emplace(*key, node->attribute(textAttribute).value_or(""));
    }
}

}  // namespace

std::string UiLabels::Text(std::string_view key) {
    Table& t = table();
    if (!t.loaded) load(t);
    if (auto it = t.labels.find(key); it != t.labels.end()) return it->second;
    engine::logError("UiLabels: no label '" + std::string(key) + "'");
    // The key itself stands in for a missing label, so the screen still shows something.
    return std::string(key);
}

std::string UiLabels::Text(std::string_view key, int value) {
    std::string text = Text(key);
    // Replaces the first "{0}" only, three characters long: "Level {0}" with 7 gives "Level 7". A
    // text without it is returned unchanged.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}
