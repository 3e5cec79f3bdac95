#include "tools/classroom-service/lesson_pages.h"

#include <string>

#include "tools/classroom-service/classroom_service.h"
#include "tools/classroom-service/html_answer.h"

namespace classroom {
namespace {

struct Course {
    const char* courseId;
    const char* classId;
    const char* ctid;
    const char* planId;
    const char* name;
    const char* className;
};

// The first is the one the connect code 1234 opens.
constexpr Course kCourses[] = {
    {"11", "22", "33", "4", "数学", "一班"},
    {"12", "23", "34", "5", "语文", "二班"},
    {"13", "24", "35", "6", "英语", "三班"},
};

// "数学 · 一班", or the bare ids of a course the stand-in does not know.
std::string CourseTitle(const std::string& courseId, const std::string& classId) {
    for (const Course& c : kCourses) {
        if (courseId == c.courseId && classId == c.classId) {
            return std::string(c.name) + " · " + c.className;
        }
    }
    return "课程 " + courseId + " · 班级 " + classId;
}

constexpr const char* kStyle = R"CSS(
body { font-family: "Noto Sans CJK SC", sans-serif; margin: 32px 48px; color: #333; }
h1 { font-size: 28px; margin: 0 0 24px; }
a.course, a.button, button { display: inline-block; padding: 10px 28px; margin: 0 12px 12px 0;
  font-size: 18px; border: none; border-radius: 6px; background: #2f7de1; color: #fff;
  text-decoration: none; cursor: pointer; }
ul { line-height: 2; font-size: 18px; }
ul.courses { list-style: none; padding: 0; }
#panel { border: 2px solid #2f7de1; border-radius: 8px; padding: 16px 24px; margin: 24px 0;
  max-width: 640px; }
#panel h2 { margin-top: 0; color: #2f7de1; }
.big { font-size: 40px; font-weight: bold; }
.slide { width: 480px; height: 200px; border: 1px solid #999; display: flex;
  align-items: center; justify-content: center; font-size: 24px; margin-bottom: 12px; }
td, th { padding: 6px 24px; border-bottom: 1px solid #ddd; text-align: left; }
)CSS";

std::string Page(const std::string& title, const std::string& body,
                 const std::string& script = {}) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title><style>" + kStyle + "</style>" +
           (script.empty() ? std::string() : "<script>" + script + "</script>") +
           "</head>\n<body>" + body + "</body></html>\n";
}

std::string CourseList() {
    std::string items;
    for (const Course& c : kCourses) {
        const bool first = &c == &kCourses[0];
        items += std::string("<li><a class=\"course\"") + (first ? " id=\"course\"" : "") +
                 " href=\"/classroom/teaIndex?courseId=" + c.courseId +
                 "&amp;classId=" + c.classId + "&amp;ctid=" + c.ctid + "&amp;planId=" + c.planId +
                 "&amp;version=5&amp;tstype=1\">" + c.name + " · " + c.className + "</a></li>\n";
    }
    return Page("选择课程", "<h1>选择课程</h1>\n<ul class=\"courses\">\n" + items + "</ul>");
}

// The course's activity list; the class is entered on the course-begin page.
std::string ActivityList(const ReceivedRequest& request) {
    const std::string course = request.Param("courseId");
    const std::string klass = request.Param("classId");
    const std::string begin =
        "/course/begin?courseId=" + HtmlText(course) + "&amp;classId=" + HtmlText(klass);
    return Page("课堂",
                "<h1>" + HtmlText(CourseTitle(course, klass)) +
                    " · 课堂活动</h1>\n"
                    "<ul><li>签到 · 已结束</li><li>投票：上节课的作业难吗？ · 已结束</li>"
                    "<li>讨论：预习中的问题 · 已结束</li></ul>\n"
                    "<p><a id=\"begin-class\" class=\"button\" href=\"" +
                    begin + "\">上课</a></p>",
                "function openCloudFile() {"
                " window.open('/cloud/padCloudDetial?objectid=9&fileupdate=1'); }\n"
                "function openPopup(url) { window.open(url); }\n");
}

constexpr const char* kCourseScript = R"JS(
function record(name) { fetch('/page-call?fn=' + name); }
var students = ['王小明', '李华', '张伟', '刘洋', '陈静', '赵磊'];
var slide = 1;
function show(title, html) {
  document.title = title;
  document.getElementById('panel-title').textContent = title;
  document.getElementById('panel-body').innerHTML = html;
  document.getElementById('panel').hidden = false;
}
function closePanel() {
  document.getElementById('panel').hidden = true;
  document.title = '课程';
}
function addSignActivityGesture() {
  record('addSignActivityGesture');
  show('手势签到', '<p>请同学们在手机上画出这个手势完成签到。</p>' +
       '<p class="big">● ● ●<br>● ● ●<br>● ● ●</p><p>已签到 0 人</p>');
}
function addPickActivity() {
  record('addPickActivity');
  show('选人', '<p class="big">' + students[Math.floor(Math.random() * students.length)] +
       '</p><p>请这位同学回答问题。</p>');
}
function prepareAddAnswer() {
  record('prepareAddAnswer');
  show('抢答', '<p>抢答开始！等待同学们在手机上抢答……</p>');
}
function prepareAddVote() {
  record('prepareAddVote');
  show('投票', '<p>这一节你听懂了吗？</p><ol><li>全部听懂</li><li>大部分听懂</li>' +
       '<li>还有疑问</li></ol><button>发布投票</button>');
}
function prepareAddDiscuss() {
  record('prepareAddDiscuss');
  show('讨论', '<p>话题：生活中哪里用到了今天学的内容？</p><button>发布讨论</button>');
}
function showSlide() {
  show('PPT', '<div class="slide">第 ' + slide + ' 页 / 共 5 页</div>' +
       '<button onclick="turn(-1)">上一页</button><button onclick="turn(1)">下一页</button>');
}
function turn(step) { slide = Math.min(5, Math.max(1, slide + step)); showSlide(); }
function show_pptBox() { record('show_pptBox'); slide = 1; showSlide(); }
function openMore() {
  record('openMore');
  show('更多', '<ul><li><a href="#" onclick="openScore(); return false;">评分</a></li>' +
       '<li><a href="/download/lesson.pdf">下载课件 lesson.pdf</a></li></ul>');
}
function openScore() {
  window.open('/active/prepareAddScore?courseId=' + encodeURIComponent(course.id) +
              '&classId=' + encodeURIComponent(course.classId));
}
function enterClass() {
  if (window.cef && cef.showMainUI) {
    cef.showMainUI(course.id, course.classId);
  }
  document.getElementById('hint').textContent =
      '已进入班级：从屏幕右侧的工具栏开始活动，点工具栏上的 × 下课。';
}
)JS";

// The course-begin page: the course page of the lesson.
std::string CoursePage(const std::string& course, const std::string& klass) {
    return Page(
        "课程",
        "<h1>" + HtmlText(CourseTitle(course, klass)) +
            "</h1>\n"
            "<p><button id=\"enter-class\" onclick=\"enterClass()\">进入班级</button></p>\n"
            "<p id=\"hint\">点“进入班级”，屏幕右侧会出现工具栏。</p>\n"
            "<section id=\"panel\" hidden><h2 id=\"panel-title\"></h2>"
            "<div id=\"panel-body\"></div>"
            "<button onclick=\"closePanel()\">关闭</button></section>\n"
            "<p>课件：<a id=\"lesson-file\" href=\"/download/lesson.pdf\">lesson.pdf</a></p>",
        "var course = {id: '" + ScriptString(course) + "', classId: '" + ScriptString(klass) +
            "'};" + kCourseScript);
}

std::string ScorePage(const ReceivedRequest& request) {
    std::string rows;
    for (const char* name : {"王小明", "李华", "张伟", "刘洋"}) {
        rows += std::string("<tr><td>") + name +
                "</td><td><select><option>5</option><option>4</option><option>3</option>"
                "<option>2</option><option>1</option></select></td></tr>\n";
    }
    return Page("评分页",
                "<h1>评分 · " +
                    HtmlText(CourseTitle(request.Param("courseId"), request.Param("classId"))) +
                    "</h1>\n<table><tr><th>学生</th><th>得分</th></tr>\n" + rows +
                    "</table>\n<p><button>保存评分</button></p>");
}

}  // namespace

void RegisterLessonPages(ClassroomService& service) {
    service.Handle("/course/getTeachCourse",
                   [](const ReceivedRequest&) { return Html(CourseList()); });
    // A course's start page moves on to its activity list at once.
    service.Handle("/classroom/teaIndex", [](const ReceivedRequest& request) {
        return Html(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>课堂</title>"
            "<script>location.replace('/classroomActive/teachList?" +
            ScriptString(RawQuery(request)) + "');</script></head><body></body></html>");
    });
    service.Handle("/classroomActive/teachList",
                   [](const ReceivedRequest& request) { return Html(ActivityList(request)); });
    service.Handle("/cloud/padCloudDetial",
                   [](const ReceivedRequest&) { return Html(Page("云盘", "<p>cloud file</p>")); });
    // The course page announces its course in cookies, as the service does.
    service.Handle("/course/begin", [&service](const ReceivedRequest& request) {
        std::string course = request.Param("courseId");
        std::string klass = request.Param("classId");
        if (course.empty()) {
            course = service.Get("page.courseId", "11");
        }
        if (klass.empty()) {
            klass = service.Get("page.classId", "22");
        }
        Answer answer = Html(CoursePage(course, klass));
        answer.headers.emplace_back("Set-Cookie", "courseId=" + course + "; Path=/");
        answer.headers.emplace_back("Set-Cookie", "classId=" + klass + "; Path=/; HttpOnly");
        return answer;
    });
    service.Handle("/active/prepareAddScore",
                   [](const ReceivedRequest& request) { return Html(ScorePage(request)); });
    service.Handle(kPageCallPath, [](const ReceivedRequest&) { return Answer::Status(200, "ok"); });
}

}  // namespace classroom
