// The four sign-ins against the local classroom service: what goes on the
// wire, what a success leaves in the shared state, and that every failure
// leaves the shared state as it was with a text that says what failed.
#include <arpa/inet.h>
#include <openssl/evp.h>

#include <atomic>
#include <thread>

#include "common/process_objects.h"
#include "common/string_utils.h"
#include "platform/sys/text_convert.h"
#include "tests/common/web_service_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_ca.h"
#include "tests/support/tls_service.h"

namespace {

using classroom::Answer;

std::string EvpMd5(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

struct SharedState {
    CookieRecords cookies;
    UserInfoRecord user;
    CourseContextRecord course;
    bool operator==(const SharedState&) const = default;
};

SharedState Snapshot() {
    return {CookieList.Copy(), CurrentUser.Copy(), CourseContext.Copy()};
}

class SignInTest : public bdtest::WebServiceTest {
protected:
    void SetUp() override {
        WebServiceTest::SetUp();
        client().SetOwnAddressLookup([] { return std::optional<std::string>("10.1.2.3"); });
    }

    // Shared state from an earlier sign-in, which a failure must not touch.
    SharedState Earlier() {
        CookieRecord old;
        old.name = "old";
        old.value = "1";
        CookieList.Replace({old});
        CurrentUser.Replace({77, L"旧老师"});
        CourseContextRecord course;
        course.courseid = L"5";
        course.classid = L"6";
        course.courseBeginUrl = L"http://old/course/begin?x";
        CourseContext.Replace(course);
        return Snapshot();
    }

    std::wstring ErrorText() { return Utf8ToWide(client().GetErrorInfo()); }
};

std::vector<std::string> CookieNames() {
    std::vector<std::string> names;
    for (const auto& c : CookieList.Copy()) {
        names.push_back(c.name);
    }
    return names;
}

const std::vector<std::string> kSignInCookies = {"uid", "_d", "vc3"};

// --- QR code ----------------------------------------------------------------

TEST_F(SignInTest, QRCodeFromContentToConfirmedSignIn) {
    service.Set("qr.states", "waiting,scanned,confirmed");
    QRCodeContentInfo code;
    std::wstring error = L"stale";
    ASSERT_TRUE(client().GetQRCodeContent(L" 联屏客户端登陆确认 ", "1000161", code, error));
    EXPECT_EQ(error, L"");
    EXPECT_FALSE(code.qrId.empty());
    EXPECT_FALSE(code.enc.empty());
    EXPECT_EQ(code.content.rfind(service.BaseUrl(), 0), 0u);
    auto sent = service.Requests("/api/qrlogincontent");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("mobiletip"), "联屏客户端登陆确认") << "trimmed, UTF-8";
    EXPECT_EQ(sent[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent[0].Header("User-Agent"), settings.LongUserAgent());

    struct Poll {
        bool signedIn;
        int state;
        std::wstring message;
        bool photo;
        size_t cookies;
    };
    const Poll polls[] = {
        {false, 0, L"等待扫描", false, 0},
        {false, 3, L"已扫描，请在手机上确认", true, 0},
        {true, 2, L"", false, 3},
    };
    for (const auto& expected : polls) {
        SCOPED_TRACE(expected.state);
        QRCodeStatusInfo status;
        ASSERT_TRUE(client().GetQRCodeStatus(code.qrId, code.enc, "1000161", status, error));
        EXPECT_EQ(status.signedIn, expected.signedIn);
        EXPECT_EQ(status.state, expected.state);
        EXPECT_EQ(status.message, expected.message);
        EXPECT_EQ(error, expected.message);
        EXPECT_EQ(!status.photoUrl.empty(), expected.photo);
        EXPECT_EQ(CookieList.Copy().size(), expected.cookies)
            << "only a confirmed code brings the login cookies";
    }
    EXPECT_EQ(CookieNames(), kSignInCookies);
    auto monitor = service.Requests("/api/qrloginmonitor");
    ASSERT_EQ(monitor.size(), 3u);
    EXPECT_EQ(monitor[0].Param("qrid"), code.qrId);
    EXPECT_EQ(monitor[0].Param("enc"), code.enc);
    EXPECT_EQ(monitor[0].Param("clientid"), "1000161");
}

TEST_F(SignInTest, QRCodeValuesGoBackAsTheServerSentThem) {
    // Only what would end a value, add a key or cut the address is escaped; the
    // escapes a token carries reach the server as it sent them.
    struct Case {
        std::string qrid, enc, query;
    };
    const Case cases[] = {
        {"q%2B1", "e%3D2", "qrid=q%2B1&enc=e%3D2"},
        {"\xE8\xAF\xBE-1", "%E8%AF%BE", "qrid=\xE8\xAF\xBE-1&enc=%E8%AF%BE"},
        {"a b&c=d", "x#y?z+", "qrid=a%20b%26c%3Dd&enc=x%23y%3Fz%2B"},
        {"t\x01\x7F", "~.!*'()/:@", "qrid=t%01%7F&enc=~.!*'()/:@"},
    };
    const auto json = [](const std::string& text) {
        std::string out;
        for (unsigned char ch : text) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", ch);
            out += ch < 0x20 || ch == 0x7F ? escaped : std::string(1, static_cast<char>(ch));
        }
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        service.ClearRequests();
        service.Queue("/api/qrlogincontent",
                      Answer::Json("{\"status\":true,\"qrid\":\"" + json(c.qrid) +
                                   "\",\"qrenc\":\"" + json(c.enc) + "\",\"content\":\"x\"}"));
        QRCodeContentInfo code;
        std::wstring error;
        ASSERT_TRUE(client().GetQRCodeContent(L"hint", "1000161", code, error));
        service.Queue("/api/qrloginmonitor", Answer::Json("{\"status\":false,\"type\":\"1\"}"));
        QRCodeStatusInfo status;
        ASSERT_TRUE(client().GetQRCodeStatus(code.qrId, code.enc, "1000161", status, error));
        auto sent = service.Requests("/api/qrloginmonitor");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].target, "/api/qrloginmonitor?" + c.query + "&clientid=1000161");
    }
}

TEST_F(SignInTest, QRCodeRequestsNeedTheirInputAndSendNothingWithoutIt) {
    QRCodeContentInfo code;
    std::wstring error;
    EXPECT_FALSE(client().GetQRCodeContent(L"", "1000161", code, error));
    EXPECT_EQ(error, L"提示信息或唯一ID为空");
    EXPECT_FALSE(client().GetQRCodeContent(L"hint", "", code, error));
    EXPECT_EQ(error, L"提示信息或唯一ID为空");
    QRCodeStatusInfo status;
    EXPECT_FALSE(client().GetQRCodeStatus("", "e", "1", status, error));
    EXPECT_EQ(error, L"二维码id或enc或clientid为空");
    settings.qrLoginServer.clear();
    Apply();
    EXPECT_FALSE(client().GetQRCodeContent(L"hint", "1000161", code, error));
    EXPECT_EQ(error, MissingSettingText("Servers", "QrLogin"));
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(SignInTest, QRCodeAnswersThatFail) {
    struct Case {
        const char* name;
        Answer answer;
        bool contentResult;
        std::wstring contentError;
        bool statusResult;
        std::wstring statusError;
    };
    const Case cases[] = {
        {"status 500", Answer::Status(500, "{}"), false, L"网络错误", false, L"网络错误"},
        {"empty", Answer::Json(""), false, L"json data is empty", false, L"json data is empty"},
        {"not json", Answer::Json("<html>"), false, L"", false, L"解析错误"},
        {"array", Answer::Json("[true]"), false, L"", false, L"解析错误"},
        {"no status", Answer::Json("{\"mes\":\"x\"}"), false, L"", false, L"解析错误"},
        {"status as text", Answer::Json("{\"status\":\"true\"}"), false, L"", false, L"解析错误"},
        {"refused", Answer::Json("{\"status\":false,\"mes\":\"拒绝\",\"type\":\"1\"}"), false,
         L"拒绝", true, L"拒绝"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.Queue("/api/qrlogincontent", c.answer);
        QRCodeContentInfo code;
        std::wstring error = L"stale";
        EXPECT_EQ(client().GetQRCodeContent(L"hint", "1000161", code, error), c.contentResult);
        EXPECT_EQ(error, c.contentError);

        service.Queue("/api/qrloginmonitor", c.answer);
        QRCodeStatusInfo status;
        error = L"stale";
        EXPECT_EQ(client().GetQRCodeStatus("q", "e", "1000161", status, error), c.statusResult);
        EXPECT_EQ(error, c.statusError);
        EXPECT_FALSE(status.signedIn);
    }
    EXPECT_TRUE(CookieList.Copy().empty());
}

// --- Name and password ----------------------------------------------------------

TEST_F(SignInTest, PasswordSignInSendsTheAccountAndKeepsTheAnswer) {
    service.Set("account.王老师.pwd", "密码 &+%=#x");
    service.Set("account.王老师.uid", "4242");
    service.Set("account.王老师.realname", "王芳");
    Earlier();
    ASSERT_EQ(client().LoginByAccount(L" 王老师 ", L"密码 &+%=#x"), 1) << client().GetErrorInfo();
    EXPECT_EQ(client().GetUid(), 4242);
    EXPECT_EQ(CurrentUser.Copy(), (UserInfoRecord{4242, L"王芳"}));
    EXPECT_EQ(CookieNames(), kSignInCookies);
    EXPECT_EQ(CourseContext.Copy().courseid, L"5") << "the course is not the account's";

    auto sent = service.Requests("/api/login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("verify"), "false");
    EXPECT_EQ(sent[0].Param("name"), "王老师");
    EXPECT_EQ(sent[0].Param("pwd"), "密码 &+%=#x");
    EXPECT_NE(sent[0].target.find("pwd=%E5%AF%86%E7%A0%81%20%26%2B%25%3D%23x&"), std::string::npos)
        << sent[0].target;
    EXPECT_EQ(sent[0].Param("ip"), "10.1.2.3");
    EXPECT_EQ(sent[0].Header("User-Agent"), settings.shortUserAgent);
}

TEST_F(SignInTest, PasswordSignInFailuresLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        Answer answer;
        std::wstring text;
    };
    const Case cases[] = {
        {"status 500", Answer::Status(500, "{\"result\":true}"), L"网络错误"},
        {"empty", Answer::Json(""), L"数据解析失败"},
        {"not json", Answer::Json("result=true"), L"数据解析失败"},
        {"no result", Answer::Json("{\"errorMsg\":\"x\"}"), L"登录失败！"},
        {"refused", Answer::Json("{\"result\":false,\"errorMsg\":\"用户名或密码错误\"}"),
         L"用户名或密码错误"},
        {"result as text", Answer::Json("{\"result\":\"true\",\"errorMsg\":\"no\"}"), L"no"},
        {"refused without a text", Answer::Json("{\"result\":false,\"errorMsg\":7}"),
         L"登录失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedState before = Earlier();
        Answer answer = c.answer;
        answer.headers.emplace_back("Set-Cookie", "vc3=refused; Path=/");
        service.Queue("/api/login", answer);
        EXPECT_EQ(client().LoginByAccount(L"teacher", L"teacher"), -1);
        EXPECT_EQ(ErrorText(), c.text);
        EXPECT_TRUE(Snapshot() == before);
    }
}

TEST_F(SignInTest, PasswordSignInWithoutAnOwnAddressOrServerSendsNothing) {
    client().SetOwnAddressLookup([] { return std::nullopt; });
    EXPECT_EQ(client().LoginByAccount(L"teacher", L"teacher"), -1);
    EXPECT_EQ(ErrorText(), L"网络错误");
    client().SetOwnAddressLookup({});
    settings.passwordLoginServer.clear();
    Apply();
    EXPECT_EQ(client().LoginByAccount(L"teacher", L"teacher"), -1);
    EXPECT_EQ(ErrorText(), MissingSettingText("Servers", "PasswordLogin"));
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(SignInTest, TheRealOwnAddressIsAnIPv4Address) {
    client().SetOwnAddressLookup({});
    ASSERT_EQ(client().LoginByAccount(L"teacher", L"teacher"), 1);
    std::string ip = service.Requests("/api/login").at(0).Param("ip");
    in_addr parsed{};
    EXPECT_EQ(inet_pton(AF_INET, ip.c_str(), &parsed), 1) << ip;
}

TEST_F(SignInTest, EachPasswordSignInStartsFromNoUser) {
    ASSERT_EQ(client().LoginByAccount(L"teacher", L"teacher"), 1);
    EXPECT_EQ(CurrentUser.Copy(), (UserInfoRecord{10001, L"演示老师"}));
    // An answer without a usable uid or real name carries nothing over.
    service.Queue("/api/login",
                  Answer::Json("{\"result\":true,\"uid\":4294967296,\"realname\":\"\","
                               "\"uname\":\"t2\"}"));
    ASSERT_EQ(client().LoginByAccount(L"t2", L"x"), 1);
    EXPECT_EQ(client().GetUid(), 0);
    EXPECT_EQ(CurrentUser.Copy(), (UserInfoRecord{0, L"t2"}));
}

// --- Connect code ----------------------------------------------------------

TEST_F(SignInTest, TheConnectCodeDigestIsMd5OfIdTokenCodeAndSalt) {
    const std::string text = "1000161&123456789012345678&1234&Kx7pQ2mZ";
    EXPECT_EQ(ConnectCodeDigest(1000161, "123456789012345678", "1234", "Kx7pQ2mZ"), EvpMd5(text));
    // The same figure from `openssl dgst -md5`.
    EXPECT_EQ(ConnectCodeDigest(1000161, "123456789012345678", "1234", "Kx7pQ2mZ"),
              "d6dcb9e940c760eac3fe481c48b22d28");
}

TEST_F(SignInTest, ConnectCodeSignInFillsTheCourseAndTheUser) {
    Earlier();
    ASSERT_EQ(client().LoginByConnectCode(L"  1234 "), 1) << client().GetErrorInfo();
    auto sent = service.Requests("/apis/loginByCode/login");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Param("connectCode"), "1234") << "trimmed in the URL";
    EXPECT_EQ(sent[0].Param("enc"), "d6dcb9e940c760eac3fe481c48b22d28") << "and in the digest";
    EXPECT_EQ(sent[0].Header("User-Agent"), settings.LongUserAgent());

    CourseContextRecord course = CourseContext.Copy();
    EXPECT_EQ(course.courseid, L"11");
    EXPECT_EQ(course.classid, L"22");
    EXPECT_EQ(course.fid, L"100");
    EXPECT_EQ(course.courseBeginUrl,
              Utf8ToWide(service.BaseUrl() + "/course/begin?courseId=11&classId=22"));
    EXPECT_EQ(CurrentUser.Copy(), (UserInfoRecord{10001, L""}))
        << "puid wins, and no earlier teacher's name stays";
    EXPECT_EQ(CookieNames(), kSignInCookies);
}

TEST_F(SignInTest, ConnectCodeFailuresLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // none: the service's own check answers
        std::wstring code;
        std::wstring text;
    };
    const Case cases[] = {
        {"unknown code", std::nullopt, L"9999", L"投屏码错误或已失效"},
        {"status 500", Answer::Status(500), L"1234", L"网络错误"},
        {"empty", Answer::Json(""), L"1234", L"数据解析失败"},
        {"not json", Answer::Json("{\"result\":1"), L"1234", L"数据解析失败"},
        {"no result", Answer::Json("{\"data\":{}}"), L"1234", L"登录失败！"},
        {"result true", Answer::Json("{\"result\":true,\"errorMsg\":\"布尔\",\"data\":{}}"),
         L"1234", L"布尔"},
        {"result 0", Answer::Json("{\"result\":0,\"errorMsg\":\"过期\"}"), L"1234", L"过期"},
        {"no data", Answer::Json("{\"result\":1}"), L"1234", L"数据解析失败"},
        {"data not an object", Answer::Json("{\"result\":1,\"data\":[]}"), L"1234",
         L"数据解析失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SharedState before = Earlier();
        if (c.answer) {
            service.Queue("/apis/loginByCode/login", *c.answer);
        }
        EXPECT_EQ(client().LoginByConnectCode(c.code), -1);
        EXPECT_EQ(ErrorText(), c.text);
        EXPECT_TRUE(Snapshot() == before);
    }
}

TEST_F(SignInTest, TheServiceRefusesAWrongDigest) {
    settings.digestSalt = "otherSLT";
    Apply();
    const SharedState before = Earlier();
    EXPECT_EQ(client().LoginByConnectCode(L"1234"), -1);
    EXPECT_EQ(ErrorText(), L"签名校验失败");
    EXPECT_TRUE(Snapshot() == before);
    settings.digestSalt.clear();
    Apply();
    EXPECT_EQ(client().LoginByConnectCode(L"1234"), -1);
    EXPECT_EQ(ErrorText(), MissingSettingText("Client", "DigestSalt"));
    EXPECT_EQ(service.Requests().size(), 1u);
}

// --- Across sign-ins and threads ---------------------------------------------------

TEST_F(SignInTest, ABrowserCopyingCookiesSeesOneWholeAnswerNeverAPart) {
    service.Set("account.alice.pwd", "a");
    service.Set("account.bob.pwd", "b");
    std::atomic<bool> done{false};
    std::vector<CookieRecords> seen;
    std::thread browser([&] {
        while (!done) {
            CookieRecords copy = CookieList.Copy();
            if (seen.empty() || !(seen.back() == copy)) {
                seen.push_back(std::move(copy));
            }
        }
    });
    std::vector<CookieRecords> answers{{}};
    for (int i = 0; i < 20; ++i) {
        bool alice = i % 2 == 0;
        ASSERT_EQ(client().LoginByAccount(alice ? L"alice" : L"bob", alice ? L"a" : L"b"), 1);
        answers.push_back(CookieList.Copy());
    }
    done = true;
    browser.join();
    for (const auto& copy : seen) {
        bool whole = std::find(answers.begin(), answers.end(), copy) != answers.end();
        EXPECT_TRUE(whole) << "a copy of " << copy.size() << " cookies matches no answer";
    }
    EXPECT_EQ(CookieNames(), kSignInCookies) << "the last answer's cookies alone";
}

TEST_F(SignInTest, EachThreadReadsItsOwnOperationsErrorText) {
    service.Queue("/classroom/endClassTheme", Answer::Status(404));
    std::string classEndText;
    std::string signInText;
    std::thread classEnd([&] {
        EXPECT_EQ(client().QuestFinishedClass(L"1", L"2", L"3", 0), -1);
        classEndText = client().GetErrorInfo();
    });
    classEnd.join();
    std::thread signIn([&] {
        EXPECT_EQ(client().LoginByAccount(L"teacher", L"wrong"), -1);
        signInText = client().GetErrorInfo();
    });
    signIn.join();
    EXPECT_EQ(classEndText, "网络错误");
    EXPECT_EQ(signInText, "用户名或密码错误");
    EXPECT_EQ(client().GetErrorInfo(), "") << "this thread ran nothing";
}

TEST_F(SignInTest, NoPasswordCodeOrCookieValueReachesTheDebugOutputOrTheLogs) {
    const std::wstring password = L"Pw-秘密-9x!Q";
    const std::string passwordUtf8 = WideToUtf8(password);
    service.Set("account.teacher.pwd", passwordUtf8);
    bdtest::DebugCapture debug;
    ASSERT_EQ(client().LoginByAccount(L"teacher", password), 1);
    CookieRecords cookies = CookieList.Copy();
    // The failure paths print the URL too.
    service.Queue("/api/login", Answer::Status(500));
    EXPECT_EQ(client().LoginByAccount(L"teacher", password), -1);
    service.Queue("/apis/loginByCode/login", Answer::Json("{\"result\":0}"));
    EXPECT_EQ(client().LoginByConnectCode(L"8076"), -1);
    service.Queue("/apis/loginByCode/login", Answer::Status(500));
    EXPECT_EQ(client().LoginByConnectCode(L"8076"), -1);

    const std::string printed = debug.text();
    const std::string logs = bdtest::ReadTree(bdtest::SuiteProgramFolder() + "Log/");
    EXPECT_NE(printed.find("pwd=***"), std::string::npos) << printed;
    EXPECT_NE(logs.find("Login failed! ConnectCode:[****]"), std::string::npos) << logs;
    const std::string secrets[] = {passwordUtf8, UrlEncode(passwordUtf8), "8076",
                                   "aecba41f2c27fe519968bec47789c200"};
    for (const auto& secret : secrets) {
        EXPECT_EQ(printed.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
    }
    ASSERT_EQ(cookies.size(), 3u);
    for (const auto& cookie : cookies) {
        if (cookie.name == "uid") {
            continue;  // the user's id, which the answer's body names anyway
        }
        EXPECT_EQ(printed.find(cookie.value), std::string::npos) << cookie.name;
        EXPECT_EQ(logs.find(cookie.value), std::string::npos) << cookie.name;
    }
}

TEST(SignInTls, PasswordSignInOverHttpsWithTheConfiguredCa) {
    bdtest::TempDir dir;
    auto certs = bdtest::MakeTestCertificates(dir);
    classroom::ClassroomService tls(bdtest::TlsOptions(certs));
    ASSERT_TRUE(tls.Start());
    auto& client = CServerInterface::GetInstance();
    ServiceSettings s = bdtest::SettingsFor(tls.BaseUrl());
    SetServiceSettings(s);
    EXPECT_EQ(client.LoginByAccount(L"teacher", L"teacher"), -1) << "untrusted";
    EXPECT_EQ(client.GetErrorInfo(), "网络错误");
    s.caFile = certs.caFile;
    SetServiceSettings(s);
    EXPECT_EQ(client.LoginByAccount(L"teacher", L"teacher"), 1) << client.GetErrorInfo();
    EXPECT_EQ(CookieList.Copy().size(), 3u);
    CookieList.Replace({});
    CurrentUser.Replace({});
    SetServiceSettings(ServiceSettings{});
}

}  // namespace
