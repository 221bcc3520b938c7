/*
 * Gathers the input and the details into one string, so that a single call writes the whole report
 * before the process ends.
 */
#include "finding.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpp_literal.hpp"

namespace fuzz {

void report_finding(std::string_view what, std::string_view input,
                    std::initializer_list<Detail> details) {
    std::string message = "FINDING: " + std::string(what) + "\n  input: ";
    message += quorvel_test::cpp_literal(input);
    for (const auto& [name, text] : details) {
        message += "\n  " + std::string(name) + ": " + quorvel_test::cpp_literal(text);
    }
    message += '\n';
    // Standard error is unbuffered, so the message is out before abort, which need not flush
    // streams.
    std::fputs(message.c_str(), stderr);
    std::abort();
}

}  // namespace fuzz
