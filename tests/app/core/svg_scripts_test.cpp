// What an SVG keeps and loses on its way to the disk, where opening it must run nothing.
#include "images/svg_scripts.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace clip2md {
namespace {

// Runs small SVG documents through svg_without_scripts and compares the complete result, so a byte
// lost or added outside the removed parts fails as well. The function answers with the remaining
// text, or with nullopt when it refuses the whole document. The tests cover removal, a document
// that must come back unchanged, and refusal. For removal, a case holds just the inside of the svg
// element, and this opening tag is put in front of both the input and the expected text.
constexpr std::string_view SVG_OPEN = "<svg xmlns=\"http://www.w3.org/2000/svg\">";

struct Case {
    std::string_view name;
    std::string_view body;  // inside <svg>...</svg>
    std::string_view kept;
};

TEST(SvgWithoutScripts, TakesOutWhatRunsAndKeepsEveryOtherByte) {
    // Addresses are judged after decoding and without regard to white space or case:
    // "&#106;ava&#x0A;script&#x3A;a()" is "java", a line feed and "script:a()", so the href goes
    // while the link and its text stay. A data: address stays for image/png but not for text/html.
    // In an animation, a dangerous attributeName and a dangerous values list are each dropped
    // singly, leaving the element.
    const Case cases[] = {
        {"nothing to take out",
         "<!-- a < b --><![CDATA[<script>]]><g id='a' fill=\"red\">\n<path d=\"M0 0\"/></g>",
         "<!-- a < b --><![CDATA[<script>]]><g id='a' fill=\"red\">\n<path d=\"M0 0\"/></g>"},
        {"script with its content",
         "<script type=\"text/javascript\"><![CDATA[alert(1)]]></script><g/>", "<g/>"},
        {"script of another namespace and case",
         "<h:SCRIPT xmlns:h=\"http://www.w3.org/1999/xhtml\">alert(1)</h:SCRIPT><g/>", "<g/>"},
        {"an empty script", "<script href=\"x.js\"/><g/>", "<g/>"},
        {"elements nested in a dropped one",
         "<foreignObject><iframe src=\"x\"><p><b>x</b></p></iframe><p>text</p></foreignObject>",
         "<foreignObject><p>text</p></foreignObject>"},
        {"embedding elements", "<object data=\"x\"/><embed src=\"y\"/><handler>x</handler><g/>",
         "<g/>"},
        {"event attributes", "<g onclick=\"a()\" id=\"k\" ONmouseover='b()' ev:onfocus=\"c\"/>",
         "<g id=\"k\"/>"},
        {"javascript addresses", "<a href=\"javascript:a()\" xlink:href=' JavaScript:b()'><g/></a>",
         "<a><g/></a>"},
        {"addresses spelt with character references and spaces",
         "<a href=\"&#106;ava&#x0A;script&#x3A;a()\">x</a><a href=\"java\tscript:b()\">y</a>",
         "<a>x</a><a>y</a>"},
        {"other active schemes",
         "<a href=\"vbscript:x\">1</a><a href=\"data:text/html,<b>\">2</a><a href=\"data:image/"
         "png;base64,AA\">3</a>",
         "<a>1</a><a>2</a><a href=\"data:image/png;base64,AA\">3</a>"},
        {"animations that set a script",
         "<a><set attributeName=\"onclick\" to=\"alert(1)\"/><animate attributeName=\"href\" "
         "values=\"#a;javascript:alert(1)\"/></a>",
         "<a><set to=\"alert(1)\"/><animate attributeName=\"href\"/></a>"},
        {"processing instructions", "<?xml-stylesheet type=\"text/xsl\" href=\"x.xsl\"?><g/>",
         "<g/>"},
    };
    for (const Case& c : cases) {
        const std::string svg = std::string(SVG_OPEN) + std::string(c.body) + "</svg>";
        // The result is an optional, so a refusal (nullopt) also fails this comparison.
        EXPECT_EQ(svg_without_scripts(svg), std::string(SVG_OPEN) + std::string(c.kept) + "</svg>")
            << c.name;
    }
}

TEST(SvgWithoutScripts, KeepsTheDeclarationAndAnExternalDocumentType) {
    // The XML declaration stays although other processing instructions are removed. The "[x]"
    // stands inside a quoted identifier, so it must not be taken for an internal subset, which is
    // refused.
    const std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN [x]\" \"svg11.dtd\">\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
    EXPECT_EQ(svg_without_scripts(svg), svg);
}

// Markup that could be read another way than this reading, or entities whose text is only
// known once they are expanded: nothing of it is saved.
TEST(SvgWithoutScripts, RefusesWhatItCannotReadWithCertainty) {
    // In the first case the entity expands to a script tag that is not visible in the raw text.
    // The others leave open where a value, comment, section or tag ends, such as the "<" of "a <
    // b" inside a script without CDATA.
    const std::string_view cases[] = {
        "<!DOCTYPE svg [<!ENTITY x \"&#60;script&#62;\">]><svg>&x;</svg>",
        "<svg><g onclick=a()/></svg>",
        "<svg><g id=\"a\"onclick=\"b()\"/></svg>",
        "<svg><g id=\"a/></svg>",
        "<svg><!-- unclosed</svg>",
        "<svg><![CDATA[ unclosed</svg>",
        "<svg><script>if (a < b) run()</script></svg>",
        "<svg><g",
        "<svg></g",
    };
    for (const std::string_view svg : cases) {
        EXPECT_EQ(svg_without_scripts(svg), std::nullopt) << svg;
    }
}

}  // namespace
}  // namespace clip2md
