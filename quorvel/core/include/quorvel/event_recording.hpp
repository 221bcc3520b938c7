// A stretch of parser events kept to be read later, when what it says decides how it is read
// (an article body whose images are fetched before the Markdown writer points at them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvel/html_events.hpp"

namespace quorvel {

// Records the events it is given and replays them, in the same order and with the same names,
// attributes, texts and kinds, into any sink, as often as asked. Everything the events carry is
// copied into one character buffer and a few arrays of fixed-size entries, so that a large body
// costs a handful of allocations rather than one per event.
class EventRecording final : public HtmlEventSink {
  public:
    void start_element(std::string_view name, std::span<const HtmlAttribute> attributes) override;
    void end_element(std::string_view name) override;
    void text(std::string_view content, TextKind kind) override;
    void comment(std::string_view content) override;
    void processing_instruction(std::string_view target,
                                std::optional<std::string_view> data) override;

    // Makes room for the events of a part of page at once, so that a large body is kept
    // without its buffers being copied as they grow (and the memory they leave touched again);
    // more events than the page promises are still kept.
    void reserve_for(std::string_view page);

    void replay(HtmlEventSink& sink) const;

    // Calls visit with the attributes of each recorded start of an element named name, in
    // order: a look at the recording without replaying all of it.
    template <typename Visit>
    void for_each_start(std::string_view name, Visit&& visit) const {
        std::vector<HtmlAttribute> attributes;
        for (const Event& event : events_) {
            if (event.kind == Kind::start && chars(event.first) == name) {
                visit(std::span<const HtmlAttribute>(attributes_of(event, attributes)));
            }
        }
    }

  private:
    enum class Kind : std::uint8_t { start, end, text, raw_text, comment, instruction };

    // Where a string is in the character buffer; an absent one (an attribute or an instruction
    // without a value) has no offset. Offsets of 32 bits keep an event at 20 bytes, half of what
    // machine words take: a large body holds millions of events, and a recording past 4 GiB of
    // characters is refused (std::length_error).
    struct Chars {
        std::uint32_t offset;
        std::uint32_t size;
    };
    static constexpr std::uint32_t ABSENT = static_cast<std::uint32_t>(-1);

    struct Attribute {
        Chars name;
        Chars value;
    };

    // first: the name, text or target; second: an instruction's data, or for a start the first
    // of its attributes with their count as its size.
    struct Event {
        Chars first;
        Chars second;
        Kind kind;
    };

    Chars keep(std::string_view s);
    Chars keep(std::optional<std::string_view> s);
    std::string_view chars(Chars where) const;
    std::optional<std::string_view> optional_chars(Chars where) const;
    // The event's attributes, rebuilt in storage (reused between calls).
    std::vector<HtmlAttribute>& attributes_of(const Event& event,
                                              std::vector<HtmlAttribute>& storage) const;

    std::string chars_;
    std::vector<Attribute> attributes_;
    std::vector<Event> events_;
};

}  // namespace quorvel
