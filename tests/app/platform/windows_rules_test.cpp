// The Windows platform's pure rules, which compile and run anywhere: device names and the
// command line that starts Explorer.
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

TEST(WindowsCommandLine, ExplorerGetsTheFolderQuoted) {
    struct Case {
        std::wstring folder;
        std::wstring command_line;
    };
    for (const Case& c : {
             Case{L"C:\\Users\\me\\docs", L"explorer \"C:\\Users\\me\\docs\""},
             Case{L"C:\\My Documents\\文章", L"explorer \"C:\\My Documents\\文章\""},
             // Explorer would split an unquoted folder at the comma.
             Case{L"D:\\a,b", L"explorer \"D:\\a,b\""},
             Case{L"C:\\", L"explorer \"C:\\\\\""},
             Case{L"\\\\server\\share name\\", L"explorer \"\\\\server\\share name\\\\\""},
         }) {
        EXPECT_EQ(explorer_command_line(c.folder), c.command_line);
    }
}

}  // namespace
}  // namespace clip2md::platform::windows
