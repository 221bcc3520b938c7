/*
 * Produces an article body with its links unwrapped and its images pointed at local names, by two
 * routes whose results can be compared. The text route selects the body as a string, cleans it,
 * scans it for images and splices in the new sources; a small tag scanner serves both the cleaning
 * and the image search. The filter route sends the selected element through BodyCleanup,
 * ImageSources and HtmlWriter during the selection itself. Both routes number the local names from
 * 0 in the order the images are met.
 */
#include "written_body_reference.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include "images/body_images.hpp"
#include "images/image_sources.hpp"
#include "page/body_cleanup.hpp"
#include "page/html_writer.hpp"
#include "page/page_selection.hpp"
#include "quorvel/core/character_classes.hpp"
#include "quorvel/html_events.hpp"

namespace clip2md::testing_support {

namespace {

// The name is a view into the scanned markup and the positions are offsets in it, so a tag is of
// use only while that same string is alive and unchanged.
struct MarkupTag {
    std::string_view name;  // as written
    bool is_end;
    std::size_t start;  // its "<"
    std::size_t end;    // one past its ">"
};

struct MarkupAttribute {
    std::string_view name;             // as written
    std::optional<std::string> value;  // with the entities HtmlWriter writes decoded; nothing
                                       // for an attribute written by name alone
    std::size_t start;                 // the first byte of its name in the markup
    std::size_t end;                   // one past its value (or its name)
};

using character_classes::is_ascii_digit;
using character_classes::is_ascii_letter;
using character_classes::is_html_space;
using character_classes::to_ascii_lower;

// Only the text is lowered while comparing, so the needle must be in lower case already:
// "</script" finds "</SCRIPT". Gives npos when there is no match.
std::size_t find_ignoring_case(std::string_view text, std::string_view lower_needle,
                               std::size_t from) {
    for (std::size_t pos = from; pos + lower_needle.size() <= text.size(); ++pos) {
        std::size_t i = 0;
        while (i < lower_needle.size() && to_ascii_lower(text[pos + i]) == lower_needle[i]) {
            ++i;
        }
        if (i == lower_needle.size()) {
            return pos;
        }
    }
    return std::string_view::npos;
}

// The tag that starts with the "<" at markup[lt], or nothing when that "<" starts no tag.
std::optional<MarkupTag> read_tag(std::string_view markup, std::size_t lt) {
    std::size_t pos = lt + 1;
    const bool is_end = pos < markup.size() && markup[pos] == '/';
    if (is_end) {
        ++pos;
    }
    // A letter must follow "<" or "</", so the "<" of "a < b" is left as text.
    if (pos >= markup.size() || !is_ascii_letter(markup[pos])) {
        return std::nullopt;
    }
    const std::size_t name_start = pos;
    while (pos < markup.size() && (is_ascii_letter(markup[pos]) || is_ascii_digit(markup[pos]))) {
        ++pos;
    }
    const std::string_view name = markup.substr(name_start, pos - name_start);
    // A quoted attribute value may hold ">".
    char quote = 0;
    // A quote opens a value only after "=", with nothing but spaces between. So <a title="x>y">
    // ends at its second ">", while the stray quote in <a b"c> hides nothing and the tag ends at
    // its first ">".
    bool after_equals = false;
    for (; pos < markup.size(); ++pos) {
        const char c = markup[pos];
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '>') {
            return MarkupTag{name, is_end, lt, pos + 1};
        } else if (after_equals && (c == '"' || c == '\'')) {
            quote = c;
        }
        // This runs inside quotes too, but the closing quote clears the flag again, so the last
        // "=" in title="a=" does not make a later quote open a value.
        if (c == '=') {
            after_equals = true;
        } else if (!is_html_space(c)) {
            after_equals = false;
        }
    }
    return std::nullopt;
}

// The entities that HtmlWriter writes in attribute values, and what they stand for.
struct Entity {
    std::string_view written;
    char character;
};
constexpr std::array<Entity, 5> ATTRIBUTE_ENTITIES{{
    {"&amp;", '&'},
    {"&lt;", '<'},
    {"&gt;", '>'},
    {"&quot;", '"'},
    {"&#39;", '\''},
}};

// Decodes in one pass and does not read its own output again: "&amp;lt;" gives "&lt;", not "<". An
// "&" that starts none of the listed entities is copied as it is.
std::string decoded(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto entity =
            std::find_if(ATTRIBUTE_ENTITIES.begin(), ATTRIBUTE_ENTITIES.end(),
                         [&](const Entity& e) { return value.substr(at).starts_with(e.written); });
        if (value[at] == '&' && entity != ATTRIBUTE_ENTITIES.end()) {
            out += entity->character;
            // The loop's own ++at steps over the entity's last byte: for "&amp;", 4 here and 1
            // there.
            at += entity->written.size() - 1;
        } else {
            out += value[at];
        }
    }
    return out;
}

bool tag_name_is(std::string_view name, std::string_view lower) {
    // The sizes are compared first because std::equal reads as many characters from lower as name
    // has.
    return name.size() == lower.size() &&
           std::equal(name.begin(), name.end(), lower.begin(),
                      [](char c, char l) { return to_ascii_lower(c) == l; });
}

// Calls visit for the start and end tags in the order of the text, passing over comments,
// processing instructions and what stands inside script and style elements. Scanning goes on from
// the tag's end, whatever visit does.
void for_each_tag(std::string_view markup, const std::function<void(const MarkupTag&)>& visit) {
    std::size_t pos = 0;
    while (pos < markup.size()) {
        const std::size_t lt = markup.find('<', pos);
        if (lt == std::string_view::npos) {
            return;
        }
        if (markup.compare(lt, 4, "<!--") == 0) {
            const std::size_t close = markup.find("-->", lt + 4);
            // A comment that is never closed takes up the rest of the markup, which ends the scan.
            pos = close == std::string_view::npos ? markup.size() : close + 3;
            continue;
        }
        // One of the two places where the filters depart from the old reading on purpose: a
        // processing instruction's data, which libxml2 writes up to the first ">", is not read for
        // tags (the old reading took a link apart inside it).
        if (markup.compare(lt, 2, "<?") == 0) {
            const std::size_t close = markup.find('>', lt + 2);
            pos = close == std::string_view::npos ? markup.size() : close + 1;
            continue;
        }
        const std::optional<MarkupTag> tag = read_tag(markup, lt);
        if (!tag) {
            // Steps over this "<" alone, so a real tag right after it is still found, as the <br>
            // in "1 < 2<br>".
            pos = lt + 1;
            continue;
        }
        pos = tag->end;
        visit(*tag);
        if (!tag->is_end) {
            // Script and style content is raw text: the "<b" in "if (a<b)" must not be taken for a
            // tag.
            const std::string_view raw_end_tag = tag_name_is(tag->name, "script")  ? "</script"
                                                 : tag_name_is(tag->name, "style") ? "</style"
                                                                                   : "";
            if (!raw_end_tag.empty()) {
                // Stops at the "<" of the end tag, not past it, so the next round visits that tag
                // as well. Without an end tag, min turns npos into the end of the markup.
                pos = std::min(find_ignoring_case(markup, raw_end_tag, pos), markup.size());
                // The filters' other departure: where the end is written inside a comment, the
                // rest of that comment is not read for tags either.
                const std::size_t open = markup.rfind("<!--", pos);
                // Only a comment opened after the start tag counts, and only when it closes beyond
                // the end tag just found. In "<script><!-- </script> a -->" the comment opens at
                // 8, the end tag is found at 13 and the comment ends at 28, so scanning resumes at
                // 28.
                if (open != std::string_view::npos && open >= tag->end) {
                    const std::size_t close = markup.find("-->", open + 4);
                    if (close == std::string_view::npos || close + 3 > pos) {
                        pos = close == std::string_view::npos ? markup.size() : close + 3;
                    }
                }
            }
        }
    }
}

// Expects a start tag: the position after the name is reckoned without the "/" of an end tag.
// Names are given as written and duplicates are kept, in order.
std::vector<MarkupAttribute> tag_attributes(std::string_view markup, const MarkupTag& tag) {
    std::vector<MarkupAttribute> attributes;
    // Past "<" and the name; the tag ends with ">".
    std::size_t pos = tag.start + 1 + tag.name.size();
    const std::size_t last = tag.end - 1;
    const auto skip_space = [&] {
        // Between attributes "/" counts as space, so the end of <img/> does not become an
        // attribute.
        while (pos < last && (is_html_space(markup[pos]) || markup[pos] == '/')) {
            ++pos;
        }
    };
    for (skip_space(); pos < last; skip_space()) {
        MarkupAttribute attribute{{}, std::nullopt, pos, pos};
        while (pos < last && !is_html_space(markup[pos]) && markup[pos] != '=' &&
               markup[pos] != '/') {
            ++pos;
        }
        attribute.name = markup.substr(attribute.start, pos - attribute.start);
        attribute.end = pos;
        // Looks past spaces for "=" without moving pos. So src = "x" is one attribute, while in
        // alt src="x" the search from alt stops at the "s" and alt stays without a value.
        std::size_t after_name = pos;
        while (after_name < last && is_html_space(markup[after_name])) {
            ++after_name;
        }
        if (after_name < last && markup[after_name] == '=') {
            pos = after_name + 1;
            while (pos < last && is_html_space(markup[pos])) {
                ++pos;
            }
            std::size_t value_start = pos;
            std::size_t value_end = pos;
            if (pos < last && (markup[pos] == '"' || markup[pos] == '\'')) {
                // Limited to the tag's closing ">", so a quote without a partner cannot carry the
                // value beyond the tag.
                const std::size_t close = std::min(markup.find(markup[pos], pos + 1), last);
                value_start = pos + 1;
                value_end = close;
                pos = std::min(close + 1, last);
            } else {
                // Unlike in a name, "/" does not end an unquoted value: src=/a/b.png is read
                // whole.
                while (pos < last && !is_html_space(markup[pos])) {
                    ++pos;
                }
                value_end = pos;
            }
            attribute.value = decoded(markup.substr(value_start, value_end - value_start));
            attribute.end = pos;
        }
        if (attribute.name.empty()) {
            ++pos;  // a stray "=": never an attribute
            continue;
        }
        attributes.push_back(std::move(attribute));
    }
    return attributes;
}

// A value written as HtmlWriter writes one, in double quotes.
void append_attribute_value(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    out += '"';
}

}  // namespace

// Only the tags are replaced, so the text within a link stays: x<a href="u">y</a><br>z becomes
// "xy", a line feed and "z".
std::string clean_written_body(std::string_view markup) {
    std::string out;
    out.reserve(markup.size());
    std::size_t copied = 0;  // markup before this is in out
    // Copies the untouched markup up to the tag, adds the replacement and moves copied past the
    // tag. Tags must therefore come in ascending order, as for_each_tag gives them.
    const auto replace = [&](const MarkupTag& tag, std::string_view with) {
        out.append(markup.substr(copied, tag.start - copied));
        out.append(with);
        copied = tag.end;
    };
    for_each_tag(markup, [&](const MarkupTag& tag) {
        if (tag_name_is(tag.name, "a")) {
            replace(tag, "");
        } else if (tag_name_is(tag.name, "br") && !tag.is_end) {
            replace(tag, "\n");
        }
    });
    out.append(markup.substr(copied));
    return out;
}

std::vector<WrittenImage> find_written_images(std::string_view body, std::string_view page_url) {
    std::vector<WrittenImage> images;
    for_each_tag(body, [&](const MarkupTag& tag) {
        if (tag.is_end || !tag_name_is(tag.name, "img")) {
            return;
        }
        const std::vector<MarkupAttribute> attributes = tag_attributes(body, tag);
        std::vector<quorvel::HtmlAttribute> events;
        events.reserve(attributes.size());
        // name_end is the place just after "<img", where a src is put in if the tag has none.
        WrittenImage image{{}, tag.start, tag.start + 1 + tag.name.size(), std::nullopt, 0};
        for (const MarkupAttribute& attribute : attributes) {
            events.push_back({attribute.name, attribute.value});
            // The first src is the one to be replaced; a repeated one stays in the tag as it is.
            if (tag_name_is(attribute.name, "src") && !image.src_start) {
                image.src_start = attribute.start;
                image.src_end = attribute.end;
            }
        }
        // An image without a request address is left out of the list, so its tag is later copied
        // unchanged.
        if (std::optional<std::string> address = image_request_address(events, page_url)) {
            image.address = std::move(*address);
            images.push_back(std::move(image));
        }
    });
    return images;
}

// The images must be in ascending order and come from this very body, because their offsets are
// used to cut it. With the source local/0.png, <img src="a.png" alt=""> becomes <img
// src="local/0.png" alt="">, and <img alt="x"> becomes <img src="local/0.png" alt="x">.
std::string with_written_image_sources(std::string_view body, std::span<const WrittenImage> images,
                                       std::span<const std::string> sources) {
    std::string out;
    out.reserve(body.size());
    std::size_t copied = 0;
    // Stops at the shorter list; images beyond it keep the source they had.
    for (std::size_t i = 0; i < images.size() && i < sources.size(); ++i) {
        const WrittenImage& image = images[i];
        const std::size_t from = image.src_start.value_or(image.name_end);
        out.append(body.substr(copied, from - copied));
        out += image.src_start ? "src=" : " src=";
        append_attribute_value(out, sources[i]);
        // Where a src was there, its name and value are skipped as a whole. Otherwise nothing is
        // dropped and copying goes on right after the tag's name.
        copied = image.src_start ? image.src_end : image.name_end;
    }
    out.append(body.substr(copied));
    return out;
}

namespace {

std::string local_copy(std::size_t index) {
    return "local/" + std::to_string(index) + ".png";
}

}  // namespace

PointedBody pointed_by_text(const std::string& page, const CssSelector& selector,
                            std::string_view page_url) {
    const CssSelector selectors[] = {selector};
    const std::optional<std::string> body = select_on_page(page, selectors).front();
    // When nothing on the page matches, both the HTML and the image list are empty.
    if (!body) {
        return {};
    }
    // Cleaning comes first, because removing tags shifts the text and would make image offsets
    // taken earlier wrong.
    const std::string cleaned = clean_written_body(*body);
    const std::vector<WrittenImage> images = find_written_images(cleaned, page_url);
    PointedBody pointed;
    std::vector<std::string> sources;
    for (const WrittenImage& image : images) {
        pointed.images.push_back(image.address);
        // sources.size() is read before the new entry is added, so the first image gets
        // local/0.png.
        sources.push_back(local_copy(sources.size()));
    }
    pointed.html = with_written_image_sources(cleaned, images, sources);
    return pointed;
}

PointedBody pointed_by_filters(const std::string& page, const CssSelector& selector,
                               std::string_view page_url) {
    const CssSelector selectors[] = {selector};
    PointedBody pointed;
    // The chain is built from its far end: the writer on the output string, ImageSources on the
    // writer, BodyCleanup on ImageSources. Being destroyed in reverse, each goes before the one it
    // was built on.
    HtmlWriter writer(pointed.html);
    ImageSources images(&writer, std::string(page_url), [&](std::string_view address) {
        pointed.images.emplace_back(address);
        // The address has been added already, hence the minus 1: the first image gets index 0, the
        // same name as in pointed_by_text.
        return local_copy(pointed.images.size() - 1);
    });
    BodyCleanup cleanup(images);
    select_on_page(page, selectors, ElementConsumer{0, cleanup});
    return pointed;
}

}  // namespace clip2md::testing_support
