// Memory for one large piece of work, such as converting a page, set up so that the work touches
// it in few first-time page faults: a fresh process pays for each page of memory it touches
// first, and on virtual machines that can cost more than the work itself.
#pragma once

#include <cstddef>

namespace working_memory {

// The allocations that follow, up to about bytes in all, come from one stretch of memory that
// the system is asked to back with huge pages (2 MiB each, where it has them, instead of 4 KiB),
// and large blocks are no longer mapped on their own, page by page. Does nothing for less work
// than a huge page would save much on, or where the system offers no such choice; says whether
// it set anything up.
bool prepare(std::size_t bytes);

// Ends what prepare set up: memory freed since goes back to the system again, and large blocks
// are mapped on their own again. For a process that goes on after the work; one that ends with
// it need not call this.
void release();

// The memory prepared for the work that the object's life spans, and released after it.
class Scope {
  public:
    explicit Scope(std::size_t bytes) : prepared_(prepare(bytes)) {}
    ~Scope() {
        if (prepared_)
            release();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    bool prepared_;
};

}  // namespace working_memory
