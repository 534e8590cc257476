/*
 * Parses XML with the browser and lets C++ walk the result by number. The JavaScript half keeps a
 * table of DOM nodes; the C++ half holds only numbers, with 0 for no document or no match. A
 * caller gets a document from the factory, parses into it, selects a node by XPath, then reads its
 * name, attributes and children. Each node object shares ownership of its document's handle, and
 * when the last owner goes, the numbers handed out for that document leave the table.
 */
#include "platform/web/dom_xml.h"

#include <emscripten.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

// clang-format off
// Nodes live in a table of the page's, by number; a document's nodes go with it.
EM_JS(void, rt_xml_setup, (), {
    if (Module.rtXml) return;
    Module.rtXml = {nodes: new Map(), docs: new Map(), next: 1,
        add(doc, node) { const id = this.next++; this.nodes.set(id, node); this.docs.get(doc).push(id); return id; },
        text(s) { const n = lengthBytesUTF8(s) + 1, p = _malloc(n); stringToUTF8(s, p, n); return p; }};
});
// A document number, or 0 with the parser's complaint in *error (malloc'ed).
EM_JS(int, rt_xml_parse, (const char* text, char** error), {
    const x = Module.rtXml;
    const doc = new DOMParser().parseFromString(UTF8ToString(text), "application/xml");
    const fault = doc.getElementsByTagName("parsererror")[0];
    if (fault) {
        const line = (fault.textContent || "malformed XML").trim().split("\n").filter(l => l.trim())[0] || "malformed XML";
        HEAPU32[error >> 2] = x.text(line.trim());
        return 0;
    }
    const id = x.next++;
    x.nodes.set(id, doc);
    x.docs.set(id, [id]);
    return id;
});
// Removes the document and each node number handed out for it, since add() files every number
// under its document. An unknown number removes nothing.
EM_JS(void, rt_xml_release, (int doc), {
    const x = Module.rtXml;
    for (const id of x.docs.get(doc) || []) x.nodes.delete(id);
    x.docs.delete(doc);
});
// A match is entered under a new number each time, even if the same node was selected before, so
// the table grows until the document is released.
EM_JS(int, rt_xml_select, (int doc, const char* xpath), {
    const x = Module.rtXml, d = x.nodes.get(doc);
    try {
        const found = d.evaluate(UTF8ToString(xpath), d, null, XPathResult.FIRST_ORDERED_NODE_TYPE, null).singleNodeValue;
        return found ? x.add(doc, found) : 0;
    } catch (e) {
        return 0;  // a malformed expression selects nothing
    }
});
EM_JS(int, rt_xml_is_element, (int node), { return Module.rtXml.nodes.get(node).nodeType === 1 ? 1 : 0; });
// Gives an empty string, not null, for a comment or text node, so name() can unwrap the result
// without a check.
EM_JS(char*, rt_xml_name, (int node), {
    const n = Module.rtXml.nodes.get(node);
    return Module.rtXml.text(n.nodeType === 1 ? n.nodeName : "");
});
// Null tells a missing attribute from one that is present but empty.
EM_JS(char*, rt_xml_attribute, (int node, const char* name), {
    const n = Module.rtXml.nodes.get(node), key = UTF8ToString(name);
    if (n.nodeType !== 1 || !n.hasAttribute(key)) return 0;
    return Module.rtXml.text(n.getAttribute(key));
});
// The children as pugixml keeps them, written as numbers into a malloc'ed list.
EM_JS(int, rt_xml_children, (int doc, int node, int** out), {
    const x = Module.rtXml, n = x.nodes.get(node);
    const kept = Array.from(n.childNodes).filter(c =>
        c.nodeType === 1 || c.nodeType === 8 || c.nodeType === 4 || (c.nodeType === 3 && c.data.trim() !== ""));
    const list = _malloc(4 * Math.max(1, kept.length));
    kept.forEach((c, i) => { HEAP32[(list >> 2) + i] = x.add(doc, c); });
    HEAPU32[out >> 2] = list;
    return kept.length;
});
// clang-format on

namespace platform::web {

namespace {

// Takes over a string that the page's text() allocated: copies it, then frees the original. Null
// becomes no value.
std::optional<std::string> taken(char* text) {
    if (!text) return std::nullopt;
    std::string out = text;
    std::free(text);
    return out;
}

// A parsed document; its nodes keep it alive.
struct DocumentHandle {
    int id = 0;
    ~DocumentHandle() {
        if (id) rt_xml_release(id);
    }
};
using SharedHandle = std::shared_ptr<DocumentHandle>;

class DomNode : public engine::XmlNode {
public:
    DomNode(SharedHandle doc, int node) : doc_(std::move(doc)), node_(node) {}
    bool isElement() const override { return rt_xml_is_element(node_) != 0; }
    std::string name() const override { return *taken(rt_xml_name(node_)); }
    std::optional<std::string> attribute(const std::string& name) const override {
        return taken(rt_xml_attribute(node_, name.c_str()));
    }
    std::vector<std::unique_ptr<engine::XmlNode>> children() const override {
        int* list = nullptr;
        int count = rt_xml_children(doc_->id, node_, &list);
        std::vector<std::unique_ptr<engine::XmlNode>> out;
        for (int i = 0; i < count; ++i) out.push_back(std::make_unique<DomNode>(doc_, list[i]));
        std::free(list);
        return out;
    }

private:
    SharedHandle doc_;
    int node_;
};

class DomDocument : public engine::XmlDocument {
public:
    bool parse(const std::string& text, std::string* error) override {
        // A fresh handle for each parse: nodes from an earlier parse keep the old document through
        // their own share, and a failed parse leaves id 0, which select() answers with null.
        doc_ = std::make_shared<DocumentHandle>();
        char* fault = nullptr;
        doc_->id = rt_xml_parse(text.c_str(), &fault);
        if (doc_->id) return true;
        if (error) *error = *taken(fault);
        else std::free(fault);
        return false;
    }
    bool parseFile(const std::string& path, std::string* error) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // Drops the earlier document here too, so a missing file does not leave old content to
            // select from.
            doc_ = std::make_shared<DocumentHandle>();
            if (error) *error = "File was not found";
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        return parse(text.str(), error);
    }
    std::unique_ptr<engine::XmlNode> select(const std::string& xpath) const override {
        if (!doc_->id) return nullptr;
        int found = rt_xml_select(doc_->id, xpath.c_str());
        if (!found) return nullptr;
        return std::make_unique<DomNode>(doc_, found);
    }

private:
    SharedHandle doc_ = std::make_shared<DocumentHandle>();
};

}  // namespace

std::unique_ptr<engine::XmlDocument> DomXmlFactory::newDocument() {
    // Must come before the other rt_xml calls, as they use the table it makes; a repeated call
    // changes nothing.
    rt_xml_setup();
    return std::make_unique<DomDocument>();
}

}  // namespace platform::web
