// The page extension's argument rules, the client's message rules, its keys,
// and which pages may call at all.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "browser/browser_client.h"
#include "browser/service_origin.h"
#include "browser/v8_handler.h"
#include "tests/browser/recording_delegates.h"

namespace {

QJsonArray Args(std::initializer_list<QJsonValue> values) {
    return QJsonArray(values);
}

TEST(CMyV8Hander, AppliesTheArgumentRulesOfEachFunction) {
    struct Case {
        const char* name;
        QJsonArray args;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"fullScreen", Args({1}), {"fullScreen 1"}},
        {"fullScreen", Args({"1"}), {"fullScreen 1"}},
        {"fullScreen", Args({0}), {"fullScreen 0"}},
        {"fullScreen", Args({"0"}), {"fullScreen 0"}},
        {"fullScreen", Args({""}), {"fullScreen 1"}},
        {"fullScreen", Args({"false"}), {"fullScreen 1"}},
        {"fullScreen", Args({-3}), {"fullScreen -3"}},
        {"fullScreen", Args({1.5}), {}},
        {"fullScreen", Args({2147483648.0}), {}},
        {"fullScreen", Args({QJsonValue()}), {}},  // null, and what undefined becomes
        {"fullScreen", Args({true}), {}},
        {"fullScreen", Args({}), {}},
        {"fullScreen", Args({1, 2}), {}},
        {"closeScreen", Args({}), {"closeScreen"}},
        {"closeScreen", Args({"x"}), {"closeScreen"}},
        {"showMainUI", Args({123, 456}), {"showMainUI 123 456"}},
        {"showMainUI", Args({"a1", "b2"}), {"showMainUI a1 b2"}},
        {"showMainUI", Args({"0", "0"}), {"showMainUI 0 0"}},
        {"showMainUI", Args({"a", ""}), {}},
        {"showMainUI", Args({"a"}), {}},
        {"showMainUI", Args({"a", QJsonValue()}), {}},
        {"showMainUI", Args({"a", 1.5}), {}},
        {"fullscreen", Args({1}), {}},
    };
    for (const Case& c : cases) {
        bdtest::RecordingV8Delegate delegate;
        CMyV8Hander handler;
        handler.delegate = &delegate;
        handler.Execute(QString::fromLatin1(c.name), c.args);
        EXPECT_EQ(delegate.calls, c.expected)
            << c.name << " " << QJsonDocument(c.args).toJson(QJsonDocument::Compact).toStdString();
    }
    CMyV8Hander orphan;
    EXPECT_TRUE(orphan.Execute(QStringLiteral("closeScreen"), {})) << "accepted without delegate";
}

TEST(CBrowserClient, MessageRulesDecideWhatReachesTheWindow) {
    struct Case {
        const char* name;
        QVariantList args;
        bool handled;
        int fullScreens, quits, mainUis;
    };
    const Case cases[] = {
        {"MSG_Full_Screen", {1}, true, 1, 0, 0},
        {"MSG_Full_Screen", {1, 2}, false, 0, 0, 0},
        {"MSG_Full_Screen", {}, false, 0, 0, 0},
        {"MSG_Quit_Share_Screen", {}, true, 0, 1, 0},
        {"MSG_Show_Main_UI", {"123", "456"}, true, 0, 0, 1},
        {"MSG_Show_Main_UI", {"", "456"}, false, 0, 0, 0},
        {"MSG_Show_Main_UI", {"123", "0"}, false, 0, 0, 0},
        {"MSG_Show_Main_UI", {"0", "0"}, false, 0, 0, 0},
        {"MSG_Show_Main_UI", {"123"}, false, 0, 0, 0},
        {"MSG_Other", {}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CBrowserClient client(0);
        bdtest::RecordingClientDelegate delegate;
        client.delegate = &delegate;
        bd::web::ProcessMessage message{QString::fromLatin1(c.name), c.args};
        EXPECT_EQ(client.OnProcessMessageReceived(nullptr, message), c.handled) << c.name;
        EXPECT_EQ(static_cast<int>(delegate.fullScreens.size()), c.fullScreens) << c.name;
        EXPECT_EQ(delegate.quits, c.quits) << c.name;
        EXPECT_EQ(static_cast<int>(delegate.mainUis.size()), c.mainUis) << c.name;
    }
    CBrowserClient alone(0);
    EXPECT_TRUE(alone.OnProcessMessageReceived(
        nullptr, {QStringLiteral("MSG_Show_Main_UI"), {QStringLiteral("1"), QStringLiteral("2")}}))
        << "handled even without a delegate";
}

TEST(CBrowserClient, EscapeLeavesFullScreenAndAltF4AsksToClose) {
    CBrowserClient client(0);
    bdtest::RecordingClientDelegate delegate;
    client.delegate = &delegate;
    using bd::web::KeyEvent;
    EXPECT_FALSE(client.OnPreKeyEvent(nullptr, {KeyEvent::RawKeyDown, bd::web::kKeyEscape, false}));
    EXPECT_EQ(delegate.fullScreens, std::vector<int>{0});
    EXPECT_FALSE(client.OnPreKeyEvent(nullptr, {KeyEvent::KeyUp, bd::web::kKeyEscape, false}));
    EXPECT_FALSE(client.OnPreKeyEvent(nullptr, {KeyEvent::RawKeyDown, bd::web::kKeyF4, false}));
    EXPECT_EQ(delegate.closeKeys, 0);
    EXPECT_TRUE(client.OnPreKeyEvent(nullptr, {KeyEvent::RawKeyDown, bd::web::kKeyF4, true}));
    EXPECT_EQ(delegate.closeKeys, 1);
    EXPECT_EQ(delegate.fullScreens.size(), 1u);
}

TEST(IsServiceOrigin, OnlyTheServicesServersAndDomain) {
    ServiceSettings settings;
    settings.mainServer = "http://main.example:8080";
    settings.activityServer1 = "https://act1.example";
    settings.activityServer2 = "http://act2.example";
    settings.courseServer = "http://course.example";
    settings.serviceDomain = ".service.example";
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"http://main.example:8080/course/begin?x", true},
        {"http://main.example/course/begin?x", false},
        {"https://main.example:8080/", false},
        {"https://act1.example/classroomActive/teachList?x", true},
        {"https://ACT1.example:443/x", true},
        {"http://act1.example/x", false},
        {"http://course.example/mycourse", true},
        {"http://pages.service.example/x", true},
        {"https://service.example/x", true},
        {"http://evilservice.example/x", false},
        {"http://service.example.evil/x", false},
        {"file:///tmp/x.html", false},
        {"about:blank", false},
        {"data:text/html,x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsServiceOrigin(QUrl(QString::fromLatin1(c.url)), settings), c.allowed) << c.url;
    }
}

}  // namespace
