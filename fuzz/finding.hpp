// Reporting what a fuzz target found, in a form that goes straight into a regression test.
#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

namespace fuzz {

// A named text that explains a finding, such as the expected and the actual output.
using Detail = std::pair<std::string_view, std::string_view>;

// Prints what went wrong, the input and every detail as C++ string literals on standard error,
// then aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] void report_finding(std::string_view what, std::string_view input,
                                 std::initializer_list<Detail> details = {});

}  // namespace fuzz
