/*
 * Starts the program with CreateProcessW, its standard streams on inheritable file handles, waits
 * for it to end and reads the two output files back. Windows passes a single command line instead
 * of an argument list, so the arguments are widened, quoted and joined for the child's C runtime
 * to split again. Failed Windows calls that are checked throw std::runtime_error with the error
 * number. The output files have fixed names, so overlapping runs need separate scratch
 * directories.
 */
#include <windows.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "child_process.hpp"

namespace quorvel_test {
namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in{path, std::ios::binary};
    return {std::istreambuf_iterator<char>{in}, std::istreambuf_iterator<char>{}};
}

// A path built from char8_t is read as UTF-8, where plain char would be read in the system's code
// page.
std::wstring wide(const std::string& utf8) {
    const std::u8string bytes(utf8.begin(), utf8.end());
    return std::filesystem::path(bytes).wstring();
}

// One argument as the C runtime splits a command line: in double quotes, with each run of
// backslashes doubled before a quote (its own or the closing one) and the quote escaped.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows their meaning. One before a
        // quote becomes 2 * 1 + 1 = 3, and two before a letter stay two.
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        result += c;
        backslashes = 0;
    }
    result.append(2 * backslashes, L'\\');
    return result + L'"';
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": Windows error " + std::to_string(GetLastError()));
}

// A handle the child inherits, closed when this goes out of scope.
class InheritedFile {
  public:
    InheritedFile(const std::filesystem::path& path, bool for_writing) {
        // TRUE makes the handle inheritable, without which the child could not use it.
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        handle_ = CreateFileW(
            path.c_str(), for_writing ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ, &inheritable,
            for_writing ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            fail("opening " + path.string());
        }
    }
    ~InheritedFile() { CloseHandle(handle_); }
    InheritedFile(const InheritedFile&) = delete;
    InheritedFile& operator=(const InheritedFile&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

}  // namespace

ProcessResult run_process(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments,
                          const std::filesystem::path& input_file,
                          const std::filesystem::path& scratch_dir) {
    const std::filesystem::path output_file = scratch_dir / "stdout";
    const std::filesystem::path error_file = scratch_dir / "stderr";
    DWORD exit_code = 0;
    {
        // The inner block closes these handles before the output files are read.
        const InheritedFile input(input_file, false);
        const InheritedFile output(output_file, true);
        const InheritedFile error(error_file, true);

        // The program's name comes first, as the child's argv[0].
        std::wstring command_line = quoted(program.native());
        for (const std::string& argument : arguments) {
            command_line += L' ' + quoted(wide(argument));
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = error.get();
        PROCESS_INFORMATION process{};
        // CreateProcessW may write to the command line, hence data() of a mutable string. The TRUE
        // lets the child inherit the handles.
        if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0,
                            nullptr, nullptr, &startup, &process)) {
            fail("starting " + program.string());
        }
        CloseHandle(process.hThread);
        // The process handle must stay open until the exit code has been read, which is final only
        // after this wait.
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &exit_code);
        CloseHandle(process.hProcess);
    }
    return {static_cast<int>(exit_code), read_file(output_file), read_file(error_file)};
}

}  // namespace quorvel_test
