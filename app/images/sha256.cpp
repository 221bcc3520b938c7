/*
 * Computes a SHA-256 digest from input given in pieces and writes digests as hexadecimal. update()
 * collects bytes in block_ and passes each full 64 to compress(), which folds them into state_.
 * finish() sends the padding through update() as well, then reads the digest out of state_, so
 * where the pieces were cut does not change the result.
 */
#include "images/sha256.hpp"

#include <algorithm>

namespace clip2md {
namespace {

constexpr std::array<std::uint32_t, 64> ROUND_CONSTANTS{
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// bits must be 1 to 31, since shifting a 32-bit value by 32 is undefined; the calls here use 2 to
// 25.
constexpr std::uint32_t rotate_right(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

}  // namespace

void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> words{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Big-endian: the bytes 61 62 63 80 become 0x61626380. Widening first keeps the shift by
        // 24 out of signed int.
        words[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
                   std::uint32_t{block[4 * i + 2]} << 8 | std::uint32_t{block[4 * i + 3]};
    }
    // Each word builds on earlier ones, so the order must ascend: word 16 reads words 0, 1, 9 and
    // 14.
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 =
            rotate_right(words[i - 15], 7) ^ rotate_right(words[i - 15], 18) ^ (words[i - 15] >> 3);
        const std::uint32_t s1 =
            rotate_right(words[i - 2], 17) ^ rotate_right(words[i - 2], 19) ^ (words[i - 2] >> 10);
        words[i] = words[i - 16] + s0 + words[i - 7] + s1;
    }
    // A copy, not a reference: state_ must keep its old values until the rounds' result is added
    // to them.
    auto [a, b, c, d, e, f, g, h] = state_;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + ROUND_CONSTANTS[i] + words[i];
        const std::uint32_t s0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        // Shifted from h upwards, so that each variable is read before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> added{a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < 8; ++i) {
        state_[i] += added[i];
    }
}

void Sha256::update(std::string_view bytes) {
    total_bytes_ += bytes.size();
    while (!bytes.empty()) {
        // With 60 bytes waiting and 10 given, 4 complete the block and 6 start the next. A full
        // block is emptied at once, so there is room for at least one byte on every pass.
        const std::size_t taken = std::min(bytes.size(), block_.size() - block_used_);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), taken,
                    block_.begin() + static_cast<std::ptrdiff_t>(block_used_));
        block_used_ += taken;
        bytes.remove_prefix(taken);
        if (block_used_ == block_.size()) {
            compress(block_.data());
            block_used_ = 0;
        }
    }
}

Sha256::Digest Sha256::finish() {
    // Taken before the padding, which update() counts too.
    const std::uint64_t bits = total_bytes_ * 8;
    // A one bit, zeros up to 8 bytes short of a block's end, then the length in bits.
    const char marker = static_cast<char>(0x80);
    update({&marker, 1});
    const char zero = 0;
    // A 3-byte message gets 52 zeros after the marker. One of 60 bytes has no room left for the
    // length, so the zeros fill that block and run on to byte 56 of another.
    while (block_used_ != block_.size() - 8) {
        update({&zero, 1});
    }
    // Highest byte first; the eighth fills the block, which makes update() compress it before
    // state_ is read.
    for (int shift = 56; shift >= 0; shift -= 8) {
        const char byte = static_cast<char>((bits >> shift) & 0xff);
        update({&byte, 1});
    }
    Digest digest{};
    for (std::size_t i = 0; i < 8; ++i) {
        for (std::size_t j = 0; j < 4; ++j) {
            digest[4 * i + j] = static_cast<std::uint8_t>(state_[i] >> (24 - 8 * j));
        }
    }
    return digest;
}

std::string hex(const Sha256::Digest& digest) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const std::uint8_t byte : digest) {
        // High half first, two digits even for small values: 10 gives "0a".
        text += DIGITS[byte >> 4];
        text += DIGITS[byte & 15];
    }
    return text;
}

}  // namespace clip2md
