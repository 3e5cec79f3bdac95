// The readers of the sign-in answers, and the header-line parser, without a
// network: each reads exactly what its answer's types allow.
#include <gtest/gtest.h>

#include "common/process_objects.h"
#include "common/server_interface.h"
#include "platform/sys/text_convert.h"

namespace {

CServerInterface& Client() {
    return CServerInterface::GetInstance();
}

class AnswersTest : public testing::Test {
protected:
    void TearDown() override {
        CurrentUser.Replace({});
        CourseContext.Replace({});
    }
};

TEST_F(AnswersTest, QRCodeStatusReadsEachFieldByItsType) {
    struct Case {
        const char* answer;
        bool result;
        QRCodeStatusInfo expected;
        std::wstring error;
    };
    auto status = [](bool signedIn, int state, std::wstring message = {}) {
        QRCodeStatusInfo s;
        s.signedIn = signedIn;
        s.state = state;
        s.message = std::move(message);
        return s;
    };
    QRCodeStatusInfo full = status(true, 2);
    full.fullName = L"王芳";
    full.photoUrl = "http://p/h.png";
    full.uid = L"42";
    full.certified = true;
    const Case cases[] = {
        {R"({"status":false,"type":"1","mes":"已取消"})", true, status(false, 1, L"已取消"),
         L"已取消"},
        {R"({"status":false,"type":"abc"})", true, status(false, 0), L""},
        {R"({"status":false,"type":3})", true, status(false, 0), L""},
        {R"({"status":false,"type":"-1"})", true, status(false, -1), L""},
        {R"({"status":false,"type":"12x"})", true, status(false, 12), L""},
        {R"({"status":false,"type":"99999999999999999999"})", true, status(false, 2147483647), L""},
        {R"({"status":false,"type":"-99999999999999999999"})", true, status(false, -2147483647 - 1),
         L""},
        {R"({"status":true,"type":"2","mes":"ok","realname":"王芳","photourl":"http://p/h.png",)"
         R"("uid":"42","isCertify":true})",
         true, full, L""},
        {R"({"status":true,"realname":7,"photourl":[],"uid":42,"isCertify":"true"})", true,
         status(true, 0), L""},
        {R"({"status":"true"})", false, status(false, 0), L"解析错误"},
        {"[]", false, status(false, 0), L"解析错误"},
        {"", false, status(false, 0), L"json data is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QRCodeStatusInfo info;
        info.headImagePath = L"left from before";
        std::wstring error = L"stale";
        EXPECT_EQ(Client().ParseQRCodeStatus(c.answer, info, error), c.result);
        EXPECT_EQ(info, c.expected);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AnswersTest, QRCodeContentTakesTheStringsOfAnAcceptedAnswer) {
    QRCodeContentInfo info;
    std::wstring error;
    ASSERT_TRUE(Client().ParseQRCodeContent(
        R"({"status":true,"qrenc":"e","qrid":"q","content":"c","mes":""})", info, error));
    EXPECT_EQ(info, (QRCodeContentInfo{"e", "q", "c"}));
    info = {};
    ASSERT_TRUE(Client().ParseQRCodeContent(R"({"status":true,"qrid":5})", info, error));
    EXPECT_EQ(info, QRCodeContentInfo{});
    EXPECT_FALSE(Client().ParseQRCodeContent(R"({"status":false,"mes":5})", info, error));
    EXPECT_EQ(error, L"");
}

TEST_F(AnswersTest, PasswordAnswerNamesTheTeacher) {
    struct Case {
        const char* answer;
        int result;
        UserInfoRecord user;
    };
    const Case cases[] = {
        {R"({"result":true,"uid":5,"realname":"王芳","uname":"wf"})", 0, {5, L"王芳"}},
        {R"({"result":true,"uid":5,"realname":"","uname":"wf"})", 0, {5, L"wf"}},
        {R"({"result":true,"uid":"5","realname":3,"uname":"wf"})", 0, {0, L"wf"}},
        {R"({"result":true})", 0, {0, L""}},
        {R"({"result":"true","uid":5})", -1, {9, L"before"}},
        {R"({"result":1,"uid":5})", -1, {9, L"before"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        CurrentUser.Replace({9, L"before"});
        EXPECT_EQ(Client().ParseLoginResult(c.answer), c.result);
        EXPECT_EQ(CurrentUser.Copy(), c.user);
        if (c.result == 0) {
            EXPECT_EQ(Client().GetUid(), c.user.uid);
        }
    }
}

TEST_F(AnswersTest, ConnectCodeAnswerFillsTheFieldsItOwns) {
    struct Case {
        const char* answer;
        int result;
        std::wstring courseid, classid, fid, url;
        int uid;
    };
    const Case cases[] = {
        {R"({"result":1,"data":{"url":"http://m/course/begin?a","clazz":{"fid":1,"classId":2,)"
         R"("courseId":3},"user":{"puid":7,"uid":8}}})",
         0, L"3", L"2", L"1", L"http://m/course/begin?a", 7},
        {R"({"result":5,"data":{"user":{"uid":8}}})", 0, L"", L"", L"", L"", 8},
        {R"({"result":1,"data":{}})", 0, L"", L"", L"", L"", 0},
        {R"({"result":1,"data":{"url":5,"clazz":{"fid":"1","classId":2.5,"courseId":3},)"
         R"("user":{"puid":"7"}}})",
         0, L"3", L"", L"", L"", 0},
        {R"({"result":true,"data":{}})", -1, L"old", L"old", L"old", L"old", 9},
        {R"({"result":0,"data":{}})", -1, L"old", L"old", L"old", L"old", 9},
        {R"({"result":1,"data":"x"})", -1, L"old", L"old", L"old", L"old", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        CourseContextRecord before;
        before.courseid = before.classid = before.fid = before.courseBeginUrl = L"old";
        before.ctid = L"ct";
        CourseContext.Replace(before);
        CurrentUser.Replace({9, L"before"});
        EXPECT_EQ(Client().ParseConnectCodeLogin(c.answer), c.result);
        CourseContextRecord after = CourseContext.Copy();
        EXPECT_EQ(after.courseid, c.courseid);
        EXPECT_EQ(after.classid, c.classid);
        EXPECT_EQ(after.fid, c.fid);
        EXPECT_EQ(after.courseBeginUrl, c.url);
        EXPECT_EQ(after.ctid, L"ct") << "not the answer's field";
        EXPECT_EQ(CurrentUser.Copy().uid, c.uid);
    }
}

TEST_F(AnswersTest, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    const std::string deep = "{\"result\":" + std::string(1000000, '[') + "}";
    EXPECT_EQ(Client().ParseLoginResult(deep), -1);
    EXPECT_EQ(Client().ParseConnectCodeLogin(deep), -1);
    QRCodeStatusInfo status;
    std::wstring error;
    EXPECT_FALSE(Client().ParseQRCodeStatus(deep, status, error));
    QRCodeContentInfo content;
    EXPECT_FALSE(Client().ParseQRCodeContent(deep, content, error));
}

TEST(ResponseHeaders, LinesAfterTheStatusLineAppendToTheList) {
    const std::string text =
        "HTTP/1.1 302 Found\r\nSet-Cookie: a=1\r\nLocation: /x\r\n\r\n"
        "HTTP/1.1 200 OK\r\nSet-Cookie:b=2\r\nX-Time: 12:30\r\nbroken line\r\ntrailing";
    ResponseHeaders headers{{"earlier", "kept"}};
    CServerInterface::ParseResponseHeaders(text, headers);
    const ResponseHeaders expected{{"earlier", "kept"},
                                   {"Set-Cookie", " a=1"},
                                   {"Location", " /x"},
                                   {"Set-Cookie", "b=2"},
                                   {"X-Time", " 12:30"}};
    EXPECT_EQ(headers, expected);
    CServerInterface::ParseResponseHeaders("no line end", headers);
    EXPECT_EQ(headers, expected);
}

}  // namespace
