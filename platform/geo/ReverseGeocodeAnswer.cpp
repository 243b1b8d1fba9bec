/*
 * The answer is parsed into a tree, its status is checked, and the components of the first result
 * are scanned in order until one is typed as a country.
 */
#include "platform/geo/ReverseGeocodeAnswer.h"

#include <cstring>
#include <pugixml.hpp>

namespace kv {
namespace {

// Searches depth-first at any level and gives an empty node when nothing matches.
pugi::xml_node FirstElement(const pugi::xml_node& root, const char* name) {
    return root.find_node([name](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
    });
}

struct Component {
    bool country = false;
    std::optional<std::string> code;
};

// Each component names its own code: the "short_name" of an earlier component never stands in for
// a country component that lacks one.
Component ReadComponent(const pugi::xml_node& node) {
    Component component;
    for (const pugi::xml_node& part : node.children()) {
        if (std::strcmp(part.name(), "short_name") == 0) component.code = part.child_value();
        // A component may carry several "type" children; one that says "country" is enough,
        // wherever it stands among them.
        if (std::strcmp(part.name(), "type") == 0 && std::strcmp(part.child_value(), "country") == 0)
            component.country = true;
    }
    return component;
}

}  // namespace

std::optional<std::string> ReverseGeocodeAnswer::CountryCode(std::string_view xml) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) return std::nullopt;
    const pugi::xml_node status = FirstElement(doc, "status");
    if (!status || std::strcmp(status.child_value(), "OK") != 0) return std::nullopt;
    const pugi::xml_node result = FirstElement(doc, "result");
    // An empty result node has no children, so a missing "result" falls through to nullopt.
    for (const pugi::xml_node& node : result.children("address_component")) {
        Component component = ReadComponent(node);
        // The first country component decides, even when it has no code.
        if (component.country) return component.code;
    }
    return std::nullopt;
}

}  // namespace kv
