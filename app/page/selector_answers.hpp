// What each CSS selector selects on a page, found from the parser's events as they arrive: the
// states of each selector's answer (searching, writing, done), and where an answer's events go.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page/css_selector.hpp"
#include "page/html_writer.hpp"
#include "page/selector_matching.hpp"
#include "quorvel/html_events.hpp"

namespace clip2md {

// For each selector, in order, the first node in document order that it selects: for a selector
// ending in "::text", the text of the first text child of an element it matches (its pieces
// joined, up to the next event that is not text of the same kind); otherwise the first element
// it matches, written as HTML by an HtmlWriter. Nothing where a selector selects nothing.
//
// The events must describe one document: every element ended, inside out (an end at the top of
// the document is not reported while something may still be added to it).
class SelectorAnswers final : public quorvel::HtmlEventSink {
  public:
    // room: how long an element's HTML can be at most but for escapes (the page's length); that
    // much is reserved once for an answer being written, so that it is never copied as it grows.
    // all_answered runs once, when the last answer is done, so that parsing may stop.
    SelectorAnswers(std::span<const CssSelector> selectors, std::size_t room,
                    std::function<void()> all_answered);

    // The events of the element that selectors[index] selects, from its start to its end, go to
    // consumer too (a Markdown writer, say); with write_html false they go there instead of the
    // HTML writer, and the answer, once found, is empty.
    // Elements that one of left_out's selectors selects (its "::text" aside) while that selector
    // has no answer yet, and everything inside them, inside the element are kept from consumer.
    void send_element_events(std::size_t index, quorvel::HtmlEventSink& consumer, bool write_html,
                             std::span<const std::size_t> left_out = {});

    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, quorvel::TextKind kind) override;
    void comment(std::string_view content) override;
    void processing_instruction(std::string_view target,
                                std::optional<std::string_view> data) override;

    // The answers, taken out; nothing more may be reported after.
    std::vector<std::optional<std::string>> take();

  private:
    struct Answer {
        enum class State { searching, writing, done };
        State state = State::searching;
        std::size_t depth = 0;    // an element being written: its depth among the open ones
        bool takes_text = false;  // the text now arriving is this "::text" answer's
        std::optional<std::string> value;
        std::optional<HtmlWriter> writer;
        quorvel::HtmlEventSink* consumer = nullptr;
        bool write_html = true;
        std::vector<std::size_t> left_out;  // see send_element_events()
        std::size_t leaving_out = 0;        // the depth of the element kept from the consumer, or 0
    };

    // Calls event(sink) for each sink of each answer being written.
    template <typename Event>
    void to_writing_answers(Event&& event);
    void start_writing(Answer& answer);
    bool is_left_out(const Answer& answer) const;
    void answer_done();
    void settle_text();

    std::span<const CssSelector> selectors_;
    std::size_t room_;
    std::function<void()> all_answered_;
    SelectorMatching matching_;
    std::vector<Answer> answers_;  // never resized: each writer holds its answer's value
    std::size_t depth_ = 0;        // elements open
    std::size_t writing_ = 0;      // answers being written
    std::size_t unanswered_;       // answers not done yet
    std::optional<quorvel::TextKind> text_kind_;  // of the text node that the last event was
};

}  // namespace clip2md
