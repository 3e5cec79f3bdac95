#include "tools/classroom-service/page_endpoints.h"

#include <cstdio>
#include <string>
#include <utility>

#include "tools/classroom-service/classroom_service.h"

namespace classroom {

namespace {

Answer Html(std::string body) {
    Answer answer;
    answer.body = std::move(body);
    answer.contentType = "text/html; charset=utf-8";
    return answer;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Text inside a single-quoted script string.
std::string ScriptString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\'' || c == '\\' || c == '<' || c == '\n' || c == '\r') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

// The query of a request as it was sent.
std::string RawQuery(const ReceivedRequest& request) {
    size_t question = request.target.find('?');
    return question == std::string::npos ? std::string() : request.target.substr(question + 1);
}

constexpr const char* kCoursePage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>课程</title>
<script>
function record(name) {
  document.title = name;
  fetch('/page-call?fn=' + name);
}
function openMore() { record('openMore'); }
function prepareAddAnswer() { record('prepareAddAnswer'); }
function show_pptBox() { record('show_pptBox'); }
function addPickActivity() { record('addPickActivity'); }
function addSignActivityGesture() { record('addSignActivityGesture'); }
function prepareAddDiscuss() { record('prepareAddDiscuss'); }
function prepareAddVote() { record('prepareAddVote'); }
</script></head>
<body><h1>课程</h1></body></html>
)HTML";

}  // namespace

void RegisterPageEndpoints(ClassroomService& service) {
    service.Handle("/course/getTeachCourse", [](const ReceivedRequest&) {
        return Html(R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>选择课程</title></head><body>
<a id="course" href="/classroom/teaIndex?courseId=11&classId=22&ctid=33&planId=4&version=5&tstype=1">课程一</a>
</body></html>
)HTML");
    });
    // A course's start page moves on to the activity list at once.
    service.Handle("/classroom/teaIndex", [](const ReceivedRequest& request) {
        return Html(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>课堂</title>"
            "<script>location.replace('/classroomActive/teachList?" +
            ScriptString(RawQuery(request)) + "');</script></head><body></body></html>");
    });
    service.Handle("/classroomActive/teachList", [](const ReceivedRequest&) {
        return Html(R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>课堂</title>
<script>
function openCloudFile() { window.open('/cloud/padCloudDetial?objectid=9&fileupdate=1'); }
function openPopup(url) { window.open(url); }
</script></head><body><h1>课堂活动</h1></body></html>
)HTML");
    });
    service.Handle("/cloud/padCloudDetial", [](const ReceivedRequest&) {
        return Html(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>云盘</title>"
            "</head><body>cloud file</body></html>");
    });
    // The course-begin page: the course page, announcing its course in cookies.
    service.Handle("/course/begin", [&service](const ReceivedRequest& request) {
        Answer answer = Html(kCoursePage);
        std::string course = request.Param("courseId");
        std::string klass = request.Param("classId");
        if (course.empty()) {
            course = service.Get("page.courseId", "11");
        }
        if (klass.empty()) {
            klass = service.Get("page.classId", "22");
        }
        answer.headers.emplace_back("Set-Cookie", "courseId=" + course + "; Path=/");
        answer.headers.emplace_back("Set-Cookie", "classId=" + klass + "; Path=/; HttpOnly");
        return answer;
    });
    // Pages of the page windows: each shows the query it was asked with.
    const std::pair<const char*, const char*> queryPages[] = {
        {"/mycourse/teachercourse", "我的课程"},
        {"/active/prepareAddScore", "评分页"},
        {"/cloudscanlogin", "扫码页"},
        {"/", "投屏码页"},
    };
    for (const auto& [path, title] : queryPages) {
        const std::string shown = title;
        service.Handle(path, [shown](const ReceivedRequest& request) {
            return Html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + shown +
                        "</title></head><body><pre id=q>" + Escape(RawQuery(request)) +
                        "</pre></body></html>");
        });
    }
    service.Handle("/page-call", [](const ReceivedRequest&) { return Answer::Status(200, "ok"); });
    service.Handle("/echo-cookies", [](const ReceivedRequest& request) {
        return Html("<!DOCTYPE html><html><head><title>cookies</title></head><body><pre id=c>" +
                    Escape(request.Header("Cookie")) + "</pre></body></html>");
    });
    service.Handle("/download/lesson.pdf", [](const ReceivedRequest&) {
        Answer answer = Answer::Status(200, "%PDF-1.4\n% stand-in lesson\n");
        answer.contentType = "application/pdf";
        answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"lesson.pdf\"");
        return answer;
    });
    service.Handle("/download/setup.sh", [](const ReceivedRequest&) {
        Answer answer = Answer::Status(200, "#!/bin/sh\necho installed\n");
        answer.contentType = "application/octet-stream";
        answer.headers.emplace_back("Content-Disposition", "attachment; filename=\"setup.sh\"");
        return answer;
    });
    service.Handle("/pages/titled", [](const ReceivedRequest&) {
        return Html(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>课堂标题</title>"
            "</head><body>titled</body></html>");
    });
    service.Handle("/pages/untitled", [](const ReceivedRequest&) {
        return Html("<!DOCTYPE html><html><head></head><body>untitled</body></html>");
    });
    // Keys and right-clicks the page itself sees, reported in its title.
    service.Handle("/pages/keys", [](const ReceivedRequest&) {
        return Html(R"HTML(<!DOCTYPE html>
<html><head><title>keys</title><script>
document.addEventListener('keydown', function (e) { document.title = 'keydown:' + e.key; });
document.addEventListener('contextmenu', function () { document.title = 'contextmenu'; });
</script></head><body style="height:100vh">keys</body></html>
)HTML");
    });
    // Calls the extension while the document is still being parsed.
    service.Handle("/pages/cef-head", [](const ReceivedRequest&) {
        return Html(R"HTML(<!DOCTYPE html>
<html><head><script>
var page = window.cef;
var result = cef.fullScreen(1);
document.title = 'returned:' + typeof result + ':' + (window.cef === page);
</script></head><body>cef</body></html>
)HTML");
    });
    // A plain page of the service for script tests.
    service.Handle("/pages/plain", [](const ReceivedRequest&) {
        return Html(
            "<!DOCTYPE html><html><head><title>plain</title></head>"
            "<body>plain</body></html>");
    });
}

}  // namespace classroom
