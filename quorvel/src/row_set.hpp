// A set of rows of one table, one bit a row.
#pragma once

#include <cstdint>

namespace quorvel::detail {

using RowSet = std::uint32_t;

}  // namespace quorvel::detail
