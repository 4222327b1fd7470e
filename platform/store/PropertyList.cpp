/*
 * Turns property-list XML into a Dictionary tree. ReadFile loads the text and hands it to Parse,
 * which checks the plist wrapper, finds its single root element and passes that to ReadValue.
 * ReadValue and ReadDict then call each other down the tree with a depth count. A false from
 * either one travels straight up, so one bad element makes the whole result nullopt, not a partial
 * tree.
 */
#include "platform/store/PropertyList.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>

#include "platform/core/File.h"

namespace platform {
namespace {

bool ReadValue(const pugi::xml_node& node, Dictionary& out, int depth);

// Walks the child elements as alternating keys and values; key holds the name that is waiting for
// its value.
bool ReadDict(const pugi::xml_node& node, Dictionary& out, int depth) {
    out = Dictionary::object();
    std::optional<std::string> key;
    for (const auto& child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            if (key) return false;  // two keys in a row
            key = child.text().as_string();
            continue;
        }
        if (!key) return false;  // a value without its key
        Dictionary value;
        if (!ReadValue(child, value, depth + 1)) return false;
        // A key that appears twice keeps its later value.
        out[*key] = std::move(value);
        key.reset();
    }
    // A key still waiting here had no value after it, so the dict is refused; an empty dict
    // passes.
    return !key;
}

bool ReadValue(const pugi::xml_node& node, Dictionary& out, int depth) {
    // Each level is a stack frame: a file nested without end must not overflow the stack.
    if (depth > PropertyList::MaxDepth) return false;
    const std::string name = node.name();
    const std::string text = node.text().as_string();
    if (name == "string") {
        out = text;
    } else if (name == "true" || name == "false") {
        out = name == "true";
    } else if (name == "integer") {
        long long value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must fill the whole text: "12" is read, while "12a", " 12", "+12" and a value
        // too large for long long fail.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size() || text.empty()) return false;
        out = value;
    } else if (name == "real") {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size()) return false;
        out = value;
    } else if (name == "dict") {
        // The depth is passed on unchanged, since ReadDict adds one for its values.
        return ReadDict(node, out, depth);
    } else if (name == "array") {
        out = Dictionary::array();
        for (const auto& child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            Dictionary value;
            if (!ReadValue(child, value, depth + 1)) return false;
            out.push_back(std::move(value));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::optional<Dictionary> PropertyList::Parse(std::string_view xml) {
    pugi::xml_document document;
    if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
    const auto plist = document.child("plist");
    if (!plist) return std::nullopt;
    pugi::xml_node root;
    for (const auto& child : plist.children()) {
        if (child.type() != pugi::node_element) continue;
        if (root) return std::nullopt;  // one root value only
        root = child;
    }
    if (!root) return std::nullopt;
    Dictionary value;
    // A lone string or number reads without error but is refused as a root.
    if (!ReadValue(root, value, 1) || !(value.is_object() || value.is_array())) return std::nullopt;
    return value;
}

std::optional<Dictionary> PropertyList::ReadFile(const std::filesystem::path& path) {
    std::string text;
    try {
        text = File::ReadAll(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return Parse(text);
}

}  // namespace platform
