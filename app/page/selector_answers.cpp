/*
 * Follows a page's parse events and collects the answer to each selector in a single pass. An
 * element answer goes from searching to writing to done as its element opens and closes, while its
 * events are passed to an HTML writer, a consumer or both; a text answer gathers one text node and
 * goes straight to done. Depth counts tie each closing event to the element that began an answer
 * or a left-out stretch. The all-answered callback runs when the last answer is done, and take()
 * comes after the events.
 */
#include "page/selector_answers.hpp"

#include <algorithm>
#include <utility>

namespace clip2md {

SelectorAnswers::SelectorAnswers(std::span<const CssSelector> selectors, std::size_t room,
                                 std::function<void()> all_answered)
    : selectors_(selectors),
      room_(room),
      all_answered_(std::move(all_answered)),
      matching_(selectors),
      answers_(selectors.size()),
      unanswered_(selectors.size()) {}

// To be called before the events start, since the writer is created when the element opens. The
// left_out indices are copied, but the consumer is kept by address and must outlive the events. An
// index out of range throws std::out_of_range.
void SelectorAnswers::send_element_events(std::size_t index, quorvel::HtmlEventSink& consumer,
                                          bool write_html, std::span<const std::size_t> left_out) {
    answers_.at(index).consumer = &consumer;
    answers_.at(index).write_html = write_html;
    answers_.at(index).left_out.assign(left_out.begin(), left_out.end());
}

template <typename Event>
void SelectorAnswers::to_writing_answers(Event&& event) {
    if (writing_ == 0) {
        return;
    }
    for (Answer& answer : answers_) {
        if (answer.state != Answer::State::writing) {
            continue;
        }
        if (answer.writer) {
            event(*answer.writer);
        }
        // Leaving out affects the consumer alone; a writer on the same answer still gets the whole
        // element.
        if (answer.consumer != nullptr && answer.leaving_out == 0) {
            event(*answer.consumer);
        }
    }
}

void SelectorAnswers::start_element(std::string_view name,
                                    std::span<const quorvel::HtmlAttribute> attributes) {
    settle_text();
    matching_.open(name, attributes, depth_ > 0);
    // Counted before the loop, so the outermost element has depth 1 and 0 is free to mean that
    // nothing is being left out.
    ++depth_;
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        Answer& answer = answers_[i];
        // States change before the event is sent on, so a new answer receives its own start tag
        // and a consumer never sees the start of a left-out element. Inside a left-out element no
        // further check is made, which keeps the outermost one's depth as the place to resume.
        if (answer.state == Answer::State::searching && !selectors_[i].selects_text &&
            matching_.innermost_matches(i)) {
            start_writing(answer);
        } else if (answer.state == Answer::State::writing && answer.leaving_out == 0 &&
                   is_left_out(answer)) {
            answer.leaving_out = depth_;
        }
    }
    to_writing_answers([&](quorvel::HtmlEventSink& sink) { sink.start_element(name, attributes); });
}

// Whether the innermost element, inside answer's, is one to keep from its consumer.
bool SelectorAnswers::is_left_out(const Answer& answer) const {
    return std::any_of(answer.left_out.begin(), answer.left_out.end(), [&](std::size_t i) {
        // An answer that began writing at this very element still counts as not done, so the
        // element is left out whichever of the two answers comes first in the loop.
        return answers_[i].state != Answer::State::done && matching_.innermost_matches(i);
    });
}

void SelectorAnswers::start_writing(Answer& answer) {
    answer.state = Answer::State::writing;
    answer.depth = depth_;
    // Makes the answer an empty string rather than nothing, which is how an answer sent only to a
    // consumer still shows that its element was found.
    answer.value.emplace();
    if (answer.write_html) {
        answer.value->reserve(room_);
        answer.writer.emplace(*answer.value);
    }
    ++writing_;
}

void SelectorAnswers::end_element(std::string_view name) {
    settle_text();
    // Sent before the states change: the writer gets its element's end tag, and a consumer does
    // not get the end of an element left out from it.
    to_writing_answers([&](quorvel::HtmlEventSink& sink) { sink.end_element(name); });
    for (Answer& answer : answers_) {
        if (answer.leaving_out == depth_) {
            answer.leaving_out = 0;
        }
        if (answer.state == Answer::State::writing && answer.depth == depth_) {
            answer.state = Answer::State::done;
            answer.writer.reset();
            --writing_;
            answer_done();
        }
    }
    matching_.close();
    --depth_;
}

void SelectorAnswers::text(std::string_view content, quorvel::TextKind kind) {
    // Pieces of one kind arriving in a row form one node: "ab" then "c" give "abc". Only the start
    // of a node looks for text answers, and settling marks them done, so a later text child of the
    // same element is ignored.
    if (text_kind_ != kind) {
        // A text of another kind is another node (raw text after decoded, say).
        settle_text();
        text_kind_ = kind;
        for (std::size_t i = 0; i < answers_.size() && depth_ > 0; ++i) {
            Answer& answer = answers_[i];
            if (answer.state == Answer::State::searching && selectors_[i].selects_text &&
                matching_.innermost_matches(i)) {
                answer.takes_text = true;
                answer.value.emplace();
            }
        }
    }
    for (Answer& answer : answers_) {
        if (answer.takes_text) {
            answer.value->append(content);
        }
    }
    to_writing_answers([&](quorvel::HtmlEventSink& sink) { sink.text(content, kind); });
}

void SelectorAnswers::comment(std::string_view content) {
    settle_text();
    to_writing_answers([&](quorvel::HtmlEventSink& sink) { sink.comment(content); });
}

void SelectorAnswers::processing_instruction(std::string_view target,
                                             std::optional<std::string_view> data) {
    settle_text();
    to_writing_answers(
        [&](quorvel::HtmlEventSink& sink) { sink.processing_instruction(target, data); });
}

// A text node grows while more text arrives for it; any other event ends it.
void SelectorAnswers::settle_text() {
    if (!text_kind_) {
        return;
    }
    text_kind_.reset();
    for (Answer& answer : answers_) {
        if (answer.takes_text) {
            answer.takes_text = false;
            answer.state = Answer::State::done;
            answer_done();
        }
    }
}

void SelectorAnswers::answer_done() {
    // Each answer gets here once, on turning done, so the callback runs at most once, and not at
    // all with no selectors.
    if (--unanswered_ == 0 && all_answered_) {
        all_answered_();
    }
}

std::vector<std::optional<std::string>> SelectorAnswers::take() {
    // A text node that was still open when the events ended is completed here. Answers still
    // searching come out as nothing; the others are moved out, so a second call would not give
    // them again.
    settle_text();
    std::vector<std::optional<std::string>> values;
    values.reserve(answers_.size());
    for (Answer& answer : answers_) {
        values.push_back(std::move(answer.value));
    }
    return values;
}

}  // namespace clip2md
