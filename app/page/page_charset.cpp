/*
 * Works out which charset a page's bytes are in and converts them to UTF-8. A byte-order mark
 * decides alone; otherwise labels from the Content-Type header, from a meta tag near the start of
 * the page and the UTF-8 default form a list without duplicates, which decoding walks until the
 * platform knows one. The meta tag is found by scanning the raw bytes, with no HTML parser
 * involved. A separate check judges by the Content-Type alone whether an answer may be a web page.
 */
#include "page/page_charset.hpp"

#include <algorithm>
#include <array>

#include "platform/charset.hpp"
#include "quorvel/core/ascii_text.hpp"
#include "quorvel/core/utf8.hpp"

namespace clip2md {

namespace {

using quorvel::core::ascii_lowercase;
using quorvel::core::is_well_formed_utf8;
using quorvel::core::to_valid_utf8;
using quorvel::core::trim_html_space;
using quorvel::core::utf16_to_utf8;

constexpr std::string_view UTF8 = "utf-8";
constexpr std::string_view UTF16_BIG_ENDIAN = "utf-16be";
constexpr std::string_view UTF16_LITTLE_ENDIAN = "utf-16le";

// Byte-order marks and the charset each one settles, before anything the page or its header
// says: browsers decode by the mark alone.
struct ByteOrderMark {
    std::string_view bytes;
    std::string_view charset;
};
// The three marks differ in their first byte, so at most one can match and their order here does
// not matter.
constexpr std::array<ByteOrderMark, 3> BYTE_ORDER_MARKS{{
    {"\xEF\xBB\xBF", UTF8},
    {"\xFE\xFF", UTF16_BIG_ENDIAN},
    {"\xFF\xFE", UTF16_LITTLE_ENDIAN},
}};

// The result points into the static table, not into bytes, so it stays valid after decode_page
// erases the mark from the page. Null means that the page has no mark.
const ByteOrderMark* byte_order_mark(std::string_view bytes) {
    for (const ByteOrderMark& mark : BYTE_ORDER_MARKS) {
        if (bytes.starts_with(mark.bytes)) {
            return &mark;
        }
    }
    return nullptr;
}

// A label this platform knows by the name of its charset, so that two labels of one charset
// make one candidate; any other label as it is given, in lower case.
std::string normalised_label(std::string_view label) {
    const std::string_view name = platform::charset_name(label);
    return name.empty() ? ascii_lowercase(trim_html_space(label)) : std::string(name);
}

// The charset parameter of a Content-Type value such as «text/html; charset="GBK"», or "".
std::string charset_parameter(std::string_view content_type) {
    std::size_t pos = content_type.find(';');
    while (pos != std::string_view::npos) {
        const std::size_t next = content_type.find(';', pos + 1);
        // For the last parameter next is npos, and the huge length that results is cut by substr
        // to the end of the text.
        const std::string_view parameter = content_type.substr(pos + 1, next - pos - 1);
        const std::size_t equals = parameter.find('=');
        if (equals != std::string_view::npos &&
            ascii_lowercase(trim_html_space(parameter.substr(0, equals))) == "charset") {
            std::string_view value = trim_html_space(parameter.substr(equals + 1));
            // Quotes are removed only as a matching pair; the size check keeps a value that is a
            // lone quote from being taken for both its opening and its closing one.
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front()) {
                value = value.substr(1, value.size() - 2);
            }
            return std::string(value);
        }
        pos = next;
    }
    return {};
}

// Reads the attributes of one start tag, from just after its name up to its ">".
class TagAttributes {
  public:
    TagAttributes(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}

    // The next attribute's lower-case name and its value; false at the end of the tag.
    bool next(std::string& name, std::string_view& value) {
        while (pos_ < text_.size() &&
               (character_classes::is_html_space(text_[pos_]) || text_[pos_] == '/')) {
            ++pos_;
        }
        if (pos_ >= text_.size() || text_[pos_] == '>') {
            return false;
        }
        // Every call moves forward even on odd input: a stray "=" gives an empty name, and the "="
        // is then consumed with the value after it, so the caller's loop comes to an end.
        const std::size_t name_start = pos_;
        while (pos_ < text_.size() && !character_classes::is_html_space(text_[pos_]) &&
               text_[pos_] != '=' && text_[pos_] != '>' && text_[pos_] != '/') {
            ++pos_;
        }
        name = ascii_lowercase(text_.substr(name_start, pos_ - name_start));
        value = {};
        skip_spaces();
        if (pos_ < text_.size() && text_[pos_] == '=') {
            ++pos_;
            skip_spaces();
            value = read_value();
        }
        return true;
    }

  private:
    void skip_spaces() {
        while (pos_ < text_.size() && character_classes::is_html_space(text_[pos_])) {
            ++pos_;
        }
    }

    std::string_view read_value() {
        if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
            const char quote = text_[pos_++];
            const std::size_t start = pos_;
            // A quote that is never closed takes the rest of the text as the value. The step past
            // the quote then leaves pos_ one beyond the end, which is why pos_ is tested against
            // the size before each use.
            pos_ = std::min(text_.find(quote, start), text_.size());
            const std::string_view value = text_.substr(start, pos_ - start);
            ++pos_;
            return value;
        }
        const std::size_t start = pos_;
        while (pos_ < text_.size() && !character_classes::is_html_space(text_[pos_]) &&
               text_[pos_] != '>') {
            ++pos_;
        }
        return text_.substr(start, pos_ - start);
    }

    std::string_view text_;
    std::size_t pos_;
};

// The charset that a <meta> tag early in the page declares, or "".
std::string declared_charset(std::string_view bytes) {
    // Lower-casing the whole window lets the tag, its attribute names and "content-type" be
    // compared directly, and makes the label found lower case too. The attribute values are views
    // into this local string, so results are returned as copies.
    const std::string head = ascii_lowercase(bytes.substr(0, CHARSET_DECLARATION_WINDOW));
    constexpr std::string_view META = "<meta";
    for (std::size_t pos = head.find(META); pos != std::string::npos;
         pos = head.find(META, pos + 1)) {
        const std::size_t after_name = pos + META.size();
        // A longer name that merely begins the same way, such as "metadata", is passed over: the
        // character after "meta" there is "d", neither a space nor a slash.
        if (after_name < head.size() && !character_classes::is_html_space(head[after_name]) &&
            head[after_name] != '/') {
            continue;
        }
        TagAttributes attributes(head, after_name);
        std::string name;
        std::string_view value;
        // The http-equiv and content attributes may come in either order, so both are remembered
        // and judged once the tag has been read through. A charset attribute that is not blank
        // decides at once.
        bool is_content_type = false;
        std::string content_charset;
        while (attributes.next(name, value)) {
            if (name == "charset" && !trim_html_space(value).empty()) {
                return std::string(value);
            }
            if (name == "http-equiv") {
                is_content_type = trim_html_space(value) == "content-type";
            } else if (name == "content") {
                content_charset = charset_parameter(value);
            }
        }
        if (is_content_type && !content_charset.empty()) {
            return content_charset;
        }
    }
    return {};
}

}  // namespace

bool may_be_html(std::string_view content_type) {
    // Without a ";" find gives npos and the whole value is the media type. An empty one counts as
    // a possible page, so a missing header does not rule the answer out.
    const std::string media_type =
        ascii_lowercase(trim_html_space(content_type.substr(0, content_type.find(';'))));
    return media_type.empty() || media_type.starts_with("text/") ||
           media_type == "application/xhtml+xml";
}

std::vector<std::string> charset_candidates(std::string_view bytes, std::string_view content_type) {
    if (const ByteOrderMark* mark = byte_order_mark(bytes)) {
        return {std::string(mark->charset)};
    }
    std::vector<std::string> candidates;
    // The order of this list is the order of preference. A header saying GBK and a meta tag saying
    // gb2312 both normalise to "gbk", giving "gbk", "utf-8"; a header saying utf-8 puts that first
    // and a differing meta label after it.
    for (const std::string& label :
         {charset_parameter(content_type), declared_charset(bytes), std::string(UTF8)}) {
        if (trim_html_space(label).empty()) {
            continue;
        }
        std::string charset = normalised_label(label);
        if (std::find(candidates.begin(), candidates.end(), charset) == candidates.end()) {
            candidates.push_back(std::move(charset));
        }
    }
    return candidates;
}

std::string decode_page(std::string bytes, std::string_view content_type) {
    // The candidates must be taken before the mark is erased below, since they depend on it. With
    // a UTF-8 mark the only candidate is "utf-8", so the loop stops at once and the bytes go to
    // the UTF-8 check.
    const std::vector<std::string> candidates = charset_candidates(bytes, content_type);
    if (const ByteOrderMark* mark = byte_order_mark(bytes)) {
        bytes.erase(0, mark->bytes.size());
        if (mark->charset != UTF8) {
            return utf16_to_utf8(bytes, mark->charset == UTF16_BIG_ENDIAN);
        }
    }
    for (const std::string& charset : candidates) {
        // UTF-8 needs no platform decoder, and candidates after it are not tried: the bytes are
        // kept or repaired as UTF-8 below.
        if (charset == UTF8) {
            break;
        }
        try {
            return to_valid_utf8(platform::decode_to_utf8(bytes, charset));
        } catch (const platform::UnknownCharset&) {
            // A label this platform does not know: try the next one.
        }
    }
    if (is_well_formed_utf8(bytes)) {
        return bytes;
    }
    return to_valid_utf8(bytes);
}

}  // namespace clip2md
