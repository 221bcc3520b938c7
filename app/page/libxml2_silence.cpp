/*
 * Replaces libxml2's generic and structured error handlers with functions that discard their
 * arguments, after initialising the library; the preprocessor picks the handler signature matching
 * the libxml2 version.
 */
#include "page/libxml2_silence.hpp"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

namespace clip2md {

namespace {

void ignore_message(void*, const char*, ...) {}

#if LIBXML_VERSION >= 21200
void ignore_error(void*, const xmlError*) {}
#else
void ignore_error(void*, xmlErrorPtr) {}
#endif

}  // namespace

void silence_libxml2() {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, ignore_message);
    xmlSetStructuredErrorFunc(nullptr, ignore_error);
}

}  // namespace clip2md
