// Decoding "&amp;", "&#233;" and "&#xE9;" as HTML does, for texts and attribute values.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::html {

enum class ReferenceContext {
    text,
    // The content of script, style and the like, where no reference is one: only NULs change.
    none,
    // In an attribute value a named reference without ";" followed by a letter, a digit or "="
    // is left as written, so that query strings such as "?a=1&copy=2" survive.
    attribute,
};

// The most bytes that decoding can write per byte read: a NUL becomes U+FFFD (three bytes);
// no reference is shorter than what it stands for by more than that.
inline constexpr std::size_t MOST_BYTES_DECODED_PER_BYTE = 3;

// Appends `in` with its references decoded and NULs replaced by U+FFFD at `out`, which has room
// for MOST_BYTES_DECODED_PER_BYTE times in.size(); returns the end of what was written. A
// reference is decided by what `in` holds: the caller keeps one that may go on in the next piece
// of a document for later (see unfinished_reference).
char* decode_references(std::string_view in, ReferenceContext context, char* out);

// Where a reference that more input could still change starts in `in` ("&", "&#12", "&ampx" at
// its end), or in.size() when there is none.
std::size_t unfinished_reference(std::string_view in);

}  // namespace quorvel::html
