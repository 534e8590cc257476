#pragma once
// Finds an XML document by one of three kinds of path and returns the child
// nodes of a selected node.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform.h"

enum class XmlPathType : int32_t { Content = 0, Local = 1, Resources = 2 };

class XmlExtend {
public:
    using NodeList = std::vector<std::unique_ptr<engine::XmlNode>>;

    // Content: path is the XML text itself. Local: the file path + ".xml" in
    // the data folder. Resources: the game resource "Xml/" + path.
    // nullopt (with the error logged) when nothing could be loaded or
    // rootname selects nothing.
    static std::optional<NodeList> GetXmlNodeList(engine::XmlDocument& xml, const std::string& path,
                                                  const std::string& rootname, XmlPathType type);
};
