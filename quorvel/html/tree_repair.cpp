#include "tree_repair.hpp"

#include <algorithm>
#include <bit>

namespace quorvel::html {

namespace {

using namespace kind;

constexpr std::ptrdiff_t NONE = -1;

constexpr std::size_t A = element("a");
constexpr std::size_t BODY = element("body");
constexpr std::size_t BR = element("br");
constexpr std::size_t BUTTON = element("button");
constexpr std::size_t CAPTION = element("caption");
constexpr std::size_t COL = element("col");
constexpr std::size_t COLGROUP = element("colgroup");
constexpr std::size_t DD = element("dd");
constexpr std::size_t DT = element("dt");
constexpr std::size_t HTML = element("html");
constexpr std::size_t IMG = element("img");
constexpr std::size_t LI = element("li");
constexpr std::size_t OPTGROUP = element("optgroup");
constexpr std::size_t OPTION = element("option");
constexpr std::size_t P = element("p");
constexpr std::size_t TABLE = element("table");
constexpr std::size_t TBODY = element("tbody");
constexpr std::size_t TD = element("td");
constexpr std::size_t TFOOT = element("tfoot");
constexpr std::size_t TH = element("th");
constexpr std::size_t THEAD = element("thead");
constexpr std::size_t TR = element("tr");
constexpr std::initializer_list<std::size_t> HEADINGS = {
    element("h1"), element("h2"), element("h3"), element("h4"), element("h5"), element("h6")};

constexpr std::uint32_t bit(TreeRepair::Boundary boundary) {
    return 1U << boundary;
}

// The searches an open element of these kinds stops.
constexpr std::uint32_t boundaries_of(std::uint32_t kinds) {
    std::uint32_t boundaries = 0;
    if ((kinds & scope_boundary) != 0) {
        boundaries |= bit(TreeRepair::scope);
    }
    if ((kinds & table_scope_boundary) != 0) {
        boundaries |= bit(TreeRepair::table_scope);
    }
    if ((kinds & list) != 0) {
        boundaries |= bit(TreeRepair::list_item_scope);
    }
    if ((kinds & button) != 0) {
        boundaries |= bit(TreeRepair::button_scope);
    }
    if ((kinds & special) != 0) {
        boundaries |= bit(TreeRepair::special_element);
        if ((kinds & transparent_to_items) == 0) {
            boundaries |= bit(TreeRepair::item_search);
        }
    }
    if ((kinds & foreign) == 0) {
        boundaries |= bit(TreeRepair::html_element) | bit(TreeRepair::html_content);
    } else if ((kinds & integration_point) != 0) {
        boundaries |= bit(TreeRepair::html_content);
    }
    return boundaries;
}

std::uint32_t kinds_of(std::optional<std::size_t> element) {
    return element ? ELEMENTS[*element].kinds : 0;
}

// Whether the open element at `target` lies inside the innermost boundary of a search, or is that
// boundary itself: what HTML calls an element "in scope".
bool found_within(std::ptrdiff_t target, std::ptrdiff_t boundary) {
    return target != NONE && target >= boundary;
}

}  // namespace

TreeRepair::TreeRepair(HtmlEventSink& sink) : sink_(sink) {}

TreeRepair::~TreeRepair() = default;

void TreeRepair::start_tag(std::string_view name, std::span<const HtmlAttribute> attributes,
                           bool self_closing) {
    const std::optional<std::size_t> element = find_element(name);
    const std::uint32_t kinds = kinds_of(element);
    if (current_is(foreign) && !current_is(integration_point)) {
        if ((kinds & leaves_foreign) == 0) {
            open_foreign(name, element, kinds, attributes, self_closing);
            return;
        }
        // As in a browser: HTML's own elements cannot be drawn, so an svg or math left open
        // ends where a paragraph, a list or a table starts.
        close_above(innermost(html_content));
    }
    if ((kinds & foreign_root) != 0) {
        open_foreign(name, element, kinds, attributes, self_closing);
        return;
    }
    if (!element && name == "image") {
        // An old spelling that browsers read as img; inside svg it is svg's own image.
        open_html("img", IMG, ELEMENTS[IMG].kinds, attributes);
        return;
    }
    if (element && !close_implied(*element, kinds)) {
        return;
    }
    // A "/>" on anything else is read as ">", as browsers do: `<div/>` opens a div.
    open_html(name, element, kinds, attributes);
}

void TreeRepair::end_tag(std::string_view name) {
    const std::optional<std::size_t> element = find_element(name);
    // A page's own </body> or </html> often comes before more of its content, which a browser
    // still puts in the body: they close at the end of the document.
    if (element == HTML || element == BODY) {
        return;
    }
    if (current_is(foreign)) {
        // Foreign elements close by name alone, as far as the innermost HTML element.
        const std::ptrdiff_t target = innermost_named(name, element);
        if (target != NONE && target > innermost(html_element)) {
            close_through(target);
            return;
        }
        if (element == BR || element == P) {
            close_above(innermost(html_content));
        }
    }
    close_html_end(name, element, kinds_of(element));
}

void TreeRepair::text(std::string_view content, TextKind kind) {
    sink_.text(content, kind);
}

void TreeRepair::comment(std::string_view content) {
    sink_.comment(content);
}

void TreeRepair::finish() {
    while (!open_.empty()) {
        close_innermost();
    }
}

void TreeRepair::open_html(std::string_view name, std::optional<std::size_t> element,
                           std::uint32_t kinds, std::span<const HtmlAttribute> attributes) {
    sink_.start_element(name, attributes);
    if ((kinds & void_element) != 0) {
        sink_.end_element(name);
        return;
    }
    // An HTML title holds text, not HTML again: that kind belongs to svg's title only.
    push(name, element, kinds & ~integration_point);
}

void TreeRepair::open_foreign(std::string_view name, std::optional<std::size_t> element,
                              std::uint32_t kinds, std::span<const HtmlAttribute> attributes,
                              bool self_closing) {
    // Inside svg and math a "/>" does end the element: MathML written by KaTeX has <mspace/>
    // before the annotation that holds the formula's TeX.
    sink_.start_element(name, attributes);
    if (self_closing) {
        sink_.end_element(name);
        return;
    }
    std::uint32_t foreign_kinds = foreign;
    if ((kinds & integration_point) != 0) {
        // HTML inside it is kept there, as it is in a table cell.
        foreign_kinds |= integration_point | special | scope_boundary;
    }
    push(name, element, foreign_kinds);
}

// The ends a start tag implies before it opens. False when the tag opens nothing.
bool TreeRepair::close_implied(std::size_t element, std::uint32_t kinds) {
    // A second html or body adds nothing in a browser: their content joins the first one's.
    if (element == HTML || element == BODY) {
        return element_innermost_[element] == 0;
    }
    if ((kinds & closes_paragraph) != 0) {
        close_paragraph();
    }
    if ((kinds & heading) != 0 && current_is(heading)) {
        close_innermost();
    }
    switch (element) {
        case LI:
            close_item({LI});
            close_paragraph();
            break;
        case DD:
        case DT:
            close_item({DD, DT});
            close_paragraph();
            break;
        case A:
        case BUTTON:
            // A link cannot hold a link, nor a button a button.
            if (const std::ptrdiff_t open = innermost(element);
                found_within(open, innermost(scope))) {
                close_through(open);
            }
            break;
        case TABLE:
            // A table is held by a cell or a caption; one that starts in a table's rows ends
            // the table around it instead.
            if (const std::ptrdiff_t table = innermost(TABLE);
                table != NONE &&
                innermost({TR, TBODY, THEAD, TFOOT, TABLE}) > innermost({TD, TH, CAPTION})) {
                close_through(table);
            }
            break;
        case TR:
            return close_table_part({TR}, {TBODY, THEAD, TFOOT, TABLE});
        case TD:
        case TH:
            return close_table_part({TD, TH}, {TR, TBODY, THEAD, TFOOT, TABLE});
        case TBODY:
        case THEAD:
        case TFOOT:
        case CAPTION:
        case COLGROUP:
            return close_table_part({}, {TABLE});
        case COL:
            return close_table_part({}, {COLGROUP, TABLE});
        case OPTION:
            close_current(OPTION);
            break;
        case OPTGROUP:
            close_current(OPTION);
            close_current(OPTGROUP);
            break;
        default:
            break;
    }
    return true;
}

void TreeRepair::close_html_end(std::string_view name, std::optional<std::size_t> element,
                                std::uint32_t kinds) {
    if (element == BR) {
        // A browser reads </br> as <br>.
        empty_element(name);
        return;
    }
    if ((kinds & void_element) != 0) {
        return;
    }
    if (element == P) {
        // And a </p> with no paragraph open as an empty paragraph.
        if (!close_paragraph()) {
            empty_element(name);
        }
        return;
    }
    if ((kinds & heading) != 0) {
        // Any heading's end closes the open heading, whatever its level.
        const std::ptrdiff_t open = innermost(HEADINGS);
        if (found_within(open, innermost(scope))) {
            close_through(open);
        }
        return;
    }
    std::ptrdiff_t boundary = NONE;
    if (element == TABLE || element == TBODY || element == THEAD || element == TFOOT ||
        element == TR || element == TD || element == TH || element == CAPTION) {
        boundary = innermost(table_scope);
    } else if (element == LI) {
        boundary = std::max(innermost(scope), innermost(list_item_scope));
    } else if ((kinds & (special | formatting)) != 0) {
        // Formatting closes through the blocks inside it, where a browser would reopen it in
        // each of them; nothing closes out of a table cell.
        boundary = innermost(scope);
    } else {
        // An ordinary element (span, a custom element) whose end tag comes after a block it
        // holds stays open: its end tag reaches no further than the innermost special element.
        boundary = innermost(special_element);
    }
    if (const std::ptrdiff_t open = innermost_named(name, element); found_within(open, boundary)) {
        close_through(open);
    }
}

// A block cannot sit in a paragraph: an open p ends before it, unless a table cell or a button
// lies between them. False when no paragraph was open there.
bool TreeRepair::close_paragraph() {
    const std::ptrdiff_t open = innermost(P);
    if (!found_within(open, std::max(innermost(scope), innermost(button_scope)))) {
        return false;
    }
    close_through(open);
    return true;
}

// A list item ends where the next one starts, with whatever it still holds, unless the new item
// is in a list or another block of its own inside it.
void TreeRepair::close_item(std::initializer_list<std::size_t> items) {
    if (const std::ptrdiff_t open = innermost(items); found_within(open, innermost(item_search))) {
        close_through(open);
    }
}

// A row ends where the next row starts, a cell where the next cell does, within their own
// table; the parts of a table with no row or section around them end as well. Outside any table
// a browser ignores them, and their content joins what holds them: false then.
bool TreeRepair::close_table_part(std::initializer_list<std::size_t> parts,
                                  std::initializer_list<std::size_t> containers) {
    if (innermost(TABLE) == NONE) {
        return false;
    }
    const std::ptrdiff_t part = innermost(parts);
    const std::ptrdiff_t container = innermost(containers);
    if (part > container) {
        close_through(part);
    } else {
        close_above(container);
    }
    return true;
}

void TreeRepair::close_current(std::size_t element) {
    if (!open_.empty() && open_.back().innermost_of_name == &element_innermost_[element] &&
        !current_is(foreign)) {
        close_innermost();
    }
}

void TreeRepair::close_through(std::ptrdiff_t position) {
    close_above(position);
    close_innermost();
}

void TreeRepair::close_above(std::ptrdiff_t position) {
    while (static_cast<std::ptrdiff_t>(open_.size()) > position + 1) {
        close_innermost();
    }
}

// The sink hears of the end before the element leaves the stack, so that an exception from the
// sink leaves the stack as the sink knows it.
void TreeRepair::close_innermost() {
    OpenRun& run = open_.back();
    sink_.end_element(run.name);
    if (--run.count == 0) {
        pop_run();
    }
}

void TreeRepair::push(std::string_view name, std::optional<std::size_t> element,
                      std::uint32_t kinds) {
    OpenRun* const current = open_.empty() ? nullptr : &open_.back();
    Mark* innermost_of_name = nullptr;
    if (element) {
        innermost_of_name = &element_innermost_[*element];
        name = ELEMENTS[*element].name;
        if (current != nullptr && current->innermost_of_name == innermost_of_name &&
            current->kinds == kinds) {
            ++current->count;
            return;
        }
    } else {
        if (current != nullptr && !current->listed && current->kinds == kinds &&
            current->name == name) {
            ++current->count;
            return;
        }
        auto named = other_names_.find(name);
        if (named == other_names_.end()) {
            named = other_names_.emplace(std::string(name), 0).first;
        }
        innermost_of_name = &named->second;
        name = named->first;
    }
    // Filled in place: a run built aside and copied in costs more than the rest of the push.
    const std::size_t position = open_.size();
    OpenRun& run = open_.emplace_back();
    run.name = name;
    run.innermost_of_name = innermost_of_name;
    run.count = 1;
    run.kinds = kinds;
    run.outer_of_name = *innermost_of_name;
    run.listed = element.has_value();
    if (position > 0) {
        run.boundaries = open_[position - 1].boundaries;
    }
    const auto mark = static_cast<Mark>(position + 1);
    for (std::uint32_t boundaries = boundaries_of(kinds); boundaries != 0;
         boundaries &= boundaries - 1) {
        run.boundaries[std::countr_zero(boundaries)] = mark;
    }
    *innermost_of_name = mark;
}

void TreeRepair::pop_run() {
    const OpenRun& run = open_.back();
    *run.innermost_of_name = run.outer_of_name;
    if (run.outer_of_name == 0 && !run.listed) {
        other_names_.erase(other_names_.find(run.name));
    }
    open_.pop_back();
}

void TreeRepair::empty_element(std::string_view name) {
    sink_.start_element(name, {});
    sink_.end_element(name);
}

std::ptrdiff_t TreeRepair::innermost(std::size_t element) const {
    return static_cast<std::ptrdiff_t>(element_innermost_[element]) - 1;
}

std::ptrdiff_t TreeRepair::innermost(std::initializer_list<std::size_t> elements) const {
    std::ptrdiff_t found = NONE;
    for (const std::size_t element : elements) {
        found = std::max(found, innermost(element));
    }
    return found;
}

std::ptrdiff_t TreeRepair::innermost_named(std::string_view name,
                                           std::optional<std::size_t> element) const {
    if (element) {
        return innermost(*element);
    }
    const auto named = other_names_.find(name);
    return named == other_names_.end() ? NONE : static_cast<std::ptrdiff_t>(named->second) - 1;
}

std::ptrdiff_t TreeRepair::innermost(Boundary boundary) const {
    return open_.empty() ? NONE
                         : static_cast<std::ptrdiff_t>(open_.back().boundaries[boundary]) - 1;
}

bool TreeRepair::current_is(std::uint32_t kinds) const {
    return !open_.empty() && (open_.back().kinds & kinds) != 0;
}

}  // namespace quorvel::html
