// Making a downloaded SVG image inert: a browser opens an .svg file from the disk as a document
// of its own, which runs whatever scripts it holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clip2md {

// svg without what could run or load active content when it is opened: the elements that hold
// scripts or embed other documents (script, handler, iframe, frame, object, embed, applet,
// meta, base, link) with everything inside them, event attributes (on...), attributes whose
// value names a javascript:, vbscript: or data:text/html address (character references read),
// animations that target an event attribute, and processing instructions other than the XML
// declaration (a stylesheet instruction can apply an XSLT that writes scripts). Every other
// byte stays, so that an image without any of these comes back unchanged.
// Nothing when the markup cannot be read with certainty (an unclosed tag, comment or
// attribute, an unquoted value) or declares entities of its own, whose text could hold
// any of these: such an image is not to be saved.
std::optional<std::string> svg_without_scripts(std::string_view svg);

}  // namespace clip2md
