/*
 * Loads XML from a resource, from a file in the data folder or from the path string itself, parses
 * it into the caller's document and returns the child nodes of one selected node. Failures all end
 * in GetXmlNodeList, which logs them and returns nullopt, so load only has to report true or
 * false.
 */
#include "services/xml_extend.h"

#include "engine/scene.h"

namespace {

// Resources are named without their extension; texts are stored as .xml.
constexpr const char* kResourceFolder = "Xml/";
constexpr const char* kResourceExtension = ".xml";

bool load(engine::XmlDocument& xml, const std::string& path, XmlPathType type, std::string* error) {
    engine::Scene* scene = engine::Scene::current();
    switch (type) {
        case XmlPathType::Resources: {
            // The path "ui_labels" becomes "Xml/ui_labels"; the extension is added only for the
            // read, so the error message shows the bare name.
            std::string name = kResourceFolder + path;
            auto text = scene && scene->platform().resources
                            ? scene->platform().resources->readText(name + kResourceExtension)
                            : std::nullopt;
            if (!text) {
                *error = "no text resource " + name;
                return false;
            }
            return xml.parse(*text, error);
        }
        case XmlPathType::Local: {
            if (!scene || !scene->platform().system) {
                *error = "no data folder for " + path;
                return false;
            }
            return xml.parseFile(scene->platform().system->dataFolder() + "/" + path + ".xml", error);
        }
        case XmlPathType::Content: return xml.parse(path, error);
    }
    *error = "unknown xml path type " + std::to_string(static_cast<int32_t>(type));
    // Reached only by a value cast from outside the enum, since each named case returns.
    return false;
}

}  // namespace

std::optional<XmlExtend::NodeList> XmlExtend::GetXmlNodeList(engine::XmlDocument& xml, const std::string& path,
                                                             const std::string& rootname, XmlPathType type) {
    std::string error;
    if (!load(xml, path, type, &error)) {
        engine::logError("XmlExtend: " + error);
        return std::nullopt;
    }
    auto root = xml.select(rootname);
    if (!root) {
        // For Content the path is the whole document, so the log describes it instead of printing
        // it.
        std::string source = type == XmlPathType::Content ? std::string("the given XML text") : path;
        engine::logError("XmlExtend: " + source + " has no node " + rootname);
        return std::nullopt;
    }
    return root->children();
}
