#pragma once
// The engine's XML documents over pugixml. Nodes keep their document alive,
// so a node list outlives the document object that produced it.
#include "engine/platform.h"

namespace platform {

class PugiXmlFactory : public engine::XmlFactory {
public:
    std::unique_ptr<engine::XmlDocument> newDocument() override;
};

}  // namespace platform
