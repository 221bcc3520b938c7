// The faithful mode linked into the program that runs it.
#include <string>
#include <string_view>

#include "conversion_run.hpp"
#include "faithful_mode.hpp"
#include "quorvel/gfm.hpp"

namespace quorvel_cli {

namespace {

std::string faithful(std::string_view html, const Options& options) {
    return quorvel::to_gfm(html, {.base_url = options.base.value_or(""), .image_address = {}});
}

}  // namespace

int run_faithful_mode(char**, const Options& options) {
    return convert_input(options, faithful);
}

}  // namespace quorvel_cli
