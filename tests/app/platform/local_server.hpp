// The local HTTP(S) test server (tests/app/support/test_server.py) and its certificates.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "child_process.hpp"

namespace clip2md::test_support {

// Runs make_certs.sh into dir: ca, localhost, expired, wrong-host and self-signed, each as
// NAME.pem with NAME.key.
void make_certificates(const std::filesystem::path& dir);

class LocalServer {
  public:
    // Serves the files under root over HTTP, and over HTTPS too when given the certificate
    // called tls_name in certificate_dir.
    LocalServer(const std::filesystem::path& root,
                const std::optional<std::filesystem::path>& certificate_dir = std::nullopt,
                std::string_view tls_name = "localhost");

    // "http://127.0.0.1:PORT" followed by path.
    std::string http_url(std::string_view path) const;
    // "https://localhost:PORT" followed by path.
    std::string https_url(std::string_view path) const;
    int https_port() const { return https_port_.value(); }

  private:
    ChildProcess process_;
    int http_port_ = 0;
    std::optional<int> https_port_;
};

}  // namespace clip2md::test_support
