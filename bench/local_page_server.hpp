// A minimal HTTP/1.1 server on 127.0.0.1 that serves fixed pages from memory, on a thread of its
// own, so that a benchmark can time real downloads over the loopback interface without a server
// process whose own start-up and file reading would blur the figures.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace clip2md_bench {

struct ServedPage {
    std::string content_type;
    std::string body;
};

class LocalPageServer {
  public:
    // Listens on a port the system picks and serves each page at its path ("/..."); any other
    // path gets a 404. One connection at a time, each closed after its answer; with
    // bytes_per_second, each connection on a thread of its own instead, its body sent at about
    // that rate, as from a host at the far end of a slow line. Sets SIGPIPE to be ignored in the
    // whole process, so that a client hanging up cannot end it.
    explicit LocalPageServer(std::map<std::string, ServedPage> pages,
                             std::size_t bytes_per_second = 0);
    // Stops serving and waits for every thread.
    ~LocalPageServer();

    LocalPageServer(const LocalPageServer&) = delete;
    LocalPageServer& operator=(const LocalPageServer&) = delete;

    // "http://127.0.0.1:PORT" followed by path.
    std::string url(std::string_view path) const;

  private:
    void serve();
    void answer(int connection) const;
    // Answers and closes connection on a thread of its own, counted in paced_connections_.
    void answer_apart(int connection);

    std::map<std::string, ServedPage> pages_;
    std::size_t bytes_per_second_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex paced_mutex_;
    std::condition_variable paced_ended_;
    std::size_t paced_connections_ = 0;
    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};  // a byte written to [1] ends serve()
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace clip2md_bench
