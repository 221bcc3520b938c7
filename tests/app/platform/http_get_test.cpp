// http_get against a real HTTP(S) server on 127.0.0.1.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <string>
#include <utility>

#include "local_server_suite.hpp"
#include "platform/http.hpp"
#include "scoped_env.hpp"

namespace clip2md::platform {
namespace {

using test_support::LocalServer;
using test_support::LocalServerSuite;
using test_support::ScopedEnv;

constexpr char USER_AGENT[] =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/84.0.4147.105 Safari/537.36 Edg/84.0.522.52";
constexpr char PAGE[] = "<html><head><title>t</title></head><body><p>正文</p></body></html>\n";
// 64 << 20 is 67108864 bytes. It has to equal the limit http_get applies by itself, since the
// tests below ask for exactly this size and for one byte more.
constexpr std::size_t BODY_LIMIT = std::size_t{64} << 20;

// Works byte by byte, so each byte of a multi-byte character gets its own escape. The slash stays
// as it is, while "?", "=" and "%" are escaped, which lets a whole address with its own query
// travel as one query value.
std::string percent_encoded(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded;
    // The bytes must be unsigned: a negative char is undefined behaviour for isalnum and would
    // give a negative index into HEX.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '/') {
            encoded += static_cast<char>(c);
        } else {
            // The high four bits pick the first digit and the low four the second: "?" is 0x3F, so
            // 3 and 15 give "%3F".
            encoded += {'%', HEX[c >> 4], HEX[c & 15]};
        }
    }
    return encoded;
}

// A path on the server that redirects hops times before it reaches page.html.
std::string redirect_chain(int hops) {
    // Built from the inside out: each round wraps the path so far as the encoded target of one
    // more redirect. Two hops give "/redirect?to=/redirect%3Fto%3D/page.html"; a third turns "%3F"
    // into "%253F", so every request undoes one layer.
    std::string path = "/page.html";
    for (int hop = 0; hop < hops; ++hop) {
        path = "/redirect?to=" + percent_encoded(path);
    }
    return path;
}

// Turns the exception into a value that can be compared. Only HttpError is caught; another
// exception escapes and fails the test by itself. If the fetch succeeds, the test is marked as
// failed and transfer is returned merely to have a value, as no test here expects that kind.
HttpFailure failure_of(const std::string& url) {
    try {
        http_get(url, {});
    } catch (const HttpError& error) {
        return error.failure();
    }
    ADD_FAILURE() << url << " was fetched";
    return HttpFailure::transfer;
}

class HttpGetTest : public LocalServerSuite {
  protected:
    static void SetUpTestSuite() { serve({{"page.html", PAGE}}); }
};

TEST_F(HttpGetTest, SendsTheGivenHeadersAndAcceptsCompression) {
    const HttpResponse response =
        http_get(server().http_url("/echo-headers"), {{"User-Agent", USER_AGENT}, {"X-Empty", ""}});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.content_type, "application/json");
    EXPECT_NE(response.body.find(std::string("\"user-agent\": \"") + USER_AGENT + "\""),
              std::string::npos)
        << response.body;
    EXPECT_NE(response.body.find("\"x-empty\": \"\""), std::string::npos) << response.body;
    // This header is not among those given above, so http_get must have added it.
    EXPECT_NE(response.body.find("\"accept-encoding\": \""), std::string::npos) << response.body;
}

TEST_F(HttpGetTest, ReturnsTheBodyBytesAndTheContentType) {
    const HttpResponse plain = http_get(server().http_url("/page.html"), {});
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.content_type, "text/html");
    EXPECT_EQ(plain.body, PAGE);

    const HttpResponse declared = http_get(server().http_url("/charset/gbk/page.html"), {});
    EXPECT_EQ(declared.content_type, "text/html; charset=gbk");
    // The page is UTF-8 although the server declares GBK: the body comes back byte for byte, and
    // converting it is left to the caller.
    EXPECT_EQ(declared.body, PAGE);
}

TEST_F(HttpGetTest, GivesTheBodyOfAnyStatus) {
    // Error statuses come back as ordinary responses; http_get throws no HttpError for them.
    for (const long status : {201L, 404L, 500L, 503L}) {
        const HttpResponse response =
            http_get(server().http_url("/status/" + std::to_string(status)), {});
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(response.body,
                  "<html><body><h1>" + std::to_string(status) + "</h1></body></html>");
    }
}

TEST_F(HttpGetTest, DecodesCompressedBodies) {
    EXPECT_EQ(http_get(server().http_url("/gzip/page.html"), {}).body, PAGE);
    EXPECT_EQ(http_get(server().http_url("/gzip-bomb?bytes=1000000"), {}).body,
              std::string(1000000, '\0'));
}

TEST_F(HttpGetTest, HttpsWithTheTestCaTrusted) {
    const ScopedEnv bundle("CURL_CA_BUNDLE", ca_bundle());
    const HttpResponse response = http_get(server().https_url("/page.html"), {});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, PAGE);
}

TEST_F(HttpGetTest, AnAddressWithoutSchemeIsFetchedOverHttps) {
    const ScopedEnv bundle("CURL_CA_BUNDLE", ca_bundle());
    // The host must be localhost, the name the certificate is issued for, as the address is
    // expected to end up on the HTTPS port.
    const std::string address = "localhost:" + std::to_string(server().https_port()) + "/page.html";
    EXPECT_EQ(http_get(address, {}).body, PAGE);
}

TEST_F(HttpGetTest, UntrustedCertificatesAreRefused) {
    struct Case {
        const char* certificate;
        bool trust_test_ca;
    };
    // The first case has a good certificate but no CA to vouch for it. The other three do have the
    // test CA, so what is refused there is the certificate itself.
    for (const Case& c : {Case{"localhost", false}, Case{"self-signed", true},
                          Case{"expired", true}, Case{"wrong-host", true}}) {
        SCOPED_TRACE(std::string(c.certificate) + (c.trust_test_ca ? " with" : " without") +
                     " the test CA");
        // The suite's shared server keeps one certificate, so each case starts its own and stops
        // it at the end of the round.
        const LocalServer server(root(), certificates(), c.certificate);
        const ScopedEnv bundle("CURL_CA_BUNDLE",
                               c.trust_test_ca ? std::optional(ca_bundle()) : std::nullopt);
        EXPECT_EQ(failure_of(server.https_url("/page.html")), HttpFailure::tls);
    }
}

TEST_F(HttpGetTest, AnEmptyCaBundleVariableMeansTheSystemStore) {
    const ScopedEnv bundle("CURL_CA_BUNDLE", "");
    EXPECT_EQ(failure_of(server().https_url("/page.html")), HttpFailure::tls);
}

TEST_F(HttpGetTest, FollowsRedirectsAcrossHttpAndHttps) {
    // Needed although the first request is plain HTTP, because the redirect leads to the HTTPS
    // port, where the certificate is checked.
    const ScopedEnv bundle("CURL_CA_BUNDLE", ca_bundle());
    const HttpResponse to_https = http_get(
        server().http_url("/redirect?to=" + percent_encoded(server().https_url("/page.html"))), {});
    EXPECT_EQ(to_https.status, 200);
    EXPECT_EQ(to_https.content_type, "text/html");
    EXPECT_EQ(to_https.body, PAGE);
    EXPECT_EQ(to_https.final_url, server().https_url("/page.html"));
}

// Ten hops are the most that may be followed, so the two chains sit on either side of that edge,
// and the loop shows that endless redirects end the same way.
TEST_F(HttpGetTest, FollowsTenRedirectsButNotEleven) {
    const HttpResponse after_ten = http_get(server().http_url(redirect_chain(10)), {});
    EXPECT_EQ(after_ten.body, PAGE);
    EXPECT_EQ(after_ten.final_url, server().http_url("/page.html"));
    EXPECT_EQ(failure_of(server().http_url(redirect_chain(11))), HttpFailure::too_many_redirects);
    EXPECT_EQ(failure_of(server().http_url("/redirect-loop")), HttpFailure::too_many_redirects);
}

TEST_F(HttpGetTest, RefusesRedirectsToOtherSchemes) {
    for (const char* target :
         {"file:///etc/passwd", "ftp://127.0.0.1:1/x", "dict://127.0.0.1:1/"}) {
        SCOPED_TRACE(target);
        // A redirect to such a scheme has its own failure kind; the same sort of address given
        // directly is a bad_address.
        EXPECT_EQ(failure_of(server().http_url("/redirect?to=" + percent_encoded(target))),
                  HttpFailure::unsupported_scheme);
    }
}

// Each is told by what happened, not by the code the HTTP library happens to stop with.
TEST_F(HttpGetTest, NamesAServerThatDoesNotSpeakHttpAndHeadersTooLargeToRead) {
    const std::string not_http = server().http_url("/not-http");
    // The second case reaches the same endpoint through a redirect, so the diagnosis must hold for
    // the last answer and not just for the first. The last two ask for the same total of 1048576
    // bytes with different line settings.
    const std::pair<std::string, HttpFailure> cases[] = {
        {"/not-http", HttpFailure::not_http},
        {"/redirect?to=" + percent_encoded(not_http), HttpFailure::not_http},
        {"/big-headers?bytes=1048576", HttpFailure::header_too_large},
        {"/big-headers?bytes=1048576&line=100", HttpFailure::header_too_large},
    };
    for (const auto& [path, failure] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(failure_of(server().http_url(path)), failure);
    }
    // Headers of a size that real sites send stay readable.
    const HttpResponse many = http_get(server().http_url("/big-headers?bytes=20000&line=200"), {});
    EXPECT_EQ(many.status, 200);
    EXPECT_EQ(many.body, "ok");
}

TEST_F(HttpGetTest, RefusesAddressesThatAreNotHttp) {
    for (const char* address :
         {"", "file:///etc/passwd", "ftp://127.0.0.1:1/x", "http://exa mple.com/", "http://"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(failure_of(address), HttpFailure::bad_address);
    }
}

TEST_F(HttpGetTest, RefusesBodiesOverTheLimit) {
    // One byte over, 67108865, so that an off-by-one in the limit would show.
    const std::string over = std::to_string(BODY_LIMIT + 1);
    // Announced by Content-Length, only known while it arrives, and inflated from a small body.
    for (const std::string& path : {"/big?bytes=" + over, "/big?length=0&bytes=" + over,
                                    "/gzip-bomb?bytes=" + std::to_string(2 * BODY_LIMIT)}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(failure_of(server().http_url(path)), HttpFailure::too_large);
    }
}

TEST_F(HttpGetTest, AcceptsABodyOfExactlyTheLimit) {
    const std::string path = "/big?length=0&bytes=" + std::to_string(BODY_LIMIT);
    EXPECT_EQ(http_get(server().http_url(path), {}).body.size(), BODY_LIMIT);
}

TEST_F(HttpGetTest, GivesUpOnAStalledServer) {
    const ScopedEnv short_limits("CLIP2MD_TEST_HTTP_TIME_LIMIT", "2");
    for (const char* path : {"/stall-headers", "/stall-body", "/slow"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(failure_of(server().http_url(path)), HttpFailure::timeout);
    }
}

TEST_F(HttpGetTest, ReportsARefusedConnection) {
    // A port that was just free: bind to let the system pick one, then close it.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(probe, 0);
    // Zeroing the structure leaves the port at 0, which asks bind to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    // Reads back the port the system chose. This has to come before the close, while the socket
    // still holds its address.
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    ::close(probe);
    // The port is stored in network byte order and must be converted before it is printed.
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
    EXPECT_EQ(failure_of(url), HttpFailure::connect);
}

}  // namespace
}  // namespace clip2md::platform
