// SHA-256 against the test vectors published with the standard, fed whole and in pieces.
#include "images/sha256.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace clip2md {
namespace {

struct Vector {
    std::string message;
    std::string_view digest;
};

const Vector VECTORS[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    // 448 bits: the length no longer fits in the first block's padding.
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
     "opqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, MatchesTheStandardVectors) {
    for (const Vector& vector : VECTORS) {
        Sha256 hash;
        hash.update(vector.message);
        EXPECT_EQ(hex(hash.finish()), vector.digest) << vector.message.size() << " bytes";
    }
}

// Pieces that end before, on and after the 64-byte block boundaries give the same digest.
TEST(Sha256, PiecesOfAnySizeGiveTheSameDigest) {
    for (const Vector& vector : VECTORS) {
        for (const std::size_t piece : {1, 3, 63, 64, 65, 1000}) {
            Sha256 hash;
            std::string_view rest = vector.message;
            while (!rest.empty()) {
                hash.update(rest.substr(0, piece));
                rest.remove_prefix(std::min(piece, rest.size()));
            }
            EXPECT_EQ(hex(hash.finish()), vector.digest)
                << vector.message.size() << " bytes in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace clip2md
