// A minimal HTTP/1.1 server on 127.0.0.1 that serves fixed pages from memory, on a thread of its
// own, so that a benchmark can time real downloads over the loopback interface without a server
// process whose own start-up and file reading would blur the figures.
#pragma once

#include <cstdint>
#include <map>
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
    // path gets a 404. One connection at a time, each closed after its answer. Sets SIGPIPE to
    // be ignored in the whole process, so that a client hanging up cannot end it.
    explicit LocalPageServer(std::map<std::string, ServedPage> pages);
    // Stops serving and waits for the thread.
    ~LocalPageServer();

    LocalPageServer(const LocalPageServer&) = delete;
    LocalPageServer& operator=(const LocalPageServer&) = delete;

    // "http://127.0.0.1:PORT" followed by path.
    std::string url(std::string_view path) const;

  private:
    void serve();
    void answer(int connection) const;

    std::map<std::string, ServedPage> pages_;
    int listener_ = -1;
    int stop_pipe_[2] = {-1, -1};  // a byte written to [1] ends serve()
    std::uint16_t port_ = 0;
    std::thread thread_;
};

}  // namespace clip2md_bench
