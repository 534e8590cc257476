/*
 * Wraps a pugixml tree in the engine's document and node interfaces. A document parses into a
 * shared xml_document, and select() and children() hand out nodes that hold a share of it as well
 * as their pugixml handle. Parse errors come back as false with a text and an offset, and XPath
 * errors as no match, so callers need no pugixml types.
 */
#include "platform/xml/pugi_xml.h"

#include <pugixml.hpp>

namespace platform {

namespace {

// Comments are parsed so callers see them as the non-element children they are.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments;

using SharedDocument = std::shared_ptr<pugi::xml_document>;

class PugiNode : public engine::XmlNode {
public:
    // The handle in node_ owns nothing and points into the tree, so doc_ must be kept with it.
    // Sharing keeps the document alive but not its content: a second parse replaces the tree, and
    // nodes taken before it must not be used.
    PugiNode(SharedDocument doc, pugi::xml_node node) : doc_(std::move(doc)), node_(node) {}
    bool isElement() const override { return node_.type() == pugi::node_element; }
    std::string name() const override { return node_.name(); }
    std::optional<std::string> attribute(const std::string& name) const override {
        pugi::xml_attribute a = node_.attribute(name.c_str());
        // A missing attribute gives nullopt, while one written as a="" gives an empty string.
        if (!a) return std::nullopt;
        return std::string(a.value());
    }
    std::vector<std::unique_ptr<engine::XmlNode>> children() const override {
        std::vector<std::unique_ptr<engine::XmlNode>> out;
        // Text and comment children are included, so callers that want elements must test
        // isElement().
        for (pugi::xml_node c : node_.children()) out.push_back(std::make_unique<PugiNode>(doc_, c));
        return out;
    }

private:
    SharedDocument doc_;
    pugi::xml_node node_;
};

class PugiDocument : public engine::XmlDocument {
public:
    bool parse(const std::string& text, std::string* error) override {
        return report(doc_->load_buffer(text.data(), text.size(), kParseOptions), error);
    }
    bool parseFile(const std::string& path, std::string* error) override {
        return report(doc_->load_file(path.c_str(), kParseOptions), error);
    }
    std::unique_ptr<engine::XmlNode> select(const std::string& xpath) const override {
        try {
            // Takes the first match in document order. An expression that matches an attribute has
            // no node here and so returns null.
            pugi::xml_node found = doc_->select_node(xpath.c_str()).node();
            if (!found) return nullptr;
            return std::make_unique<PugiNode>(doc_, found);
        } catch (const pugi::xpath_exception&) {
            return nullptr;  // a malformed expression selects nothing
        }
    }

private:
    // A failed parse leaves an empty document, never half a tree.
    bool report(const pugi::xml_parse_result& r, std::string* error) {
        if (r) return true;
        // Also drops what pugixml had built before the error, which it would otherwise leave in
        // the tree.
        doc_->reset();
        if (error) *error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return false;
    }
    SharedDocument doc_ = std::make_shared<pugi::xml_document>();
};

}  // namespace

std::unique_ptr<engine::XmlDocument> PugiXmlFactory::newDocument() { return std::make_unique<PugiDocument>(); }

}  // namespace platform
