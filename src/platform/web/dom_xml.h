#pragma once
// XML documents parsed by the browser (DOMParser) and queried with its XPath,
// seen as pugixml shows them to the desktop game: elements, comments and
// text that is not only blanks; no declarations, processing instructions or
// doctypes.
#include "engine/platform.h"

namespace platform::web {

class DomXmlFactory : public engine::XmlFactory {
public:
    std::unique_ptr<engine::XmlDocument> newDocument() override;
};

}  // namespace platform::web
