#include "tools/classroom-service/signin_endpoints.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/json_answer.h"

namespace classroom {
namespace {

// A new code waits for six polls and shows the scanning user for two before
// the ninth confirms it: about 25 s at the client's pace of one poll in 3 s,
// time enough to type an account while the code is on screen.
constexpr const char* kQrStates =
    "waiting,waiting,waiting,waiting,waiting,waiting,scanned,scanned,confirmed";

std::string ClientId(const ClassroomService& s) {
    return s.Get("client.id", "1000161");
}

long long Number(const std::string& text, long long fallback) {
    if (text.empty()) {
        return fallback;
    }
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    return end != nullptr && *end == '\0' ? value : fallback;
}

// A stored value, with the default of the demo's account or code.
std::string Stored(const ClassroomService& s, const std::string& key, bool isDefault,
                   const std::string& fallback) {
    return s.Get(key, isDefault ? fallback : std::string());
}

Answer WithSignInCookies(const ClassroomService& s, Answer answer, long long uid) {
    std::string domain = s.Get("cookie.domain");
    std::string suffix = domain.empty() ? std::string() : "; Domain=" + domain;
    answer.headers.emplace_back("Set-Cookie",
                                "uid=" + std::to_string(uid) + "; Path=/; HttpOnly" + suffix);
    answer.headers.emplace_back("Set-Cookie", "_d=" + RandomHex(8) + "; Path=/" + suffix);
    answer.headers.emplace_back("Set-Cookie",
                                "vc3=" + RandomHex(16) + "; Path=/; HttpOnly" + suffix);
    return answer;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

Answer QrContent(ClassroomService& s, const ReceivedRequest& r) {
    if (r.Param("mobiletip").empty() || r.Param("clientid") != ClientId(s)) {
        return Answer::Json(JsonAnswer().Set("status", false).Set("mes", "参数错误").Text());
    }
    std::string qrid = RandomHex(8);
    std::string enc = RandomHex(16);
    s.Set("qr." + qrid + ".enc", enc);
    s.Set("qr." + qrid + ".states", s.Get("qr.states", kQrStates));
    s.Set("qr." + qrid + ".polls", "0");
    std::string content = s.BaseUrl() + "/toauthlogin?uuid=" + qrid + "&enc=" + enc;
    return Answer::Json(JsonAnswer()
                            .Set("status", true)
                            .Set("mes", "")
                            .Set("qrenc", enc)
                            .Set("qrid", qrid)
                            .Set("content", content)
                            .Text());
}

Answer QrMonitor(ClassroomService& s, const ReceivedRequest& r) {
    std::string qrid = r.Param("qrid");
    std::string enc = s.Get("qr." + qrid + ".enc");
    if (qrid.empty() || enc.empty() || r.Param("enc") != enc ||
        r.Param("clientid") != ClientId(s)) {
        return Answer::Json(
            JsonAnswer().Set("status", false).Set("type", "-1").Set("mes", "参数错误").Text());
    }
    std::string state = s.Get("qr." + qrid + ".state");
    if (state.empty()) {
        std::vector<std::string> states = Split(s.Get("qr." + qrid + ".states"));
        long long polls = Number(s.Get("qr." + qrid + ".polls"), 0);
        s.Set("qr." + qrid + ".polls", std::to_string(polls + 1));
        state = states.empty()
                    ? "waiting"
                    : states[std::min<size_t>(static_cast<size_t>(polls), states.size() - 1)];
    }
    std::string realname = s.Get("qr.realname", "演示老师");
    std::string uid = s.Get("qr.uid", "10001");
    if (state == "scanned") {
        return Answer::Json(JsonAnswer()
                                .Set("status", false)
                                .Set("type", "3")
                                .Set("mes", "已扫描，请在手机上确认")
                                .Set("realname", realname)
                                .Set("photourl", s.BaseUrl() + "/photo/head.png")
                                .Set("uid", uid)
                                .Set("isCertify", true)
                                .Text());
    }
    if (state == "confirmed") {
        Answer answer = Answer::Json(JsonAnswer()
                                         .Set("status", true)
                                         .Set("type", "2")
                                         .Set("mes", "登录成功")
                                         .Set("realname", realname)
                                         .Set("uid", uid)
                                         .Set("isCertify", true)
                                         .Text());
        return WithSignInCookies(s, std::move(answer), Number(uid, 0));
    }
    const char* type = "0";
    const char* mes = "等待扫描";
    if (state == "cancelled") {
        type = "1";
        mes = "二维码已取消";
    } else if (state == "expired") {
        type = "4";
        mes = "二维码已过期";
    } else if (state == "error") {
        type = "-1";
        mes = "登录失败";
    }
    return Answer::Json(JsonAnswer().Set("status", false).Set("type", type).Set("mes", mes).Text());
}

Answer PasswordLogin(ClassroomService& s, const ReceivedRequest& r) {
    std::string name = r.Param("name");
    if (r.Param("verify") != "false" || name.empty() || !r.HasParam("pwd") ||
        r.Param("ip").empty()) {
        return Answer::Json(JsonAnswer().Set("result", false).Set("errorMsg", "参数错误").Text());
    }
    const std::string key = "account." + name;
    const bool demo = name == "teacher";
    std::string pwd = Stored(s, key + ".pwd", demo, "teacher");
    if (pwd.empty() || r.Param("pwd") != pwd) {
        return Answer::Json(
            JsonAnswer().Set("result", false).Set("errorMsg", "用户名或密码错误").Text());
    }
    long long uid = Number(Stored(s, key + ".uid", demo, "10001"), 0);
    Answer answer =
        Answer::Json(JsonAnswer()
                         .Set("result", true)
                         .Set("errorMsg", "")
                         .Set("uid", uid)
                         .Set("realname", Stored(s, key + ".realname", demo, "演示老师"))
                         .Set("uname", name)
                         .Text());
    return WithSignInCookies(s, std::move(answer), uid);
}

Answer ConnectCodeLogin(ClassroomService& s, const ReceivedRequest& r) {
    std::string code = r.Param("connectCode");
    std::string expected = Md5Hex(ClientId(s) + "&" + s.Get("client.token", "123456789012345678") +
                                  "&" + code + "&" + s.Get("client.salt", "Kx7pQ2mZ"));
    if (r.Param("enc") != expected) {
        return Answer::Json(JsonAnswer().Set("result", 0).Set("errorMsg", "签名校验失败").Text());
    }
    const std::string key = "code." + code;
    const bool demo = code == "1234";
    std::string courseId = Stored(s, key + ".courseId", demo, "11");
    if (courseId.empty()) {
        return Answer::Json(
            JsonAnswer().Set("result", 0).Set("errorMsg", "投屏码错误或已失效").Text());
    }
    std::string classId = Stored(s, key + ".classId", demo, "22");
    std::string url =
        Stored(s, key + ".url", demo,
               s.BaseUrl() + "/course/begin?courseId=" + courseId + "&classId=" + classId);
    JsonAnswer clazz;
    clazz.Set("fid", Number(Stored(s, key + ".fid", demo, "100"), 0))
        .Set("classId", Number(classId, 0))
        .Set("courseId", Number(courseId, 0));
    long long puid = Number(Stored(s, key + ".puid", demo, "10001"), 0);
    JsonAnswer user;
    user.Set("puid", puid).Set("uid", Number(Stored(s, key + ".uid", demo, "20001"), 0));
    JsonAnswer data;
    data.Set("url", url).Set("clazz", clazz).Set("user", user);
    Answer answer =
        Answer::Json(JsonAnswer().Set("result", 1).Set("errorMsg", "").Set("data", data).Text());
    return WithSignInCookies(s, std::move(answer), puid);
}

}  // namespace

void RegisterSignInEndpoints(ClassroomService& service) {
    ClassroomService* s = &service;
    service.Handle("/api/qrlogincontent",
                   [s](const ReceivedRequest& r) { return QrContent(*s, r); });
    service.Handle("/api/qrloginmonitor",
                   [s](const ReceivedRequest& r) { return QrMonitor(*s, r); });
    service.Handle("/api/login", [s](const ReceivedRequest& r) { return PasswordLogin(*s, r); });
    service.Handle("/apis/loginByCode/login",
                   [s](const ReceivedRequest& r) { return ConnectCodeLogin(*s, r); });
}

}  // namespace classroom
