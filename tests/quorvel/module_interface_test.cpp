// The converter's public classes and function: when conversion happens, what is stored where,
// and what an element does on its own.
#include <gtest/gtest.h>

#include <quorvel/quorvel.hpp>

namespace {

using quorvel::Element;
using quorvel::Quorvel;

// The Markdown field stays empty until a conversion is asked for, and a default-made converter
// starts with empty input.
TEST(QuorvelClass, ConstructionStoresTheInputAndConvertsNothing) {
    const Quorvel converter{"<p>a</p>"};
    EXPECT_EQ(converter.html, "<p>a</p>");
    EXPECT_EQ(converter._markdown, "");
    EXPECT_EQ(Quorvel{}.html, "");
}

TEST(QuorvelClass, MarkdownConvertsTheStoredInputAtEveryAccess) {
    Quorvel converter{"<p>a</p>"};
    EXPECT_EQ(converter.markdown(), "\na\n");
    // markdown() reads the html field anew, so replacing it between calls is enough to get a
    // different result from the same object.
    converter.html = "<h1>b</h1>";
    EXPECT_EQ(converter.markdown(), "\n# b\n");
    EXPECT_EQ(converter._markdown, "\n# b\n");
}

// convert() overwrites the stored result but not html, so the later markdown() call goes back to
// the input given at construction.
TEST(QuorvelClass, ConvertStoresTheResultButNotTheGivenInput) {
    Quorvel converter{"<p>stored</p>"};
    EXPECT_EQ(converter.convert("<h2>given</h2>"), "\n## given\n");
    EXPECT_EQ(converter._markdown, "\n## given\n");
    EXPECT_EQ(converter.html, "<p>stored</p>");
    EXPECT_EQ(converter.markdown(), "\nstored\n");
    EXPECT_EQ(converter._markdown, "\nstored\n");
}

// _inst is shared by the whole process and keeps the result of the latest convert() call; its html
// stays empty because the argument is not stored.
TEST(ConvertFunction, ConvertsWithTheModuleInstance) {
    EXPECT_EQ(quorvel::convert("<p>z</p>"), "\nz\n");
    EXPECT_EQ(quorvel::_inst._markdown, "\nz\n");
    EXPECT_EQ(quorvel::convert("<h3>w</h3>"), "\n### w\n");
    EXPECT_EQ(quorvel::_inst._markdown, "\n### w\n");
    EXPECT_EQ(quorvel::_inst.html, "");
}

// The first call puts a known result into the shared instance, so the last check would notice if
// to_markdown() had written to it.
TEST(StatelessConversion, KeepsNothingAndTouchesNoConverter) {
    quorvel::convert("<p>before</p>");
    EXPECT_EQ(quorvel::to_markdown("<h2>t</h2>"), "\n## t\n");
    EXPECT_EQ(quorvel::_inst._markdown, "\nbefore\n");
}

TEST(StatelessConversion, AppendsConversionsOneAfterAnother) {
    std::string out;
    quorvel::append_markdown("<h1>a</h1>", out);
    // The stray <span> after the paragraph adds nothing to the buffer.
    quorvel::append_markdown("<p>b</p><span>", out);
    EXPECT_EQ(out, "\n# a\n\nb\n");
}

TEST(StatelessConversion, InvalidInputLeavesTheBufferAsItWas) {
    std::string out = "kept";
    try {
        // The valid paragraph takes bytes 0 to 8, so the lone lead byte sits at offset 9. Because
        // convertible text comes before it, the test would also catch output appended ahead of the
        // error.
        quorvel::append_markdown("<p>ok</p>\xC3", out);
        ADD_FAILURE() << "no exception";
    } catch (const quorvel::InvalidUtf8& error) {
        EXPECT_EQ(error.offset(), 9U);
    }
    EXPECT_EQ(out, "kept");
}

TEST(ElementClass, BlockElementRewritesItsContentWhenMade) {
    // The last argument marks a block element, whose content is rewritten in the constructor. The
    // positions are stored as given and need not fit the content's length.
    const Element element{3, 20, "<b>x</b> <li>y</li>", "ol", true};
    EXPECT_EQ(element.content, "**x** 1. y");
    EXPECT_EQ(element.start_pos, 3U);
    EXPECT_EQ(element.end_pos, 20U);
    EXPECT_EQ(element.tag, "ol");
    EXPECT_TRUE(element.is_block);
}

TEST(ElementClass, OtherElementKeepsItsContentUntilAskedToRewrite) {
    Element element{0, 9, "<tr><td>a\nb</td></tr>", "thead"};
    EXPECT_FALSE(element.is_block);
    EXPECT_EQ(element.content, "<tr><td>a\nb</td></tr>");
    // Inside thead the tr rule drops the line feed between a and b, then replaces the row tags
    // with a closing line feed. The td tags stay, because cells are rewritten only inside a tr
    // block.
    element.parse_inline();
    EXPECT_EQ(element.content, "<td>ab</td>\n");
}

TEST(ElementClass, RenderWritesTheKindsPrefixContentAndSuffix) {
    EXPECT_EQ((Element{0, 0, "x", "h2"}.render()), "\n## x\n");
    EXPECT_EQ((Element{0, 5, "", "hr", true}.render()), "\n---\n\n");
    // Without the block flag the <b> tags are still there: render() only adds the prefix and
    // suffix and rewrites nothing.
    EXPECT_EQ((Element{0, 0, "<b>x</b>", "thead"}.render()), "\n<b>x</b>|------\n");
    EXPECT_EQ((Element{0, 0, "a\nb", "block_code"}.render()), "\n```\na\nb\n```\n");
}

}  // namespace
