#include "tools/classroom-service/page_endpoints.h"

#include <string>
#include <utility>

#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/html_answer.h"

namespace classroom {

void RegisterPageEndpoints(ClassroomService& service) {
    // Other pages of the page windows: each shows the query it was asked with.
    const std::pair<const char*, const char*> queryPages[] = {
        {"/mycourse/teachercourse", "我的课程"},
        {"/cloudscanlogin", "扫码页"},
        {"/", "投屏码页"},
    };
    for (const auto& [path, title] : queryPages) {
        const std::string shown = title;
        service.Handle(path, [shown](const ReceivedRequest& request) {
            return Html("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + shown +
                        "</title></head><body><pre id=q>" + HtmlText(RawQuery(request)) +
                        "</pre></body></html>");
        });
    }
    service.Handle("/echo-cookies", [](const ReceivedRequest& request) {
        return Html("<!DOCTYPE html><html><head><title>cookies</title></head><body><pre id=c>" +
                    HtmlText(request.Header("Cookie")) + "</pre></body></html>");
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
