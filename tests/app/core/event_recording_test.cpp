// The body's events kept for a later writer: whatever was fed comes back the same, to any sink.
#include "quorvel/event_recording.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "page/document_events.hpp"
#include "page/html_writer.hpp"
#include "page/page_charset.hpp"
#include "temp_folder.hpp"

namespace clip2md {
namespace {

// Every event as a line that tells apart what a sink must tell apart: an attribute without a
// value from one with an empty value, raw text from decoded text, an instruction without data
// from one with empty data.
class EventLog final : public quorvel::HtmlEventSink {
  public:
    // Brackets around each part keep empty strings and outer spaces visible. An attribute without
    // a value gives " [hidden]", and one with an empty value gives " [alt]=[]".
    void start_element(std::string_view name,
                       std::span<const quorvel::HtmlAttribute> attributes) override {
        std::string line = "start [" + std::string(name) + "]";
        for (const quorvel::HtmlAttribute& attribute : attributes) {
            line += " [" + std::string(attribute.name) + "]";
            if (attribute.value) {
                line += "=[" + std::string(*attribute.value) + "]";
            }
        }
        lines.push_back(std::move(line));
    }
    void end_element(std::string_view name) override {
        lines.push_back("end [" + std::string(name) + "]");
    }
    void text(std::string_view content, quorvel::TextKind kind) override {
        lines.push_back((kind == quorvel::TextKind::raw ? "raw [" : "text [") +
                        std::string(content) + "]");
    }
    void comment(std::string_view content) override {
        lines.push_back("comment [" + std::string(content) + "]");
    }
    void processing_instruction(std::string_view target,
                                std::optional<std::string_view> data) override {
        // Without data the line ends after the target; with empty data it gains " []", so the two
        // cannot be mistaken for each other.
        lines.push_back("instruction [" + std::string(target) + "]" +
                        (data ? " [" + std::string(*data) + "]" : std::string()));
    }

    // One string per event, in the order of the calls. The strings are copies, so they stay valid
    // after the views passed to the sink are gone, and two logs can be compared as a whole.
    std::vector<std::string> lines;
};

// One event of a case, fed to a sink with its views into the case's own strings.
struct Event {
    // raw is a kind of its own here, though a sink gets both through text() and tells them apart
    // by TextKind.
    enum class Kind { start, end, text, raw, comment, instruction };
    Kind kind;
    std::string name;  // element name, text, comment or target
    // The defaults here and below let a case leave out what its event does not have, as in
    // {K::end, "p"}.
    std::vector<std::pair<std::string, std::optional<std::string>>> attributes = {};
    std::optional<std::string> data = std::nullopt;
};

void feed(const std::vector<Event>& events, quorvel::HtmlEventSink& sink) {
    for (const Event& event : events) {
        switch (event.kind) {
            case Event::Kind::start: {
                // Lives only until the end of this case, and the sink sees it as a span. A sink
                // that keeps events for later has to copy the attributes during the call.
                std::vector<quorvel::HtmlAttribute> attributes;
                // Bound by reference on purpose: the views pushed below must point into the
                // event's own strings. Copies made by the loop would be gone before start_element
                // is called.
                for (const auto& [name, value] : event.attributes) {
                    // The optional is rebuilt by hand so that an attribute without a value stays
                    // without one and does not turn into an empty string.
                    attributes.push_back(
                        {name, value ? std::optional<std::string_view>(*value) : std::nullopt});
                }
                sink.start_element(event.name, attributes);
                break;
            }
            case Event::Kind::end:
                sink.end_element(event.name);
                break;
            case Event::Kind::text:
                sink.text(event.name, quorvel::TextKind::decoded);
                break;
            case Event::Kind::raw:
                sink.text(event.name, quorvel::TextKind::raw);
                break;
            case Event::Kind::comment:
                sink.comment(event.name);
                break;
            case Event::Kind::instruction:
                sink.processing_instruction(
                    event.name,
                    event.data ? std::optional<std::string_view>(*event.data) : std::nullopt);
                break;
        }
    }
}

using K = Event::Kind;

struct ShapeCase {
    std::string_view name;
    std::vector<Event> events;
};

class RecordingShapes : public testing::TestWithParam<ShapeCase> {};

// Replayed, into a log and into the HTML writer, the recording gives what the events give
// directly; a second replay gives the same again.
TEST_P(RecordingShapes, ReplaysExactlyTheEventsFed) {
    const ShapeCase& c = GetParam();
    EventLog direct;
    feed(c.events, direct);
    // The HTML is compared while its writer still exists, here and for the replays, so a writer
    // must have put out all its text by the last event and may not leave any for its destructor.
    std::string direct_html;
    HtmlWriter direct_writer(direct_html);
    feed(c.events, direct_writer);

    quorvel::EventRecording recording;
    feed(c.events, recording);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A new log for each round, because lines pile up in it and a second replay into the same
        // log would double them.
        EventLog replayed;
        recording.replay(replayed);
        // The log shows differences that the HTML can hide, such as one text split into two events
        // or two joined into one.
        EXPECT_EQ(replayed.lines, direct.lines);
        std::string replayed_html;
        HtmlWriter replayed_writer(replayed_html);
        recording.replay(replayed_writer);
        EXPECT_EQ(replayed_html, direct_html);
    }
}

// The order within a case matters: the p without attributes stands between a div and an a that
// have some, so an attribute credited to the wrong element would show up in the log.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RecordingShapes,
    testing::Values(
        ShapeCase{"nothing", {}},
        ShapeCase{"attributes with, without and with empty values",
                  {{K::start,
                    "img",
                    {{"src", "a.png"}, {"alt", ""}, {"hidden", std::nullopt}, {"title", "x"}}},
                   {K::end, "img"}}},
        ShapeCase{"elements without attributes between ones with them",
                  {{K::start, "div", {{"class", "post"}}},
                   {K::start, "p"},
                   {K::start, "a", {{"href", "/x?a=1&b=2"}, {"download", std::nullopt}}},
                   {K::text, "link"},
                   {K::end, "a"},
                   {K::end, "p"},
                   {K::start, "br"},
                   {K::end, "br"},
                   {K::end, "div"}}},
        ShapeCase{"empty texts of both kinds",
                  {{K::start, "p"},
                   {K::text, ""},
                   {K::end, "p"},
                   {K::start, "script"},
                   {K::raw, ""},
                   {K::end, "script"}}},
        ShapeCase{"raw text kept apart from decoded text",
                  {{K::start, "style"},
                   {K::raw, "a > b { content: \"&amp;\" }"},
                   {K::end, "style"},
                   {K::start, "p"},
                   {K::text, "a > b & \"c\""},
                   {K::end, "p"}}},
        ShapeCase{"texts in several pieces stay several",
                  {{K::start, "p"}, {K::text, "一"}, {K::text, "二 "}, {K::end, "p"}}},
        ShapeCase{"deep nesting",
                  {{K::start, "ul"},
                   {K::start, "li"},
                   {K::start, "ul"},
                   {K::start, "li"},
                   {K::start, "blockquote"},
                   {K::start, "em"},
                   {K::text, "deep"},
                   {K::end, "em"},
                   {K::end, "blockquote"},
                   {K::end, "li"},
                   {K::end, "ul"},
                   {K::end, "li"},
                   {K::end, "ul"}}},
        ShapeCase{
            "comments, empty and not",
            {{K::start, "div"}, {K::comment, ""}, {K::comment, " [if IE] -- "}, {K::end, "div"}}},
        ShapeCase{"instructions with, without and with empty data",
                  {{K::start, "div"},
                   {K::instruction, "xml", {}, "version=\"1.0\""},
                   {K::instruction, "php"},
                   {K::instruction, "x", {}, ""},
                   {K::end, "div"}}}),
    [](const testing::TestParamInfo<ShapeCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a name, so whatever is not a
        // lowercase letter becomes "_": "comments, empty and not" turns into
        // "comments__empty_and_not". The results must also be unique, so two cases may not differ
        // in punctuation or digits alone.
        std::string name;
        for (const char c : info.param.name) {
            name += (c >= 'a' && c <= 'z') ? c : '_';
        }
        return name;
    });

class RecordedPages : public TempFolderTest {};

// A whole parsed page, recorded and replayed, is written as the parse writes it directly:
// with no room made beforehand, with room made for the page itself, and with room made for a
// page that promises far fewer events and characters than come.
TEST_F(RecordedPages, ReplayedPageIsWrittenAsTheParsedPage) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(CLIP2MD_SITE_FIXTURES)) {
        // The recursive walk also yields the folders themselves, which cannot be read as pages.
        if (!entry.is_regular_file()) {
            continue;
        }
        SCOPED_TRACE(entry.path().generic_string());
        // The content type given names no charset.
        const std::string page = decode_page(read_file(entry.path()), "text/html");
        std::string direct;
        HtmlWriter direct_writer(direct);
        DocumentEvents().parse(page, direct_writer);
        // Without this check a parse that wrote nothing would pass, since an empty replay equals
        // an empty direct result.
        EXPECT_FALSE(direct.empty());
        // nullopt stands for no call to reserve_for at all. The last entry is the page that
        // promises too little: it has 8 characters and a single element.
        const std::optional<std::string_view> room_for[] = {std::nullopt, page, "<p>a</p>"};
        for (const std::optional<std::string_view>& reserved : room_for) {
            // The number in a failure message tells the rounds apart: 0 when nothing was reserved,
            // 8 for the tiny page, and otherwise the size of the page itself.
            SCOPED_TRACE(reserved ? reserved->size() : 0);
            quorvel::EventRecording recording;
            // Room is made before the parse fills the recording. It may affect only memory, so all
            // three rounds must give the same HTML.
            if (reserved) {
                recording.reserve_for(*reserved);
            }
            DocumentEvents().parse(page, recording);
            std::string replayed;
            HtmlWriter replayed_writer(replayed);
            recording.replay(replayed_writer);
            EXPECT_EQ(replayed, direct);
        }
    }
}

// Looking at one element's starts sees each of them, in order, with its attributes.
TEST(RecordingStarts, VisitsTheStartsOfTheNamedElementInOrder) {
    quorvel::EventRecording recording;
    // The list of events is a temporary that is destroyed when this call ends, while the recording
    // is read afterwards. The recording must therefore hold its own copies of names and values.
    // The a with a src and the text "img" are decoys that must not be visited.
    feed({{K::start, "p"},
          {K::start, "img", {{"src", "1.png"}}},
          {K::end, "img"},
          {K::start, "a", {{"src", "not an image"}}},
          {K::text, "img"},
          {K::end, "a"},
          {K::start, "img", {{"data-src", "2.png"}, {"src", std::nullopt}}},
          {K::end, "img"},
          {K::end, "p"}},
         recording);
    EventLog seen;
    // The callback receives the attributes but not the element's name, so "img" is supplied here
    // to reuse the log's format.
    recording.for_each_start("img", [&](std::span<const quorvel::HtmlAttribute> attributes) {
        seen.start_element("img", attributes);
    });
    // Exactly two lines: the attributes keep their order, and the src without a value in the
    // second img stays without one.
    EXPECT_EQ(seen.lines, (std::vector<std::string>{"start [img] [src]=[1.png]",
                                                    "start [img] [data-src]=[2.png] [src]"}));
}

}  // namespace
}  // namespace clip2md
