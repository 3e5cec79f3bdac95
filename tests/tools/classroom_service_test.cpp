// The scripting of the local classroom service that every other suite relies on.
#include "tools/classroom-service/classroom_service.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/support/test_ca.h"
#include "tests/support/tls_service.h"

namespace {

using classroom::Answer;
using classroom::ClassroomService;

class ClassroomServiceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Start()); }
    httplib::Client Client() { return httplib::Client(service.BaseUrl()); }
    ClassroomService service;
};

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
    EXPECT_FALSE(result);
    EXPECT_EQ(received.size(), 100u);
}

TEST_F(ClassroomServiceTest, ServesRangesOfADownload) {
    service.Handle("/file", [](const auto&) { return Answer::Json("0123456789"); });
    auto result = Client().Get("/file", {{"Range", "bytes=4-"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 206);
    EXPECT_EQ(result->body, "456789");
}

TEST_F(ClassroomServiceTest, StopEndsAStalledAnswerAtOnce) {
    Answer slow = Answer::Json("{}");
    slow.delay = std::chrono::seconds(30);
    service.Queue("/slow", slow);
    std::thread caller([this] { Client().Get("/slow"); });
    ASSERT_TRUE(service.WaitForRequests("/slow", 1));
    auto started = std::chrono::steady_clock::now();
    service.Stop();
    caller.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(ClassroomServiceTls, AnswersOverHttpsWithTheTestCa) {
    bdtest::TempDir dir;
    auto certs = bdtest::MakeTestCertificates(dir);
    ClassroomService service(bdtest::TlsOptions(certs));
    ASSERT_TRUE(service.Start());
    service.Handle("/x", [](const auto&) { return Answer::Json("{}"); });
    httplib::SSLClient client("127.0.0.1", service.port());
    client.set_ca_cert_path(certs.caFile.c_str());
    client.enable_server_certificate_verification(true);
    auto result = client.Get("/x");
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->body, "{}");
}

}  // namespace
