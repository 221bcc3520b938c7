// SHA-256 (FIPS 180-4), fed in pieces. Images are named by it: the Windows build carries no
// hashing library, and a downloaded file needs a name that only its bytes decide.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace clip2md {

class Sha256 {
  public:
    using Digest = std::array<std::uint8_t, 32>;

    void update(std::string_view bytes);
    // The digest of everything given so far; the object is spent afterwards.
    Digest finish();

  private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                        0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<std::uint8_t, 64> block_{};
    std::size_t block_used_ = 0;
    std::uint64_t total_bytes_ = 0;
};

// The digest in lower-case hexadecimal.
std::string hex(const Sha256::Digest& digest);

}  // namespace clip2md
