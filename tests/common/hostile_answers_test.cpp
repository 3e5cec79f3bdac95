// The client's sign-ins, class end and picture download against a server whose
// answers nest deeper than any stack or run far past the answer cap: each is
// read as a malformed answer of its operation, the client stops taking a huge
// answer at the cap, and the debug output shows only its start.
#include <filesystem>
#include <functional>

#include "common/process_objects.h"
#include "platform/sys/text_convert.h"
#include "tests/common/web_service_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hostile_answers.h"
#include "tests/support/temp_dir.h"

namespace {

using classroom::Answer;

class HostileAnswers : public bdtest::WebServiceTest {
protected:
    void SetUp() override {
        WebServiceTest::SetUp();
        // A fixed address replaces the lookup, so the requests do not depend on the machine the
        // tests run on.
        client().SetOwnAddressLookup([] { return std::optional<std::string>("10.1.2.3"); });
    }
    std::string ErrorText() { return client().GetErrorInfo(); }
};

// One row per sign-in. Folding each operation's own result type and error text into one string
// lets a single loop drive and compare all four.
struct SignIn {
    const char* name;
    std::string path;
    std::string takenAnswer;                            // what the operation would sign in with
    std::function<std::string(CServerInterface&)> run;  // its result and text
    std::string malformed;                              // the result of a malformed answer
};

// Callers pass the error string in the same expression as the call that fills it. Taking it by
// reference matters: it is read in the body, after that call has run, whereas a copy could be made
// before it. A failure with the text 解析错误 gives "false|解析错误".
std::string Result(bool ok, const std::wstring& error) {
    return (ok ? "true|" : "false|") + WideToUtf8(error);
}
std::string Result(int code, const std::string& error) {
    return std::to_string(code) + "|" + error;
}

TEST_F(HostileAnswers, SignInsReadNestedAndHugeAnswersAsMalformed) {
    const SignIn signIns[] = {
        {"QR content", "/api/qrlogincontent",
         R"({"status":true,"qrenc":"e","qrid":"q","content":"c"})",
         [](CServerInterface& c) {
             QRCodeContentInfo info;
             std::wstring error;
             return Result(c.GetQRCodeContent(L"hint", "1000161", info, error), error);
         },
         "false|"},
        {"QR status", "/api/qrloginmonitor", R"({"status":true,"type":"4","uid":"9"})",
         [](CServerInterface& c) {
             QRCodeStatusInfo info;
             std::wstring error;
             return Result(c.GetQRCodeStatus("q", "e", "1000161", info, error), error);
         },
         "false|解析错误"},
        {"name and password", "/api/login", R"({"result":true,"uid":5,"realname":"王"})",
         [](CServerInterface& c) {
             // The result is stored before GetErrorInfo is asked. As two arguments of Result, the
             // calls could run in either order, and the text could belong to an earlier operation.
             const int result = c.LoginByAccount(L"t", L"p");
             return Result(result, c.GetErrorInfo());
         },
         "-1|数据解析失败"},
        {"connect code", "/apis/loginByCode/login", R"({"result":1,"data":{"user":{"uid":3}}})",
         [](CServerInterface& c) {
             const int result = c.LoginByConnectCode(L"1234");
             return Result(result, c.GetErrorInfo());
         },
         "-1|数据解析失败"},
    };
    for (const auto& signIn : signIns) {
        SCOPED_TRACE(signIn.name);
        // The control run: the same content without padding must not give the malformed result, so
        // the huge variant below fails for its size and not for what it says.
        service.Queue(signIn.path, Answer::Json(signIn.takenAnswer));
        EXPECT_NE(signIn.run(client()), signIn.malformed) << "the answer itself is taken";

        for (Answer hostile :
             {Answer::Json(bdtest::DeeplyNested()), bdtest::Padded(signIn.takenAnswer)}) {
            SCOPED_TRACE(hostile.padTo ? "huge" : "nested");
            // Both stores are reset on every pass, because the control run or the pass before may
            // have changed them. A known user and an empty cookie list make any trace of a refused
            // answer visible.
            CookieList.Replace({});
            CurrentUser.Replace({77, L"旧老师"});
            // The cookie arrives in the headers, ahead of the body that proves unusable, so it
            // must not reach CookieList before the answer has been accepted.
            hostile.headers.emplace_back("Set-Cookie", "vc3=hostile; Path=/");
            service.Queue(signIn.path, hostile);
            // Earlier answers on this path are already in the count, so only the growth from here
            // on belongs to the hostile one.
            const size_t sentBefore = service.BytesSent(signIn.path);
            bdtest::DebugCapture debug;
            EXPECT_EQ(signIn.run(client()), signIn.malformed);
            EXPECT_TRUE(CookieList.Copy().empty());
            EXPECT_EQ(CurrentUser.Copy(), (UserInfoRecord{77, L"旧老师"}));
            EXPECT_LT(debug.text().size(), bdtest::kMostDebugOutput);
            if (hostile.padTo) {
                EXPECT_NE(debug.text().find("answer not read: over"), std::string::npos);
            }
            EXPECT_LT(service.BytesSent(signIn.path) - sentBefore, bdtest::kMostSentBeforeTheStop);
        }
    }
}

TEST_F(HostileAnswers, AHugeClassEndAnswerIsTakenAsAnyUnreadBody) {
    // This operation reports success with no error text even though the body is far too long, but
    // the transfer must still stop early.
    service.Queue("/classroom/endClassTheme", bdtest::Padded("{}"));
    bdtest::DebugCapture debug;
    EXPECT_EQ(client().QuestFinishedClass(L"33", L"11", L"22", 1), 0);
    EXPECT_EQ(ErrorText(), "");
    EXPECT_LT(service.BytesSent("/classroom/endClassTheme"), bdtest::kMostSentBeforeTheStop);
    EXPECT_LT(debug.text().size(), bdtest::kMostDebugOutput);
}

TEST_F(HostileAnswers, AHugePictureIsRefusedAndLeavesAnEmptyFile) {
    bdtest::TempDir dir;
    // Old content is put in place first, so the empty read at the end shows that it does not
    // survive a refused download.
    dir.Write("head.png", "old");
    // The hex escape ends after 89 because P is not a hex digit; the letters PNG follow as plain
    // characters.
    Answer huge = bdtest::Padded("\x89PNG");
    huge.contentType = "image/png";
    service.Queue("/photo/head.png", huge);
    EXPECT_EQ(client().DownloadFile(service.BaseUrl() + "/photo/head.png", dir.str() + "head.png"),
              16);
    EXPECT_EQ(ErrorText(), "下载内容过大");
    EXPECT_EQ(dir.Read("head.png"), "");
    EXPECT_LT(service.BytesSent("/photo/head.png"), bdtest::kMostSentBeforeTheStop);
}

}  // namespace
