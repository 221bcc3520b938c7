// Turns the tags of a document, in the order the page has them, into a well-nested stream of
// elements as a browser would build it: implied ends, void elements, stray and misnested end
// tags. No tree is kept, only the elements still open, so memory follows the nesting depth and
// time the length of the page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "element_kinds.hpp"
#include "quorvel/html_events.hpp"
#include "token_sink.hpp"

namespace quorvel::html {

class TreeRepair final : public TokenSink {
  public:
    explicit TreeRepair(HtmlEventSink& sink);
    TreeRepair(const TreeRepair&) = delete;
    TreeRepair& operator=(const TreeRepair&) = delete;
    ~TreeRepair();

    void start_tag(std::string_view name, std::span<const HtmlAttribute> attributes,
                   bool self_closing) override;
    void end_tag(std::string_view name) override;
    void text(std::string_view content, TextKind kind) override;
    void comment(std::string_view content) override;

    // Closes every element still open, innermost first: the end of the document.
    void finish();

    // Where the searches for an open element stop.
    enum Boundary : std::uint8_t {
        scope,
        table_scope,
        list_item_scope,
        button_scope,
        special_element,
        item_search,
        html_element,
        html_content,
        boundary_count,
    };

  private:
    // A position in `open_` plus one; 0 for none. Each open run costs far more memory than the
    // 2^32 runs this can count would leave room for.
    using Mark = std::uint32_t;

    // Consecutive open elements of one name and kind, nested one in the other: a page that
    // opens the same element again and again without closing it (thousands of <div>) costs one
    // entry, not one per element.
    struct OpenRun {
        // Names the table's entry, or the key of `other_names_` while the run is open.
        std::string_view name;
        // Where the innermost run of this name is marked: in `element_innermost_` or in
        // `other_names_`.
        Mark* innermost_of_name;
        std::size_t count;
        std::uint32_t kinds;
        // The next run of the same name further out, restored as innermost when this one
        // closes.
        Mark outer_of_name;
        // The innermost run of each boundary, this one included: every search for an open
        // element is a look-up, not a walk down the stack.
        std::array<Mark, boundary_count> boundaries;
        // Whether the name is in the table, or else in `other_names_`.
        bool listed;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    HtmlEventSink& sink_;
    std::vector<OpenRun> open_;
    std::array<Mark, ELEMENTS.size()> element_innermost_{};
    // The names outside the table that are open now; a name leaves when its last element
    // closes, so that a page of many different names costs no more than its depth.
    std::unordered_map<std::string, Mark, NameHash, std::equal_to<>> other_names_;

    void open_html(std::string_view name, std::optional<std::size_t> element, std::uint32_t kinds,
                   std::span<const HtmlAttribute> attributes);
    void open_foreign(std::string_view name, std::optional<std::size_t> element,
                      std::uint32_t kinds, std::span<const HtmlAttribute> attributes,
                      bool self_closing);
    bool close_implied(std::size_t element, std::uint32_t kinds);
    void close_html_end(std::string_view name, std::optional<std::size_t> element,
                        std::uint32_t kinds);
    bool close_paragraph();
    void close_item(std::initializer_list<std::size_t> items);
    bool close_table_part(std::initializer_list<std::size_t> parts,
                          std::initializer_list<std::size_t> containers);
    void close_current(std::size_t element);
    void close_through(std::ptrdiff_t position);
    void close_above(std::ptrdiff_t position);
    void close_innermost();
    void push(std::string_view name, std::optional<std::size_t> element, std::uint32_t kinds);
    void pop_run();
    void empty_element(std::string_view name);

    std::ptrdiff_t innermost(std::size_t element) const;
    std::ptrdiff_t innermost(std::initializer_list<std::size_t> elements) const;
    std::ptrdiff_t innermost_named(std::string_view name, std::optional<std::size_t> element) const;
    std::ptrdiff_t innermost(Boundary boundary) const;
    bool current_is(std::uint32_t kinds) const;
};

}  // namespace quorvel::html
