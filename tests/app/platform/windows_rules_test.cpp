// The Windows platform's pure rules, which compile and run anywhere: device names and command
// line quoting.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/command_line.hpp"
#include "platform/windows/device_names.hpp"

namespace clip2md::platform::windows {
namespace {

TEST(WindowsDeviceNames, AreRecognisedInAnyCase) {
    for (const char* stem : {"CON", "con", "Prn", "AUX", "nul", "COM1", "com9", "LPT1", "Lpt9",
                             "NUL.txt", "con .md"}) {
        EXPECT_TRUE(is_device_name(stem)) << stem;
    }
}

TEST(WindowsDeviceNames, OtherNamesAreFiles) {
    for (const char* stem : {"", "CONX", "XCON", "COM0", "COM10", "LPT", "COM", "LPT0", "CON1",
                             "NULL", "AUX2", "控制台", "C", "abcCON"}) {
        EXPECT_FALSE(is_device_name(stem)) << stem;
    }
}

TEST(WindowsCommandLine, QuotesOnlyWhatNeedsIt) {
    struct Case {
        std::wstring argument;
        std::wstring quoted;
    };
    for (const Case& c : {
             Case{L"C:\\Users\\me\\docs", L"C:\\Users\\me\\docs"},
             Case{L"C:\\", L"C:\\"},
             Case{L"C:\\My Documents\\文章", L"\"C:\\My Documents\\文章\""},
             Case{L"C:\\dir with space\\", L"\"C:\\dir with space\\\\\""},
             Case{L"\\\\server\\share name", L"\"\\\\server\\share name\""},
             Case{L"a\"b", L"\"a\\\"b\""},
             Case{L"a\\\"b c", L"\"a\\\\\\\"b c\""},
             Case{L"tab\there", L"\"tab\there\""},
             Case{L"", L"\"\""},
         }) {
        EXPECT_EQ(quote_argument(c.argument), c.quoted);
    }
}

}  // namespace
}  // namespace clip2md::platform::windows
