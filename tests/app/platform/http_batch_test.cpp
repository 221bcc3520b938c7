// http_get_many against a real HTTP server on 127.0.0.1: what the receiver is told, and when.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "local_server_suite.hpp"
#include "platform/http_batch.hpp"
#include "scoped_env.hpp"

namespace clip2md::platform {
namespace {

using test_support::LocalServerSuite;
using test_support::ScopedEnv;

constexpr char PAGE[] = "<html><body><p>page</p></body></html>\n";

// Everything the batch said about one address.
struct Record {
    // Stays empty unless accept was called, which is how the tests tell a failure before any
    // answer from one after it.
    std::optional<BatchResponseHead> head;
    std::string content_type;  // the head's, kept past the call
    std::string body;
    // A count rather than a flag, so that a second call for the same address shows up as 2.
    int finished_calls = 0;
    // Empty after a success but also when finished was never called, so it proves success only
    // together with finished_calls.
    std::optional<HttpFailure> failure;
};

// Files each callback under the index the batch passes, so results can be checked per address
// whatever order they arrive in. The records are created up front and indexed without a bounds
// check, so count must be at least the number of addresses.
class Recorder : public BatchReceiver {
  public:
    explicit Recorder(std::size_t count, bool accept_all = true)
        : records(count), accept_all_(accept_all) {}

    // The head is stored before the verdict is returned, so a refused answer still leaves its
    // status to check.
    bool accept(std::size_t index, const BatchResponseHead& head) noexcept override {
        records[index].head = head;
        records[index].content_type = std::string(head.content_type);
        return accept_all_;
    }
    bool receive(std::size_t index, std::string_view bytes) noexcept override {
        // Appending rebuilds a body that arrives in several pieces; a single assignment would keep
        // only the last one.
        records[index].body += bytes;
        return true;
    }
    void finished(std::size_t index, const std::optional<HttpError>& failure) noexcept override {
        ++records[index].finished_calls;
        if (failure) {
            records[index].failure = failure->failure();
        }
    }

    std::vector<Record> records;

  private:
    bool accept_all_;
};

class HttpBatchTest : public LocalServerSuite {
  protected:
    static void SetUpTestSuite() { serve({{"page.html", PAGE}}); }
};

TEST_F(HttpBatchTest, EachAddressEndsOnceWithItsFinalAnswerStreamed) {
    // One address for each way to end: a plain page, a redirect to an error status, a scheme that
    // is refused, a failed connection and a large body without an announced length.
    const std::vector<std::string> urls = {
        server().http_url("/page.html"),
        server().http_url("/redirect?to=/status/404"),
        "ftp://127.0.0.1/page.html",
        "http://127.0.0.1:1/",
        server().http_url("/big?bytes=3000000&length=0"),
    };
    Recorder recorder(urls.size());
    BatchSettings two_at_once;
    // Fewer slots than the five addresses, so some must wait for others to end and results can mix
    // up if indexes are not kept apart.
    two_at_once.parallel = 2;
    http_get_many(urls, two_at_once, recorder);
    const std::vector<Record>& r = recorder.records;
    for (std::size_t i = 0; i < urls.size(); ++i) {
        EXPECT_EQ(r[i].finished_calls, 1) << urls[i];
    }
    EXPECT_EQ(r[0].body, PAGE);
    EXPECT_EQ(r[0].head->status, 200);
    EXPECT_EQ(r[0].content_type, "text/html");
    // sizeof counts the terminating null of the literal, which the server does not send, hence the
    // 1 taken off.
    EXPECT_EQ(r[0].head->announced_length, sizeof(PAGE) - 1);
    EXPECT_EQ(r[0].failure, std::nullopt);
    // The head is the answer after the redirect.
    EXPECT_EQ(r[1].head->status, 404);
    // An error status is still a complete answer, so it does not count as a failure.
    EXPECT_EQ(r[1].failure, std::nullopt);
    EXPECT_EQ(r[2].failure, HttpFailure::bad_address);
    EXPECT_EQ(r[2].head, std::nullopt);
    EXPECT_EQ(r[3].failure, HttpFailure::connect);
    EXPECT_EQ(r[4].head->announced_length, std::nullopt);
    EXPECT_EQ(r[4].body, std::string(3000000, 'x'));
}

TEST_F(HttpBatchTest, CertificatesAreCheckedAsForOnePage) {
    const std::vector<std::string> urls = {server().https_url("/page.html")};
    const std::vector<std::pair<std::optional<std::string>, std::optional<HttpFailure>>> cases = {
        {ca_bundle(), std::nullopt},
        {std::nullopt, HttpFailure::tls},  // the system's store knows nothing of the test CA
    };
    for (const auto& [bundle, failure] : cases) {
        // Lives for one round of the loop, so it must be declared before the batch starts and is
        // gone before the next case sets its own value.
        const ScopedEnv ca("CURL_CA_BUNDLE", bundle);
        Recorder recorder(urls.size());
        http_get_many(urls, {}, recorder);
        EXPECT_EQ(recorder.records[0].failure, failure) << bundle.value_or("no CA file");
        EXPECT_EQ(recorder.records[0].body, failure ? "" : PAGE);
    }
}

TEST_F(HttpBatchTest, ARefusedAnswerEndsAsATransferFailureWithoutItsBody) {
    const std::vector<std::string> urls = {server().http_url("/page.html"),
                                           server().http_url("/status/204")};
    Recorder recorder(urls.size(), false);
    http_get_many(urls, {}, recorder);
    for (const Record& record : recorder.records) {
        EXPECT_EQ(record.failure, HttpFailure::transfer);
        EXPECT_EQ(record.body, "");
        EXPECT_EQ(record.finished_calls, 1);
    }
    // An empty body is offered too, when the answer ends.
    EXPECT_EQ(recorder.records[1].head->status, 204);
}

TEST_F(HttpBatchTest, BodiesOverTheLimitFailWithOrWithoutALength) {
    // The first two are one byte over the limit of 100000, the third passes it only once inflated,
    // and the last meets it exactly and must succeed.
    const std::vector<std::string> urls = {server().http_url("/big?bytes=100001"),
                                           server().http_url("/big?bytes=100001&length=0"),
                                           server().http_url("/gzip-bomb?bytes=1000000"),
                                           server().http_url("/big?bytes=100000&length=0")};
    Recorder recorder(urls.size());
    BatchSettings limited;
    limited.body_limit = 100000;
    http_get_many(urls, limited, recorder);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(recorder.records[i].failure, HttpFailure::too_large) << urls[i];
        // Pieces may reach the receiver before the limit is hit, but never more bytes than the
        // limit allows.
        EXPECT_LE(recorder.records[i].body.size(), 100000U) << urls[i];
    }
    EXPECT_EQ(recorder.records[3].failure, std::nullopt);
    EXPECT_EQ(recorder.records[3].body.size(), 100000U);
}

TEST_F(HttpBatchTest, AnAnswerThatIsNotHttpAndHeadersTooLargeAreNamed) {
    const std::vector<std::string> urls = {server().http_url("/not-http"),
                                           server().http_url("/big-headers?bytes=1048576")};
    Recorder recorder(urls.size());
    http_get_many(urls, {}, recorder);
    EXPECT_EQ(recorder.records[0].failure, HttpFailure::not_http);
    EXPECT_EQ(recorder.records[1].failure, HttpFailure::header_too_large);
    for (const Record& record : recorder.records) {
        // accept is not called when no usable head was read, yet finished still is.
        EXPECT_EQ(record.head, std::nullopt);
        EXPECT_EQ(record.finished_calls, 1);
    }
}

TEST_F(HttpBatchTest, WhatTheBatchTimeLimitCutsShortFailsAsATimeout) {
    const ScopedEnv limit("CLIP2MD_TEST_HTTP_TIME_LIMIT", "1");
    const std::vector<std::string> urls = {server().http_url("/slow"),
                                           server().http_url("/page.html")};
    Recorder recorder(urls.size());
    BatchSettings one_at_a_time;
    // With one slot, the slow address uses up the time limit of the whole batch while the second
    // still waits. That one must end as a timeout too, without a head, instead of being dropped
    // silently.
    one_at_a_time.parallel = 1;
    http_get_many(urls, one_at_a_time, recorder);
    for (const Record& record : recorder.records) {
        EXPECT_EQ(record.failure, HttpFailure::timeout);
        EXPECT_EQ(record.finished_calls, 1);
    }
    EXPECT_EQ(recorder.records[1].head, std::nullopt);
}

}  // namespace
}  // namespace clip2md::platform
