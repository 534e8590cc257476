/*
 * Settles the language, from the forced choice or else the device, and fills
 * StringClass::stringDict with the texts for it. onCreated does both in that order, because
 * loading picks its text attribute by the language field. Current answers by the same rule before
 * that field is set.
 */
#include "services/language_manager.h"

#include <charconv>

#include "engine/scene.h"
#include "services/string_class.h"
#include "services/xml_extend.h"

ENGINE_REGISTER(LanguageManager);

namespace {

constexpr const char* kTextTable = "TessivarA";
constexpr const char* kTextRoot = "Strings";

std::string systemLanguage() {
    engine::Scene* scene = engine::Scene::current();
    // "Unknown" is not "English", so a device without a system service gets the Chinese texts.
    return scene && scene->platform().system ? scene->platform().system->language() : "Unknown";
}

// A decimal integer, optionally signed, with surrounding blanks allowed.
std::optional<int32_t> parseId(const std::string& text) {
    // For " +12 " the blanks are cut, the plus is skipped, as std::from_chars rejects it, and 12
    // results. "12a" fails because parsing stops before the end, and a number too large for
    // int32_t fails through ec.
    size_t first = text.find_first_not_of(" \t\r\n");
    size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    if (*begin == '+') ++begin;
    int32_t id = 0;
    auto [p, ec] = std::from_chars(begin, end, id);
    if (ec != std::errc{} || p != end) return std::nullopt;
    return id;
}

}  // namespace

void LanguageManager::describe(engine::TypeBuilder<LanguageManager>& t) { t.field("myLanguage", &LanguageManager::myLanguage); }

std::string LanguageManager::LanguageFor(MyLanguage forced) {
    if (forced == MyLanguage::English) return "English";
    if (forced == MyLanguage::Chinese) return "Chinese";
    return systemLanguage();
}

std::string LanguageManager::Current() {
    engine::Scene* scene = engine::Scene::current();
    const LanguageManager* manager = scene ? scene->findActive<LanguageManager>() : nullptr;
    if (!manager) return systemLanguage();
    // An empty language means onCreated has not run yet; LanguageFor then gives the value it will
    // store.
    return manager->language.empty() ? LanguageFor(manager->myLanguage) : manager->language;
}

void LanguageManager::onCreated() {
    language = LanguageFor(myLanguage);
    engine::logInfo("************** current language : " + language + " ***************");
    LoadStringXml();
}

void LanguageManager::LoadStringXml() {
    engine::Scene* scene = engine::Scene::current();
    if (!scene || !scene->platform().xml) {
        engine::logError("LanguageManager: no XML reader");
        return;
    }
    auto xml = scene->platform().xml->newDocument();
    auto nodes = XmlExtend::GetXmlNodeList(*xml, kTextTable, kTextRoot, XmlPathType::Resources);
    if (!nodes) return;  // the table stays as it was

    auto& table = StringClass::stringDict;
    // Cleared only once the new nodes are in hand, so a failed read keeps the old texts.
    table.clear();
    const char* textAttribute = IsEnglish(language) ? "text_en" : "text_cn";
    for (const auto& node : *nodes) {
        if (!node->isElement()) {
            engine::logError("LanguageManager: " + std::string(kTextTable) + " holds a node that is not an element");
            return;
        }
        auto idText = node->attribute("id");
        auto id = idText ? parseId(*idText) : std::nullopt;
        // A bad or missing id ends the load; entries added before it stay in the table.
        if (!id) {
            engine::logError("LanguageManager: " + std::string(kTextTable) + ": id '" + idText.value_or("") +
                             "' is not a decimal integer");
            return;
        }
        // The first entry for an id wins.
        table.emplace(*id, node->attribute(textAttribute).value_or(""));
    }
}
