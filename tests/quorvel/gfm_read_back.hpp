// Markdown as a CommonMark + GFM reader (cmark-gfm, with the table, strikethrough and autolink
// extensions, as GitHub reads it) understands it, written as a compact tree that tests compare:
//   blocks:  h2(...) p(...) ul(...) ol3(...) li(...) q(...) hr code[lang](...) html(...)
//            table[r,c,l,-](tr(td(...)...)...)
//   inlines: text as is, **(...) *(...) ~(...) `code` a[url|title](...) img[url|title](alt)
//            br, a soft break as a space, <tag> for raw inline HTML
// A code's backticks and backslashes are written \` and \\, so that two codes side by side
// differ from one that holds backticks. Blocks are separated by " ", and adjacent texts are
// joined. Raw <em>, <strong> and <del> pairs read as the emphasis they stand for, and an
// emphasis whose only content is a strong emphasis is written with the strong outside, as both
// orders render alike.
#pragma once

#include <string>
#include <string_view>

std::string read_back(std::string_view markdown);
