// The scripting of the local classroom service that every other suite relies on.
#include "tools/classroom-service/classroom_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <optional>

#include "tests/support/temp_dir.h"
#include "tests/support/test_ca.h"
#include "tests/support/tls_service.h"

namespace {

using classroom::Answer;
using classroom::ClassroomService;

// Each test gets a fresh service, already started; Client() makes a new client for its address on
// every call.
class ClassroomServiceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Start()); }
    httplib::Client Client() { return httplib::Client(service.BaseUrl()); }
    ClassroomService service;
};

// The queue goes before the handler even though the handler was set first: the three calls get n
// 1, then 500, then the handler's answer. A path with neither gets 404.
TEST_F(ClassroomServiceTest, QueuedAnswersGoOutInOrderThenTheHandlerAnswers) {
    service.Handle("/x", [](const auto&) { return Answer::Json("{\"from\":\"handler\"}"); });
    Answer first = Answer::Json("{\"n\":1}");
    first.headers.emplace_back("Set-Cookie", "uid=7; Path=/");
    service.Queue("/x", first);
    service.Queue("/x", Answer::Status(500, "boom"));

    auto client = Client();
    auto a = client.Get("/x");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->status, 200);
    EXPECT_EQ(a->body, "{\"n\":1}");
    EXPECT_EQ(a->get_header_value("Set-Cookie"), "uid=7; Path=/");
    auto b = client.Get("/x");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->status, 500);
    auto c = client.Get("/x");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->body, "{\"from\":\"handler\"}");
    EXPECT_EQ(client.Get("/unknown")->status, 404);
}

TEST_F(ClassroomServiceTest, RecordsPathQueryAndHeaders) {
    auto client = Client();
    // The query is sent encoded: target keeps %20 as it came, while Param turns it into a space.
    // Header finds X-Test under a lower-case name.
    client.Get("/login?uname=a%20b&pwd=x", {{"X-Test", "1"}});
    auto requests = service.Requests("/login");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Param("uname"), "a b");
    EXPECT_EQ(requests[0].target, "/login?uname=a%20b&pwd=x");
    EXPECT_EQ(requests[0].Header("x-test"), "1");
    EXPECT_TRUE(service.WaitForRequests("/login", 1, std::chrono::milliseconds(10)));
}

TEST_F(ClassroomServiceTest, CutsTheConnectionAfterTheGivenBytes) {
    Answer cut = Answer::Json(std::string(1000, 'x'));
    cut.cutAfter = 100;
    service.Queue("/file", cut);
    std::string received;
    auto client = Client();
    auto result = client.Get("/file", [&](const char* data, size_t n) {
        received.append(data, n);
        return true;
    });
    // A body cut short is an error for the client, not a short success; the 100 bytes before the
    // cut still reached the receiver. The count covers body bytes, without headers.
    EXPECT_FALSE(result);
    EXPECT_EQ(received.size(), 100u);
}

TEST_F(ClassroomServiceTest, ServesRangesOfADownload) {
    // The handler gives the whole body and knows nothing of the range; the service cuts it: from
    // offset 4 of ten bytes, six remain.
    service.Handle("/file", [](const auto&) { return Answer::Json("0123456789"); });
    auto result = Client().Get("/file", {{"Range", "bytes=4-"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 206);
    EXPECT_EQ(result->body, "456789");
}

TEST_F(ClassroomServiceTest, StreamsAFileWithRangesAndScriptedCuts) {
    bdtest::TempDir dir;
    std::string content(300000, '\0');  // more than one read of the file
    for (size_t i = 0; i < content.size(); ++i) {
        // Seven times the index alone would repeat every 256 bytes, and a read shifted by that
        // much would pass. The second term breaks this: byte 0 is 0, byte 256 is 1 (1792 + 1,
        // modulo 256).
        content[i] = static_cast<char>(i * 7 + i / 251);
    }
    const std::string path = dir.Write("package.run", content).string();
    // In the cases, range ends are inclusive and -100 means the last 100 bytes. cutAfter is a
    // position in the file, not a count of bytes sent: from byte 500 with a cut at 1000, bytes 500
    // to 999 arrive, 500 in all.
    struct Case {
        const char* range;
        std::optional<size_t> cutAfter;
        int status;  // -1: the connection drops
        std::string body;
        const char* contentRange;
    } cases[] = {
        {"", {}, 200, content, ""},
        {"bytes=262000-", {}, 206, content.substr(262000), "bytes 262000-299999/300000"},
        {"bytes=10-19", {}, 206, content.substr(10, 10), "bytes 10-19/300000"},
        {"bytes=-100", {}, 206, content.substr(299900), "bytes 299900-299999/300000"},
        {"bytes=300000-", {}, 416, "", "bytes */300000"},
        {"", 1000, -1, content.substr(0, 1000), ""},
        {"bytes=500-", 1000, -1, content.substr(500, 500), "bytes 500-299999/300000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        Answer answer = Answer::File(path);
        answer.cutAfter = c.cutAfter;
        service.Queue("/file", answer);
        httplib::Headers headers;
        if (*c.range != '\0') {
            headers.emplace("Range", c.range);
        }
        std::string received;
        int status = 0;
        std::string contentRange;
        // Status and Content-Range are taken as soon as the headers are in, because a dropped
        // connection leaves no response in result.
        auto result = Client().Get(
            "/file", headers,
            [&](const httplib::Response& response) {
                status = response.status;
                contentRange = response.get_header_value("Content-Range");
                return true;
            },
            [&](const char* data, size_t n) {
                received.append(data, n);
                return true;
            });
        EXPECT_EQ(result ? status : -1, c.status);
        EXPECT_EQ(received.size(), c.body.size());
        // Compared as a bool, so a mismatch does not print up to 300000 binary bytes.
        EXPECT_TRUE(received == c.body);
        EXPECT_EQ(contentRange, c.contentRange);
    }
    service.Queue("/file", Answer::File(dir.str() + "missing.run"));
    EXPECT_EQ(Client().Get("/file")->status, 404);
}

TEST_F(ClassroomServiceTest, StopEndsAStalledAnswerAtOnce) {
    Answer slow = Answer::Json("{}");
    slow.delay = std::chrono::seconds(30);
    service.Queue("/slow", slow);
    std::thread caller([this] { Client().Get("/slow"); });
    // The request must have arrived before Stop, or there would be no held answer to end.
    ASSERT_TRUE(service.WaitForRequests("/slow", 1));
    auto started = std::chrono::steady_clock::now();
    service.Stop();
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Stands outside the fixture because the TLS options go in through the constructor.
TEST(ClassroomServiceTls, AnswersOverHttpsWithTheTestCa) {
    bdtest::TempDir dir;
    auto certs = bdtest::MakeTestCertificates(dir);
    ClassroomService service(bdtest::TlsOptions(certs));
    ASSERT_TRUE(service.Start());
    service.Handle("/x", [](const auto&) { return Answer::Json("{}"); });
    // Verification is on, so the certificate must lead back to the test CA given here and be valid
    // for 127.0.0.1.
    httplib::SSLClient client("127.0.0.1", service.port());
    client.set_ca_cert_path(certs.caFile.c_str());
    client.enable_server_certificate_verification(true);
    auto result = client.Get("/x");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, "{}");
}

}  // namespace
