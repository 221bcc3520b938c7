#include "selector_matching.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace clip2md {

namespace {

std::string_view name_of(const xmlNode& element) {
    return element.name == nullptr ? std::string_view()
                                   : reinterpret_cast<const char*>(element.name);
}

// The string value of an attribute, as XPath reads it: its text children joined. The HTML
// parser gives an attribute at most one.
std::string attribute_value(const xmlAttr& attribute) {
    std::string value;
    for (const xmlNode* child = attribute.children; child != nullptr; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content != nullptr) {
            value += reinterpret_cast<const char*>(child->content);
        }
    }
    return value;
}

// The class and id of an element; an attribute that is absent is not there at all, which is not
// the same as empty for the id.
struct ElementFacts {
    std::string_view name;
    std::string classes;
    std::string id;
    bool has_id = false;

    explicit ElementFacts(const xmlNode& element) : name(name_of(element)) {
        for (const xmlAttr* attribute = element.properties; attribute != nullptr;
             attribute = attribute->next) {
            if (attribute->ns != nullptr || attribute->name == nullptr) {
                continue;
            }
            const char* attribute_name = reinterpret_cast<const char*>(attribute->name);
            if (std::strcmp(attribute_name, "class") == 0) {
                classes = attribute_value(*attribute);
            } else if (std::strcmp(attribute_name, "id") == 0) {
                id = attribute_value(*attribute);
                has_id = true;
            }
        }
    }
};

// The white space that separates class names: space, tab, carriage return and line feed, and
// no other (not even form feed), as the XPath that the page queries used to be written in has it.
bool separates_classes(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool has_class_token(std::string_view classes, std::string_view wanted) {
    std::size_t at = 0;
    while (at < classes.size()) {
        while (at < classes.size() && separates_classes(classes[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < classes.size() && !separates_classes(classes[at])) {
            ++at;
        }
        if (classes.substr(start, at - start) == wanted && at > start) {
            return true;
        }
    }
    return false;
}

bool compound_matches(const CompoundSelector& compound, const ElementFacts& element) {
    if (!compound.type.empty() && element.name != compound.type) {
        return false;
    }
    for (const std::string& id : compound.ids) {
        if (!element.has_id || element.id != id) {
            return false;
        }
    }
    return std::all_of(compound.classes.begin(), compound.classes.end(),
                       [&](const std::string& c) { return has_class_token(element.classes, c); });
}

}  // namespace

SelectorMatching::SelectorMatching(std::span<const CssSelector> selectors) : selectors_(selectors) {
    for (const CssSelector& selector : selectors_) {
        row_size_ += 2 * selector.compounds.size();
    }
}

void SelectorMatching::open(const xmlNode& element, bool child_of_innermost) {
    const std::size_t parent_row = rows_.size();
    const bool has_parent = child_of_innermost && parent_row != 0;
    rows_.resize(parent_row + row_size_);
    const ElementFacts facts(element);
    unsigned char* const row = rows_.data() + parent_row;
    const unsigned char* const parent = has_parent ? row - row_size_ : nullptr;
    std::size_t offset = 0;
    for (const CssSelector& selector : selectors_) {
        for (std::size_t k = 0; k < selector.compounds.size(); ++k) {
            const std::size_t here = offset + 2 * k;
            const CompoundSelector& compound = selector.compounds[k];
            bool matches = compound_matches(compound, facts);
            if (matches && k > 0) {
                // Compound k - 1 must match ending at the parent (">") or at any ancestor.
                const std::size_t before = here - 2;
                matches = has_parent &&
                          (compound.combinator == Combinator::child ? parent[before] != 0
                                                                    : parent[before + 1] != 0);
            }
            row[here] = matches ? 1 : 0;
            row[here + 1] = (matches || (has_parent && parent[here + 1] != 0)) ? 1 : 0;
        }
        offset += 2 * selector.compounds.size();
    }
}

void SelectorMatching::close() {
    rows_.resize(rows_.size() - row_size_);
}

bool SelectorMatching::innermost_matches(std::size_t index) const {
    std::size_t offset = 0;
    for (std::size_t i = 0; i < index; ++i) {
        offset += 2 * selectors_[i].compounds.size();
    }
    const std::size_t last = offset + 2 * (selectors_[index].compounds.size() - 1);
    return rows_[rows_.size() - row_size_ + last] != 0;
}

}  // namespace clip2md
