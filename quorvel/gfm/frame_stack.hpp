// What the end of each open element undoes, innermost last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel::gfm {

// Kept as runs of equal flags: a page that opens the same kind of element again and again
// without closing it (thousands of <h1> or <pre>) costs one entry, not one per element, so the
// writer's memory does not grow with such nesting.
class FrameStack {
  public:
    void push(std::uint32_t flags) {
        if (!runs_.empty() && runs_.back().flags == flags) {
            ++runs_.back().count;
        } else {
            runs_.push_back({flags, 1});
        }
    }

    // The flags of the innermost element, which is no longer open afterwards.
    std::uint32_t pop() {
        Run& innermost = runs_.back();
        const std::uint32_t flags = innermost.flags;
        if (--innermost.count == 0) {
            runs_.pop_back();
        }
        return flags;
    }

    bool empty() const { return runs_.empty(); }

  private:
    struct Run {
        std::uint32_t flags;
        std::size_t count;
    };
    std::vector<Run> runs_;
};

}  // namespace quorvel::gfm
