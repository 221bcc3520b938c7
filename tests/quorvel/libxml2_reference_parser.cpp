#include "libxml2_reference_parser.hpp"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel_test {

using quorvel::HtmlAttribute;
using quorvel::HtmlEventSink;
using quorvel::TextKind;

namespace {

// libxml2 hands a chunk's length over as an int.
constexpr std::size_t LARGEST_CHUNK = std::size_t{1} << 30;

// How much of a whole document goes to libxml2 at a time.
constexpr std::size_t PARSED_PIECE = std::size_t{256} << 10;

// How much of an unfinished tag is held back at most before it goes to libxml2 anyway.
constexpr std::size_t LONGEST_HELD_TAG = std::size_t{64} << 10;

// Without XML_PARSE_HUGE libxml2 stops at elements nested 256 deep and cuts long texts, and the
// rest of the page would be lost without a word. The page's own charset declarations are
// ignored: the bytes are UTF-8 by the time they get here.
constexpr int PARSE_OPTIONS = HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                              HTML_PARSE_NOWARNING | HTML_PARSE_IGNORE_ENC | XML_PARSE_HUGE;

#if LIBXML_VERSION >= 21200
void ignore_error(void*, const xmlError*) {}
#else
void ignore_error(void*, xmlErrorPtr) {}
#endif

std::string_view view(const xmlChar* text) {
    return text == nullptr ? std::string_view() : reinterpret_cast<const char*>(text);
}

std::string_view view(const xmlChar* text, int length) {
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)};
}

struct ContextFree {
    void operator()(htmlParserCtxt* context) const { htmlFreeParserCtxt(context); }
};

// Parses one document given in pieces: balanced events, pieces split anywhere, a sink's
// exception out of feed() or finish().
class Libxml2ReferenceParser {
  public:
    explicit Libxml2ReferenceParser(HtmlEventSink& sink);
    ~Libxml2ReferenceParser();
    Libxml2ReferenceParser(const Libxml2ReferenceParser&) = delete;
    Libxml2ReferenceParser& operator=(const Libxml2ReferenceParser&) = delete;

    void feed(std::string_view piece);
    void finish();
    bool stopped() const noexcept;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace

struct Libxml2ReferenceParser::State {
    HtmlEventSink& sink;
    std::unique_ptr<htmlParserCtxt, ContextFree> context;
    // The names of the elements reported open, innermost last, as runs of one name: a page
    // that opens the same element again and again without closing it (thousands of <h1> or
    // <pre>) costs one entry, not one per element. libxml2 keeps its names in its dictionary
    // for the life of the parser, so the pointers stay valid.
    struct OpenRun {
        const xmlChar* name;
        std::size_t count;
    };
    std::vector<OpenRun> open;
    std::vector<HtmlAttribute> attributes;
    // The end of the last piece from its last "<" on, when no ">" followed. libxml2's push
    // parser misreads a tag split between pieces in places (an end tag of a script cut after
    // "</" is taken for script text), so a tag goes to it whole whenever it is short enough.
    std::string held;
    std::exception_ptr failure;
    bool stopped = false;
    bool finished = false;

    explicit State(HtmlEventSink& sink_) : sink(sink_) {}

    static State& of(void* user_data) { return *static_cast<State*>(user_data); }

    // Runs one of the sink's callbacks; an exception must not pass through libxml2's C code, so
    // it stops the parse and is thrown again once libxml2 has returned.
    template <typename Call>
    void guarded(Call&& call) {
        if (stopped) {
            return;
        }
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
            halt();
        }
    }

    void halt() noexcept {
        stopped = true;
        if (context != nullptr) {
            xmlStopParser(context.get());
        }
    }

    void push_open(const xmlChar* name) {
        if (!open.empty() && view(open.back().name) == view(name)) {
            ++open.back().count;
        } else {
            open.push_back({name, 1});
        }
    }

    void close_innermost() {
        const xmlChar* const name = open.back().name;
        if (--open.back().count == 0) {
            open.pop_back();
        }
        sink.end_element(view(name));
    }

    static void on_start_element(void* user_data, const xmlChar* name, const xmlChar** pairs) {
        State& state = of(user_data);
        state.guarded([&] {
            state.attributes.clear();
            for (const xmlChar** pair = pairs; pair != nullptr && *pair != nullptr; pair += 2) {
                HtmlAttribute attribute{view(pair[0]), std::nullopt};
                if (pair[1] != nullptr) {
                    attribute.value = view(pair[1]);
                }
                state.attributes.push_back(attribute);
            }
            state.push_open(name);
            state.sink.start_element(view(name), state.attributes);
        });
    }

    // libxml2 closes its elements in order; an end it reports for an element that is not the
    // innermost closes what lies inside first, and one for an element never opened is dropped,
    // so that the sink always sees a well-nested document.
    static void on_end_element(void* user_data, const xmlChar* name) {
        State& state = of(user_data);
        state.guarded([&] {
            const auto match =
                std::find_if(state.open.rbegin(), state.open.rend(),
                             [&](const OpenRun& run) { return view(run.name) == view(name); });
            if (match == state.open.rend()) {
                return;
            }
            // The runs inside the matching one close whole, then one element of it.
            const std::size_t runs_kept = state.open.size() - (match - state.open.rbegin());
            while (state.open.size() > runs_kept) {
                state.close_innermost();
            }
            state.close_innermost();
        });
    }

    static void on_characters(void* user_data, const xmlChar* text, int length) {
        State& state = of(user_data);
        state.guarded([&] { state.sink.text(view(text, length), TextKind::decoded); });
    }

    // The content of script and style, which HTML does not decode.
    static void on_raw_text(void* user_data, const xmlChar* text, int length) {
        State& state = of(user_data);
        state.guarded([&] { state.sink.text(view(text, length), TextKind::raw); });
    }

    static void on_comment(void* user_data, const xmlChar* text) {
        State& state = of(user_data);
        state.guarded([&] { state.sink.comment(view(text)); });
    }

    static xmlSAXHandler event_handler() {
        xmlSAXHandler handler;
        std::memset(&handler, 0, sizeof handler);
        handler.startElement = on_start_element;
        handler.endElement = on_end_element;
        handler.characters = on_characters;
        handler.cdataBlock = on_raw_text;
        handler.comment = on_comment;
        // Marked as a current handler so that libxml2 takes its structured error report, which
        // swallows what the parser would otherwise print on standard error.
        handler.initialized = XML_SAX2_MAGIC;
        handler.serror = ignore_error;
        return handler;
    }

    // Drops the input that libxml2 has parsed. Its push parser drops it by itself only in
    // the middle of text, so a page of nothing but tags (thousands of "<p >") would otherwise
    // be kept whole in its buffer. Later versions drop it as they go.
    void drop_parsed_input() {
#if LIBXML_VERSION < 21100
        if (context->input != nullptr) {
            xmlParserInputShrink(context->input);
        }
#endif
    }

    void parse(std::string_view piece, bool last) {
        while (!piece.empty() && !stopped) {
            const std::size_t length = std::min(piece.size(), LARGEST_CHUNK);
            htmlParseChunk(context.get(), piece.data(), static_cast<int>(length), 0);
            drop_parsed_input();
            piece.remove_prefix(length);
        }
        if (last && !stopped) {
            htmlParseChunk(context.get(), nullptr, 0, 1);
        }
    }

    void feed(std::string_view piece) {
        if (!held.empty()) {
            const std::size_t end = piece.find('>');
            if (end == std::string_view::npos && held.size() + piece.size() <= LONGEST_HELD_TAG) {
                held += piece;
                return;
            }
            const std::size_t taken = end == std::string_view::npos ? piece.size() : end + 1;
            held += piece.substr(0, taken);
            piece.remove_prefix(taken);
            parse(held, false);
            held.clear();
        }
        const std::size_t open = piece.rfind('<');
        if (open != std::string_view::npos && piece.size() - open <= LONGEST_HELD_TAG &&
            piece.find('>', open) == std::string_view::npos) {
            held.assign(piece.substr(open));
            piece = piece.substr(0, open);
        }
        parse(piece, false);
    }

    void rethrow() {
        if (failure) {
            std::rethrow_exception(std::exchange(failure, nullptr));
        }
    }
};

Libxml2ReferenceParser::Libxml2ReferenceParser(HtmlEventSink& sink)
    : state_(std::make_unique<State>(sink)) {
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    (void)initialised;
    xmlSAXHandler handler = State::event_handler();
    state_->context.reset(htmlCreatePushParserCtxt(&handler, state_.get(), nullptr, 0, nullptr,
                                                   XML_CHAR_ENCODING_UTF8));
    if (state_->context == nullptr) {
        throw std::bad_alloc();
    }
    htmlCtxtUseOptions(state_->context.get(), PARSE_OPTIONS);
}

Libxml2ReferenceParser::~Libxml2ReferenceParser() = default;

void Libxml2ReferenceParser::feed(std::string_view piece) {
    if (!state_->stopped) {
        state_->feed(piece);
    }
    state_->rethrow();
}

void Libxml2ReferenceParser::finish() {
    if (state_->stopped || state_->finished) {
        state_->rethrow();
        return;
    }
    state_->finished = true;
    state_->parse(std::exchange(state_->held, {}), true);
    state_->guarded([&] {
        while (!state_->open.empty()) {
            state_->close_innermost();
        }
    });
    state_->rethrow();
}

bool Libxml2ReferenceParser::stopped() const noexcept {
    return state_->stopped;
}

void parse_html_with_libxml2(std::string_view html, HtmlEventSink& sink) {
    Libxml2ReferenceParser parser(sink);
    // In pieces: libxml2 copies what it is given into a buffer of its own, and drops what it
    // has parsed as it goes, so its copy stays the size of a piece rather than of the page.
    while (!html.empty() && !parser.stopped()) {
        const std::size_t piece = std::min(html.size(), PARSED_PIECE);
        parser.feed(html.substr(0, piece));
        html.remove_prefix(piece);
    }
    parser.finish();
}

}  // namespace quorvel_test
