// The faithful Markdown mode (--gfm). It needs libxml2, which the table-driven mode does not:
// where loading it would slow every start of the filter, the mode lives in a program of its own
// that the filter hands the command line over to; elsewhere it is linked in.
#pragma once

#include "options.hpp"

namespace quorvel_cli {

// Runs the filter in the faithful mode with the command line it was started with (argv, as
// main received it) and the options read from it; returns the exit status.
int run_faithful_mode(char** argv, const Options& options);

}  // namespace quorvel_cli
