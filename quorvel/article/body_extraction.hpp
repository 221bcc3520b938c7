// The second reading of a page: the events of the blocks chosen as the body, less what the
// verdicts leave out and the inline elements that are never text (hidden ones, scripts), kept
// in a recording.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "body_choice.hpp"
#include "quorvel/event_recording.hpp"
#include "quorvel/html_events.hpp"

namespace quorvel::article {

class BodyExtraction final : public HtmlEventSink {
  public:
    // The document's block (0) has no element of its own: when it is the body, everything is,
    // from the first event.
    BodyExtraction(const std::vector<Verdict>& verdicts, EventRecording& body)
        : verdicts_(verdicts), body_(body), body_depth_(verdicts.at(0) == Verdict::body ? 1 : 0) {}

    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, TextKind kind) override;
    void comment(std::string_view) override {}

    // Whether any text but white space was kept.
    bool kept_text() const { return kept_text_; }

  private:
    const std::vector<Verdict>& verdicts_;
    EventRecording& body_;
    std::uint32_t next_block_ = 1;
    // Elements open inside the body being kept, and inside an element being left out.
    std::uint32_t body_depth_;
    std::uint32_t skip_depth_ = 0;
    // Inside code, whose spans are the code's own (a "comment" class there marks a comment of
    // the program, not a comment section).
    std::uint32_t code_depth_ = 0;
    bool kept_text_ = false;
};

}  // namespace quorvel::article
