// A reference converter for the tests: the whole conversion written a second time, as plainly as
// possible and independently of the converter under test. It shares only the tables of
// <quorvel/quorvel.hpp>; every match is found by PCRE2, and the block elements are kept with the
// naive bookkeeping (each new element compared with every listed one). It favours clarity over
// speed and is meant for small inputs.
#pragma once

#include <string>
#include <string_view>

namespace quorvel_oracle {

// The Markdown for html. Throws std::runtime_error when PCRE2 fails, for instance on invalid
// UTF-8 or when a match limit is reached.
std::string convert(std::string_view html);

}  // namespace quorvel_oracle
