#include "local_page_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

namespace clip2md_bench {

namespace {

// More than any request line and headers that a client sends for a plain GET.
constexpr std::size_t MAX_REQUEST_BYTES = 64 * 1024;

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void close_if_open(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// The path of "GET /path HTTP/1.1", or "" when the request is not a GET.
std::string requested_path(std::string_view request) {
    constexpr std::string_view GET = "GET ";
    if (!request.starts_with(GET)) {
        return {};
    }
    request.remove_prefix(GET.size());
    return std::string(request.substr(0, request.find(' ')));
}

// Reads the request up to the blank line that ends its headers; "" when the client gives up.
std::string read_request(int connection) {
    std::string request;
    char chunk[4096];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < MAX_REQUEST_BYTES) {
        const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return {};
        }
        request.append(chunk, static_cast<std::size_t>(got));
    }
    return request;
}

// Sends all of data; false when the client has gone.
bool send_all(int connection, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = send(connection, data.data(), data.size(), 0);
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// A paced body goes out in pieces, PIECE_INTERVAL apart.
constexpr std::chrono::milliseconds PIECE_INTERVAL{10};

// Sends data at about bytes_per_second: each piece once a line of that speed would have carried
// it, so that the last one arrives when the whole body would have; false when the client has
// gone or stopping is set.
bool send_paced(int connection, std::string_view data, std::size_t bytes_per_second,
                const std::atomic<bool>& stopping) {
    const std::size_t piece = std::max<std::size_t>(
        1, bytes_per_second * static_cast<std::size_t>(PIECE_INTERVAL.count()) / 1000);
    auto due = std::chrono::steady_clock::now();
    while (!data.empty()) {
        due += PIECE_INTERVAL;
        std::this_thread::sleep_until(due);
        if (stopping || !send_all(connection, data.substr(0, piece))) {
            return false;
        }
        data.remove_prefix(std::min(piece, data.size()));
    }
    return true;
}

std::string response_head(std::string_view status, std::string_view content_type,
                          std::size_t length) {
    std::string head = "HTTP/1.1 ";
    head += status;
    head += "\r\nContent-Type: ";
    head += content_type;
    head += "\r\nContent-Length: ";
    head += std::to_string(length);
    head += "\r\nConnection: close\r\n\r\n";
    return head;
}

}  // namespace

LocalPageServer::LocalPageServer(std::map<std::string, ServedPage> pages,
                                 std::size_t bytes_per_second)
    : pages_(std::move(pages)), bytes_per_second_(bytes_per_second) {
    // A client that hangs up mid-answer must fail that send, not end the whole process.
    signal(SIGPIPE, SIG_IGN);
    try {
        if (pipe(stop_pipe_) != 0) {
            fail("pipe");
        }
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) {
            fail("socket");
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            fail("bind");
        }
        if (listen(listener_, 16) != 0) {
            fail("listen");
        }
        socklen_t length = sizeof address;
        if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            fail("getsockname");
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread(&LocalPageServer::serve, this);
    } catch (...) {
        close_if_open(listener_);
        close_if_open(stop_pipe_[0]);
        close_if_open(stop_pipe_[1]);
        throw;
    }
}

LocalPageServer::~LocalPageServer() {
    const char stop = 's';
    // Should the write fail, closing the pipe's end below wakes the thread all the same.
    static_cast<void>(write(stop_pipe_[1], &stop, 1));
    close_if_open(stop_pipe_[1]);
    thread_.join();
    stopping_ = true;
    std::unique_lock lock(paced_mutex_);
    paced_ended_.wait(lock, [this] { return paced_connections_ == 0; });
    close_if_open(stop_pipe_[0]);
    close_if_open(listener_);
}

std::string LocalPageServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalPageServer::serve() {
    for (;;) {
        pollfd watched[2] = {{stop_pipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (watched[0].revents != 0) {
            return;
        }
        if ((watched[1].revents & POLLIN) == 0) {
            continue;
        }
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            continue;  // the client gave up before it was accepted
        }
        if (bytes_per_second_ > 0) {
            answer_apart(connection);
        } else {
            answer(connection);
            close(connection);
        }
    }
}

void LocalPageServer::answer_apart(int connection) {
    {
        const std::lock_guard lock(paced_mutex_);
        ++paced_connections_;
    }
    const auto answer_and_end = [this, connection] {
        answer(connection);
        close(connection);
        const std::lock_guard lock(paced_mutex_);
        --paced_connections_;
        paced_ended_.notify_all();
    };
    try {
        std::thread(answer_and_end).detach();
    } catch (const std::system_error&) {
        answer_and_end();  // no thread to be had: answered here, in turn
    }
}

void LocalPageServer::answer(int connection) const {
    const std::string request = read_request(connection);
    if (request.empty()) {
        return;
    }
    const auto page = pages_.find(requested_path(request));
    if (page == pages_.end()) {
        constexpr std::string_view NOT_FOUND = "<html><body><h1>404</h1></body></html>";
        send_all(connection, response_head("404 Not Found", "text/html", NOT_FOUND.size()) +
                                 std::string(NOT_FOUND));
        return;
    }
    const ServedPage& served = page->second;
    if (!send_all(connection, response_head("200 OK", served.content_type, served.body.size()))) {
        return;
    }
    if (bytes_per_second_ > 0) {
        send_paced(connection, served.body, bytes_per_second_, stopping_);
    } else {
        send_all(connection, served.body);
    }
}

}  // namespace clip2md_bench
