// The client's two request primitives against the local classroom service:
// status handling, header and cookie capture, what goes on the wire, time
// limits, requests called off by their thread's flag, refused connections,
// TLS trust and the protocol limits.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "common/process_objects.h"
#include "platform/sys/transfer_cancel.h"
#include "tests/common/web_service_fixture.h"
#include "tests/support/silent_peer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_ca.h"
#include "tests/support/tls_service.h"

namespace {

using classroom::Answer;
using classroom::ClassroomService;

// Url() joins the base address and the path as they are, so a path has to bring its own leading
// slash, as "/t" does.
class TransportTest : public bdtest::WebServiceTest {
protected:
    std::string Url(const std::string& path) const { return service.BaseUrl() + path; }
};

// One row drives both primitives with the same status. They report differently: HttpRequest gives
// 0 for success and 9 for failure plus the status through a reference, while CurlGetRequest gives
// only true or false.
struct StatusCase {
    int status;
    int profile;
    int expectedResult;  // of HttpRequest
    bool expectedGet;    // of CurlGetRequest
};

// A failed HttpRequest still reports the status it received but leaves the caller's body alone.
// With 404 the service sends "{}", yet the call returns 9, status becomes 404 and body stays
// "untouched"; with 200 the same text replaces it.
TEST_F(TransportTest, OnlyStatus200Succeeds) {
    const StatusCase cases[] = {
        {200, 6, 0, true},  {204, 6, 9, false},  {404, 6, 9, false},
        {500, 6, 9, false}, {301, 30, 9, false},  // profile 30 follows no redirect
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A 204 answer carries no content by the HTTP standard, so its text is left empty here.
        Answer answer = c.status == 301 ? Answer::Redirect("/elsewhere", 301)
                                        : Answer::Status(c.status, c.status == 204 ? "" : "{}");
        service.Queue("/t", answer);
        std::string body = "untouched";
        int status = -1;
        EXPECT_EQ(client().HttpRequest(Url("/t"), c.profile, body, status), c.expectedResult);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(body, c.expectedResult == 0 ? "{}" : "untouched");

        if (c.status != 301) {  // CurlGetRequest always follows redirects
            // One answer is queued per request, so the second primitive needs its own.
            service.Queue("/t", answer);
            std::string got;
            EXPECT_EQ(client().CurlGetRequest(Url("/t"), got, {}, {}, nullptr, false),
                      c.expectedGet);
        }
    }
}

// The same 302 is served twice. Profile 6 goes on to /final and returns 0 with "done"; profile 31
// stops at the redirect, which then counts as any status other than 200 and gives 9 with status
// 302.
TEST_F(TransportTest, RedirectsAreFollowedWhereTheProfileSaysSo) {
    service.Handle("/final", [](const auto&) { return Answer::Json("done"); });
    service.Queue("/t", Answer::Redirect("/final"));
    std::string body;
    int status = 0;
    EXPECT_EQ(client().HttpRequest(Url("/t"), 6, body, status), 0);
    EXPECT_EQ(body, "done");
    service.Queue("/t", Answer::Redirect("/final"));
    EXPECT_EQ(client().HttpRequest(Url("/t"), 31, body, status), 9);
    EXPECT_EQ(status, 302);
}

TEST_F(TransportTest, ARedirectWithoutEndIsFollowedTenTimesThenFails) {
    service.Handle("/loop", [](const auto&) { return Answer::Redirect("/loop"); });
    std::string body;
    int status = 0;
    EXPECT_EQ(client().HttpRequest(Url("/loop"), 6, body, status), 9);
    // The first request plus ten followed redirects make 11; the eleventh redirect answer is the
    // one that ends the call.
    EXPECT_EQ(service.Requests("/loop").size(), 11u);
    // Without clearing the log, the second count would include the first call's 11 requests and
    // come to 22.
    service.ClearRequests();
    EXPECT_FALSE(client().CurlGetRequest(Url("/loop"), body, {}, {}, nullptr, false));
    EXPECT_EQ(service.Requests("/loop").size(), 11u);
}

TEST_F(TransportTest, EmptyAnswerIsASuccessWithAnEmptyBody) {
    service.Queue("/t", Answer::Status(200));
    // The old text shows that success overwrites the body even when nothing arrived, unlike a
    // failure, which leaves it as it was.
    std::string body = "old";
    int status = 0;
    ASSERT_EQ(client().HttpRequest(Url("/t"), 6, body, status), 0);
    EXPECT_EQ(body, "");
    EXPECT_EQ(body.c_str()[0], '\0');
}

// The checks go by position in the service's log, so the order of the four calls matters: profile
// 1 sends the short text, 34 the long one, 6 an empty agent, and the last call passes the long
// text as an argument.
TEST_F(TransportTest, ProfilesAndUserAgentsOnTheWire) {
    service.Handle("/t", [](const auto&) { return Answer::Json("{}"); });
    std::string body;
    int status = 0;
    client().HttpRequest(Url("/t"), 1, body, status);
    client().HttpRequest(Url("/t"), 34, body, status);
    client().HttpRequest(Url("/t"), 6, body, status);
    // The third argument is a complete header line, the fourth the user-agent value, the fifth an
    // optional place for response headers; the last turns on the cookie jar.
    client().CurlGetRequest(Url("/t"), body, "X-Line: one", settings.LongUserAgent(), nullptr,
                            false);
    auto requests = service.Requests("/t");
    ASSERT_EQ(requests.size(), 4u);
    // A user-agent text sent as a header line is that line itself.
    EXPECT_EQ(requests[0].Header("User-Agent"), "tarnwick_kestrelroom_v1.0.0.9126");
    EXPECT_EQ(requests[1].Header("User-Agent"),
              "tarnwickKestrelroom/TarnWickStudy_1000161_1.0_windows_pc_201809130000_1 "
              "Mozilla/5.0 (Windows NT 6.1; Win64; x64)_123456789012345678");
    EXPECT_EQ(requests[2].Header("User-Agent"), "");
    // Sent as the user-agent value, the text keeps its "user-agent:" prefix.
    EXPECT_EQ(requests[3].Header("User-Agent"),
              "user-agent:tarnwickKestrelroom/TarnWickStudy_1000161_1.0_windows_pc_"
              "201809130000_1 Mozilla/5.0 (Windows NT 6.1; Win64; x64)_123456789012345678");
    EXPECT_EQ(requests[3].Header("X-Line"), "one");
}

// Header lines are collected across both hops in order of arrival, with names in the case they
// were sent and values still holding the space after the colon. SaveResponseCookies is then run on
// that same list.
TEST_F(TransportTest, CapturesEveryHeaderLineIncludingThoseOfRedirects) {
    Answer hop = Answer::Redirect("/final");
    hop.headers.emplace_back("Set-Cookie", "hop=1; Path=/");
    service.Queue("/t", hop);
    service.Handle("/final", [](const auto&) {
        Answer a = Answer::Json("{}");
        a.headers.emplace_back("Set-Cookie", "sid=abc; Path=/; HttpOnly");
        a.headers.emplace_back("set-cookie", "lower=2");
        return a;
    });
    std::string body;
    // An entry present beforehand proves that captured headers are appended and the caller's list
    // is not cleared.
    ResponseHeaders headers{{"kept", " from before"}};
    ASSERT_TRUE(client().CurlGetRequest(Url("/t"), body, {}, {}, &headers, true));
    EXPECT_EQ(headers.front(), (std::pair<std::string, std::string>{"kept", " from before"}));
    std::vector<std::string> cookieValues;
    for (const auto& [name, value] : headers) {
        if (name == "Set-Cookie" || name == "set-cookie") {
            cookieValues.push_back(value);
        }
    }
    EXPECT_EQ(cookieValues, (std::vector<std::string>{" hop=1; Path=/",
                                                      " sid=abc; Path=/; HttpOnly", " lower=2"}));

    // The map is given an entry first, so that finding it empty afterwards shows that saving
    // cookies cleared it.
    CookieMap.Replace({{"courseId", "9"}});
    client().SaveResponseCookies(headers);
    auto list = CookieList.Copy();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "hop");
    EXPECT_EQ(list[1].name, "sid");
    EXPECT_EQ(list[1].value, "abc");
    EXPECT_EQ(list[1].httpOnly, 1);
    EXPECT_EQ(list[2].name, "lower") << "header names are compared without case";
    EXPECT_TRUE(CookieMap.Copy().empty());

    // A second save replaces the three cookies of the first instead of adding to them, and does so
    // even when no cookie header is present.
    client().SaveResponseCookies({{"Content-Type", " text/plain"}});
    EXPECT_TRUE(CookieList.Copy().empty()) << "an answer without cookies leaves none";
}

// The jar holds session cookies, so its file must be readable and writable by the owner alone
// (0600), inside a folder only the owner can enter (0700) and not directly in /tmp.
TEST_F(TransportTest, TheCookieJarIsPrivate) {
    service.Handle("/t", [](const auto&) {
        Answer a = Answer::Json("{}");
        a.headers.emplace_back("Set-Cookie", "sid=jarred; Path=/");
        return a;
    });
    std::string body;
    ASSERT_TRUE(client().CurlGetRequest(Url("/t"), body, {}, {}, nullptr, true));
    std::string jar = client().GetCookieFilePath();
    ASSERT_FALSE(jar.empty());
    std::filesystem::path path(jar);
    EXPECT_EQ(path.filename(), "cz9h2k18t.tmp");
    EXPECT_NE(path.parent_path(), "/tmp");
    struct stat file {};
    struct stat folder {};
    ASSERT_EQ(stat(jar.c_str(), &file), 0);
    ASSERT_EQ(stat(path.parent_path().c_str(), &folder), 0);
    // st_mode also holds the file type; the mask keeps only the nine permission bits.
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_NE(bdtest::ReadTree(path.parent_path().string()).find("jarred"), std::string::npos)
        << "the jar was written";

    int status = 0;
    // Another request, this time by profile, must not leave the file with wider permissions.
    client().HttpRequest(Url("/t"), 34, body, status);
    ASSERT_EQ(stat(jar.c_str(), &file), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
}

// Each answer is held back for 10 s, so both calls together can finish within 5 s only if the
// limits set here end them. Status starts at -1 and must become 0, which stands for no HTTP answer
// received.
TEST_F(TransportTest, AStalledServerRunsIntoTheTimeLimit) {
    client().SetTimeLimits({std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
    Answer slow = Answer::Json("{}");
    slow.delay = std::chrono::seconds(10);
    service.Queue("/t", slow);
    service.Queue("/t", slow);
    auto started = std::chrono::steady_clock::now();
    std::string body;
    EXPECT_FALSE(client().CurlGetRequest(Url("/t"), body, {}, {}, nullptr, false));
    int status = -1;
    EXPECT_EQ(client().HttpRequest(Url("/t"), 6, body, status), 9);
    EXPECT_EQ(status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Wraps a request so that the different return conventions, 0 or true for success, come out as one
// bool and the same steps can be run on each.
struct CalledOffCase {
    const char* name;
    // True when the request succeeded.
    std::function<bool(CServerInterface&, const std::string& url)> request;
};

// For each kind of request the main thread waits until the peer has received it, sets the flag,
// and then checks three things: the call ended in time, it failed as called off, and the peer saw
// the connection close.
TEST_F(TransportTest, AWorkersFlagCallsOffItsRequestLongBeforeTheTimeLimit) {
    bdtest::TempDir folder;
    const CalledOffCase cases[] = {
        {"by profile",
         [](CServerInterface& c, const std::string& url) {
             std::string body;
             int status = 0;
             return c.HttpRequest(url, 34, body, status) == 0;
         }},
        {"with headers and cookies",
         [](CServerInterface& c, const std::string& url) {
             std::string body;
             ResponseHeaders headers;
             return c.CurlGetRequest(url, body, {}, {}, &headers, true);
         }},
        {"download",
         [&folder](CServerInterface& c, const std::string& url) {
             return c.DownloadFile(url, folder.str() + "head.png") == 0;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bdtest::SilentPeer peer;
        TransferCancel cancel;
        // The worker reads TransferCalledOff() itself, while its scope is still alive, and hands
        // the result over; the flag is tied to the thread, so the main thread could not ask on its
        // behalf.
        std::promise<std::pair<bool, bool>> outcome;  // succeeded, called off
        std::future<std::pair<bool, bool>> ended = outcome.get_future();
        std::thread worker([&] {
            TransferCancelScope scope(cancel);
            const bool succeeded = c.request(client(), peer.BaseUrl() + "/wait");
            outcome.set_value({succeeded, TransferCalledOff()});
        });
        // Waiting first makes the flag hit a transfer under way; cancelling sooner could test the
        // case of the next test instead. The checks before join() must be EXPECT: an ASSERT would
        // leave the function with the thread still joinable, and its destructor would terminate
        // the process.
        EXPECT_TRUE(peer.WaitForRequest("/wait", std::chrono::seconds(10)));
        cancel.Cancel();
        // The request's own limit is 20 s.
        EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        // The worker uses peer, cancel and outcome by reference, so it has to be finished before
        // this round of the loop destroys them.
        worker.join();
        EXPECT_EQ(ended.get(), std::make_pair(false, true));
        EXPECT_TRUE(peer.WaitForClosed("/wait", std::chrono::seconds(10)));
    }
}

// Here the flag is set before the thread starts, so the request must fail without any further
// signal from outside.
TEST_F(TransportTest, ARequestOnACalledOffThreadEndsWithoutAnAnswer) {
    bdtest::SilentPeer peer;
    TransferCancel cancel;
    cancel.Cancel();
    std::promise<bool> outcome;
    std::future<bool> ended = outcome.get_future();
    std::thread worker([&] {
        TransferCancelScope scope(cancel);
        std::string body;
        outcome.set_value(
            client().CurlGetRequest(peer.BaseUrl() + "/late", body, {}, {}, nullptr, false));
    });
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    worker.join();
    EXPECT_FALSE(ended.get());
    // Once the scope has gone the thread's requests are its own again.
    EXPECT_FALSE(TransferCalledOff());
}

// Starting and stopping a service yields an address whose port nobody listens on any more, so the
// connection is refused at once. Status goes from -1 to 0, as after a timeout.
TEST_F(TransportTest, ARefusedConnectionFails) {
    ClassroomService gone;
    ASSERT_TRUE(gone.Start());
    std::string url = gone.BaseUrl() + "/t";
    gone.Stop();
    std::string body;
    EXPECT_FALSE(client().CurlGetRequest(url, body, {}, {}, nullptr, false));
    int status = -1;
    EXPECT_EQ(client().HttpRequest(url, 6, body, status), 9);
    EXPECT_EQ(status, 0);
}

// The local file exists and is readable by this process, so a failure comes from the protocol
// limit and not from a missing file. It is tried directly and as a redirect target, with VmRSS as
// a word that file contains on Linux.
TEST_F(TransportTest, OnlyHttpAndHttpsAreFetchedEvenAfterARedirect) {
    const std::string local = "file:///proc/self/status";
    std::string body;
    EXPECT_FALSE(client().CurlGetRequest(local, body, {}, {}, nullptr, false));
    service.Queue("/t", Answer::Redirect(local));
    EXPECT_FALSE(client().CurlGetRequest(Url("/t"), body, {}, {}, nullptr, false));
    service.Queue("/t", Answer::Redirect(local));
    int status = 0;
    EXPECT_EQ(client().HttpRequest(Url("/t"), 6, body, status), 9);
    EXPECT_EQ(body.find("VmRSS"), std::string::npos);
}

// The same service is called twice, and only caFile differs between the rounds. The untrusted
// round comes first so that the service's log must still be empty: the handshake fails before any
// HTTP request is sent.
TEST(TransportTls, TheServerMustBeTrustedByTheSystemOrTheConfiguredCa) {
    bdtest::TempDir dir;
    auto certs = bdtest::MakeTestCertificates(dir);
    ClassroomService tls(bdtest::TlsOptions(certs));
    ASSERT_TRUE(tls.Start());
    tls.Handle("/t", [](const auto&) { return Answer::Json("secure"); });
    auto& client = CServerInterface::GetInstance();

    ServiceSettings untrusted = bdtest::SettingsFor(tls.BaseUrl());
    SetServiceSettings(untrusted);
    std::string body;
    EXPECT_FALSE(client.CurlGetRequest(tls.BaseUrl() + "/t", body, {}, {}, nullptr, false));
    int status = 0;
    EXPECT_EQ(client.HttpRequest(tls.BaseUrl() + "/t", 6, body, status), 9);
    EXPECT_EQ(tls.Requests("/t").size(), 0u) << "nothing is sent to an untrusted peer";

    ServiceSettings trusted = untrusted;
    trusted.caFile = certs.caFile;
    SetServiceSettings(trusted);
    body.clear();
    EXPECT_TRUE(client.CurlGetRequest(tls.BaseUrl() + "/t", body, {}, {}, nullptr, false));
    EXPECT_EQ(body, "secure");
    EXPECT_EQ(client.HttpRequest(tls.BaseUrl() + "/t", 6, body, status), 0);
    // The settings belong to the whole process, so the defaults are put back for tests that run
    // later.
    SetServiceSettings(ServiceSettings{});
}

}  // namespace
