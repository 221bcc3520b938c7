/*
 * Fills one scratch folder with the files and another with certificates, then builds the server on
 * both. Teardown releases the server first, while the folders it was given still exist.
 */
#include "local_server_suite.hpp"

namespace clip2md::test_support {

void LocalServerSuite::serve(std::initializer_list<ServedFile> files) {
    files_ = std::make_unique<ScratchDir>();
    for (const ServedFile& file : files) {
        files_->write(file.path, file.bytes);
    }
    certificates_ = std::make_unique<ScratchDir>();
    make_certificates(certificates_->path());
    server_ = std::make_unique<LocalServer>(files_->path(), certificates_->path());
}

void LocalServerSuite::TearDownTestSuite() {
    server_.reset();
    certificates_.reset();
    files_.reset();
}

}  // namespace clip2md::test_support
