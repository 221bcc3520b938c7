/*
 * Starts the Python test server as a child process and turns the ports it reports into addresses
 * for the tests. The constructor builds the command line, launches the child and blocks until one
 * line of JSON arrives on its output, so a constructed object always knows its HTTP port. The
 * HTTPS port exists only if the server reported one. Certificates come from a separate script,
 * which must have run before a server is given their directory.
 */
#include "local_server.hpp"

#include <chrono>
#include <regex>
#include <stdexcept>
#include <vector>

namespace clip2md::test_support {
namespace {

const std::filesystem::path support_dir = CLIP2MD_TEST_SUPPORT_DIR;

std::vector<std::string> server_command(const std::filesystem::path& root,
                                        const std::optional<std::filesystem::path>& certificates,
                                        std::string_view tls_name) {
    std::vector<std::string> argv{CLIP2MD_PYTHON3, (support_dir / "test_server.py").string(),
                                  "--root", root.string()};
    if (certificates) {
        const std::string name(tls_name);
        // The name selects a pair of files: "expired" gives expired.pem and expired.key.
        argv.insert(argv.end(), {"--cert", (*certificates / (name + ".pem")).string(), "--key",
                                 (*certificates / (name + ".key")).string()});
    }
    return argv;
}

}  // namespace

void make_certificates(const std::filesystem::path& dir) {
    ChildProcess script({"sh", (support_dir / "make_certs.sh").string(), dir.string()}, {});
    if (script.wait(std::chrono::seconds(60)) != 0) {
        throw std::runtime_error("make_certs.sh failed");
    }
}

LocalServer::LocalServer(const std::filesystem::path& root,
                         const std::optional<std::filesystem::path>& certificate_dir,
                         std::string_view tls_name)
    : process_(server_command(root, certificate_dir, tls_name),
               {.pipe_stdin = true, .pipe_stdout = true}) {
    const std::optional<std::string> ports = process_.read_line(std::chrono::seconds(20));
    static const std::regex format(R"(\{"http": (\d+), "https": (\d+|null)\})");
    std::smatch match;
    if (!ports || !std::regex_match(*ports, match, format)) {
        throw std::runtime_error("the test server did not report its ports");
    }
    http_port_ = std::stoi(match[1]);
    // With "null" the port stays empty, and https_url then throws std::bad_optional_access.
    if (match[2] != "null") {
        https_port_ = std::stoi(match[2]);
    }
}

std::string LocalServer::http_url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(http_port_) + std::string(path);
}

std::string LocalServer::https_url(std::string_view path) const {
    return "https://localhost:" + std::to_string(https_port_.value()) + std::string(path);
}

}  // namespace clip2md::test_support
