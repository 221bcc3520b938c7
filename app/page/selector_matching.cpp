#include "page/selector_matching.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "quorvel/core/character_classes.hpp"

namespace clip2md {

namespace {

// The name, class and id of an element as the parser reports it; a value missing where an
// attribute has none reads as empty. An absent id is not the same as an empty one.
struct ElementFacts {
    std::string_view name;
    std::string_view classes;
    std::string_view id;
    bool has_id = false;

    ElementFacts(std::string_view element_name, std::span<const quorvel::HtmlAttribute> attributes)
        : name(element_name) {
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            if (attribute.name == "class") {
                classes = attribute.value.value_or(std::string_view());
            } else if (attribute.name == "id") {
                id = attribute.value.value_or(std::string_view());
                has_id = true;
            }
        }
    }
};

// Class names are separated by XPath's white space, which has no form feed, rather than HTML's:
// a class matches where the usual XPath form of a class selector would match it.
constexpr auto separates_classes = character_classes::is_xpath_space;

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
                       [&](const std::string& c) { return has_class_token(element.classes, c); }) &&
           std::none_of(compound.negations.begin(), compound.negations.end(),
                        [&](const CompoundSelector& n) { return compound_matches(n, element); });
}

}  // namespace

SelectorMatching::SelectorMatching(std::span<const CssSelector> selectors) : selectors_(selectors) {
    for (const CssSelector& selector : selectors_) {
        row_size_ += 2 * selector.compounds.size();
    }
}

void SelectorMatching::open(std::string_view name,
                            std::span<const quorvel::HtmlAttribute> attributes,
                            bool child_of_innermost) {
    const std::size_t parent_row = rows_.size();
    const bool has_parent = child_of_innermost && parent_row != 0;
    rows_.resize(parent_row + row_size_);
    const ElementFacts facts(name, attributes);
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
