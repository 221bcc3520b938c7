// Keeping libxml2 quiet: it reports what it tolerates in a page on standard error unless told
// otherwise, and the user of a console program has no use for notes about a web page's markup.
#pragma once

namespace clip2md {

// Initialises libxml2 and turns its error and warning messages off for the calling thread
// (libxml2 keeps its error handlers per thread). Cheap enough to call before every parse.
void silence_libxml2();

}  // namespace clip2md
