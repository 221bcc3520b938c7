#include "quorvel/event_recording.hpp"

#include <limits>
#include <stdexcept>

namespace quorvel {

namespace {

// An offset or a count as the recording keeps it: below its mark of an absent string.
std::uint32_t narrow(std::size_t n) {
    if (n >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("an event recording holds at most 4 GiB");
    }
    return static_cast<std::uint32_t>(n);
}

}  // namespace

EventRecording::Chars EventRecording::keep(std::string_view s) {
    // Checked at the string's end, which no offset or size inside it passes.
    narrow(chars_.size() + s.size());
    const Chars where{static_cast<std::uint32_t>(chars_.size()),
                      static_cast<std::uint32_t>(s.size())};
    chars_.append(s);
    return where;
}

EventRecording::Chars EventRecording::keep(std::optional<std::string_view> s) {
    return s ? keep(*s) : Chars{ABSENT, 0};
}

std::string_view EventRecording::chars(Chars where) const {
    return std::string_view(chars_).substr(where.offset, where.size);
}

std::optional<std::string_view> EventRecording::optional_chars(Chars where) const {
    if (where.offset == ABSENT) {
        return std::nullopt;
    }
    return chars(where);
}

std::vector<HtmlAttribute>& EventRecording::attributes_of(
    const Event& event, std::vector<HtmlAttribute>& storage) const {
    storage.clear();
    for (std::uint32_t i = 0; i < event.second.size; ++i) {
        const Attribute& attribute = attributes_[event.second.offset + i];
        storage.push_back({chars(attribute.name), optional_chars(attribute.value)});
    }
    return storage;
}

// The characters kept, names, attribute values and texts decoded, are about as many as the
// page's. Each "<" opens at most one element, or closes one when it is "</"; every element
// comes with its end, and there is at most one text after each "<" and one before the first.
void EventRecording::reserve_for(std::string_view page) {
    std::size_t tags = 0;
    std::size_t end_tags = 0;
    for (std::size_t at = page.find('<'); at != std::string_view::npos;
         at = page.find('<', at + 1)) {
        ++tags;
        end_tags += page.substr(at + 1).starts_with('/') ? 1 : 0;
    }
    chars_.reserve(page.size());
    events_.reserve(2 * (tags - end_tags) + tags + 1);
}

void EventRecording::start_element(std::string_view name,
                                   std::span<const HtmlAttribute> attributes) {
    events_.push_back(Event{
        keep(name), Chars{narrow(attributes_.size()), narrow(attributes.size())}, Kind::start});
    for (const HtmlAttribute& attribute : attributes) {
        attributes_.push_back(Attribute{keep(attribute.name), keep(attribute.value)});
    }
}

void EventRecording::end_element(std::string_view name) {
    events_.push_back(Event{keep(name), Chars{ABSENT, 0}, Kind::end});
}

void EventRecording::text(std::string_view content, TextKind kind) {
    events_.push_back(Event{keep(content), Chars{ABSENT, 0},
                            kind == TextKind::raw ? Kind::raw_text : Kind::text});
}

void EventRecording::comment(std::string_view content) {
    events_.push_back(Event{keep(content), Chars{ABSENT, 0}, Kind::comment});
}

void EventRecording::processing_instruction(std::string_view target,
                                            std::optional<std::string_view> data) {
    const Chars kept_target = keep(target);
    events_.push_back(Event{kept_target, keep(data), Kind::instruction});
}

void EventRecording::replay(HtmlEventSink& sink) const {
    std::vector<HtmlAttribute> attributes;
    for (const Event& event : events_) {
        switch (event.kind) {
            case Kind::start:
                sink.start_element(chars(event.first), attributes_of(event, attributes));
                break;
            case Kind::end:
                sink.end_element(chars(event.first));
                break;
            case Kind::text:
                sink.text(chars(event.first), TextKind::decoded);
                break;
            case Kind::raw_text:
                sink.text(chars(event.first), TextKind::raw);
                break;
            case Kind::comment:
                sink.comment(chars(event.first));
                break;
            case Kind::instruction:
                sink.processing_instruction(chars(event.first), optional_chars(event.second));
                break;
        }
    }
}

}  // namespace quorvel
