// A suite of tests that fetch from the local HTTP(S) server on 127.0.0.1. The server starts once
// for the suite, with the test certificates, and serves the files that the suite names; each test
// starts with the system's trust store and without any proxy, whatever the caller's environment.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "local_server.hpp"
#include "scoped_env.hpp"
#include "scratch_dir.hpp"

namespace clip2md::test_support {

class LocalServerSuite : public ::testing::Test {
  public:
    static void TearDownTestSuite();

  protected:
    struct ServedFile {
        std::string_view path;  // under the server's root
        std::string_view bytes;
    };

    // Called by the suite's SetUpTestSuite.
    static void serve(std::initializer_list<ServedFile> files);

    static const LocalServer& server() { return *server_; }
    // The folder the server serves, for a second server of a test's own.
    static const std::filesystem::path& root() { return files_->path(); }
    // The folder of the test certificates (make_certificates).
    static const std::filesystem::path& certificates() { return certificates_->path(); }
    // The test CA, as CURL_CA_BUNDLE names it.
    static std::string ca_bundle() { return (certificates() / "ca.pem").string(); }

  private:
    ScopedEnv no_bundle_{"CURL_CA_BUNDLE", std::nullopt};
    ScopedEnv no_http_proxy_{"http_proxy", std::nullopt};
    ScopedEnv no_https_proxy_{"https_proxy", std::nullopt};
    ScopedEnv no_all_proxy_{"ALL_PROXY", std::nullopt};

    static inline std::unique_ptr<ScratchDir> files_;
    static inline std::unique_ptr<ScratchDir> certificates_;
    static inline std::unique_ptr<LocalServer> server_;
};

}  // namespace clip2md::test_support
