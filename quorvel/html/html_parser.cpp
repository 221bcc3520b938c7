#include "quorvel/html_parser.hpp"

#include "html_tokenizer.hpp"
#include "tree_repair.hpp"

namespace quorvel {

namespace {

// Passes events on until the parse is stopped. The tree repair may report several events for
// one tag (the ends it implies), and none of them may reach a sink that has asked to stop.
class UntilStopped final : public HtmlEventSink {
  public:
    explicit UntilStopped(HtmlEventSink& sink) : sink_(sink) {}

    bool stopped = false;

    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override {
        if (!stopped) {
            sink_.start_element(name, attributes);
        }
    }
    void end_element(std::string_view name) override {
        if (!stopped) {
            sink_.end_element(name);
        }
    }
    void text(std::string_view content, TextKind kind) override {
        if (!stopped) {
            sink_.text(content, kind);
        }
    }
    void comment(std::string_view content) override {
        if (!stopped) {
            sink_.comment(content);
        }
    }

  private:
    HtmlEventSink& sink_;
};

}  // namespace

struct HtmlParser::State {
    UntilStopped events;
    html::TreeRepair repair;
    html::HtmlTokenizer tokenizer;
    bool finished = false;

    explicit State(HtmlEventSink& sink) : events(sink), repair(events), tokenizer(repair) {}

    void halt() noexcept {
        events.stopped = true;
        tokenizer.stop();
    }

    // A sink's exception leaves the tokenizer and the tree repair halfway through a token:
    // nothing more is read.
    template <typename Step>
    void run(Step&& step) {
        try {
            step();
        } catch (...) {
            halt();
            throw;
        }
    }
};

HtmlParser::HtmlParser(HtmlEventSink& sink) : state_(std::make_unique<State>(sink)) {}

HtmlParser::~HtmlParser() = default;

void HtmlParser::feed(std::string_view piece) {
    if (!state_->events.stopped) {
        state_->run([&] { state_->tokenizer.feed(piece); });
    }
}

void HtmlParser::finish() {
    if (state_->events.stopped || state_->finished) {
        return;
    }
    state_->finished = true;
    state_->run([&] {
        state_->tokenizer.finish();
        if (!state_->events.stopped) {
            state_->repair.finish();
        }
    });
}

void HtmlParser::stop() noexcept {
    state_->halt();
}

bool HtmlParser::stopped() const noexcept {
    return state_->events.stopped;
}

// Read in place: the tokenizer copies only a token that the end of the input leaves unfinished.
void parse_html(std::string_view html, HtmlEventSink& sink) {
    HtmlParser parser(sink);
    parser.feed(html);
    parser.finish();
}

}  // namespace quorvel
