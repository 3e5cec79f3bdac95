// Start-up of the release Brightdesk beside bare Qt programs, in one run, on a
// private Xvfb, against the local classroom service, interleaved round by round:
//   - start -> login window visible (its MapNotify, read by the bench), against
//     a bare Qt Widgets window with a Chinese label;
//   - the peak resident size summed over the process tree when that window is
//     mapped, against the bare window's;
//   - connect code typed (XTest keys) -> course page loaded, against a bare
//     QWebEngineView started cold on the same page; "loaded" is the page's own
//     load event, which the page reports to the service, for both;
//   - start -> course page loaded with the code typed at once;
//   - with --apps-cases, start -> login window visible while the apps server is
//     silent (accepts, never answers) and while it refuses the connection.
//
//   startup [--runs N] [--typing-delay SECONDS] [--apps-cases] [--keep] [--program DIR]
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/close_request.h"
#include "tests/support/process_tree.h"
#include "tests/support/silent_peer.h"
#include "tests/support/x_probe.h"
#include "tools/classroom-service/classroom_service.h"

namespace {

using bdtest::Clock;
namespace fs = std::filesystem;

constexpr const char* kWindowTitle = "Brightdesk";
// Bounds each wait for a window and each wait for a page load, so a program that hangs costs the
// bench 30 s and one figure, not the whole run.
constexpr auto kWait = std::chrono::seconds(30);

// The course-begin page of the stand-in, with the same cookies, and a report of
// the page's load event.
constexpr const char* kCoursePage = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>课程</title></head>
<body><h1>课程</h1><p>课堂活动</p>
<script>
window.addEventListener('load', function () { fetch('/bench/loaded'); });
</script></body></html>
)HTML";

struct Options {
    int runs = 7;
    // Seconds from the login window's appearance to the typing of the code. main() keeps it at 0.1
    // or more, because Brightdesk() takes 0 to mean the typed-at-once case.
    double typingDelay = 1.0;
    bool appsCases = false;
    bool keep = false;  // keeps the program folders and the programs' output, Debug=1
    std::string programDir;
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Default for --program. The link leads to the running binary, so the result does not depend on
// the working directory.
std::string ExecutableFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Owns the display, the local service and the temporary folder that the measured programs share.
// Start() must succeed before Run(); Run() goes through the rounds, whose steps store their values
// in figures_ under names such as "login.bare", and Report() then reads them back by the same
// names.
class Bench {
public:
    explicit Bench(Options options) : options_(std::move(options)) {}

    bool Start() {
        if (!x_.Start()) {
            std::fprintf(stderr, "startup: Xvfb did not start\n");
            return false;
        }
        // Both handlers are in place before the service starts, so no request can arrive ahead of
        // them.
        service_.Handle("/course/begin", [](const classroom::ReceivedRequest& request) {
            classroom::Answer answer;
            answer.body = kCoursePage;
            answer.contentType = "text/html; charset=utf-8";
            const std::string course = request.Param("courseId");
            const std::string klass = request.Param("classId");
            // The page's scripts can read the courseId cookie but not classId, which is HttpOnly.
            answer.headers.emplace_back("Set-Cookie", "courseId=" + course + "; Path=/");
            answer.headers.emplace_back("Set-Cookie", "classId=" + klass + "; Path=/; HttpOnly");
            return answer;
        });
        service_.Handle("/bench/loaded", [this](const classroom::ReceivedRequest&) {
            // The arrival of the page's report is timed here, on the bench's own clock, so
            // Brightdesk and the bare web view are measured alike. The time is kept as a plain
            // tick count to fit an atomic.
            loadedAt_.store(Clock::now().time_since_epoch().count());
            return classroom::Answer::Status(200, "ok");
        });
        if (!service_.Start()) {
            std::fprintf(stderr, "startup: the classroom service did not start\n");
            return false;
        }
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/bd-startup-bench.XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return false;
        }
        root_ = pattern;
        fs::create_directories(root_ / "runtime");
        // The XDG base directory specification wants the runtime folder open to its owner alone.
        chmod((root_ / "runtime").c_str(), 0700);
        // The close request finds the program in the runtime folder the bench shares with it.
        setenv("XDG_RUNTIME_DIR", (root_ / "runtime").c_str(), 1);
        return true;
    }

    // Also runs after a Start() that failed half way; root_ is still empty if the folder was never
    // made. The service is stopped first because its load handler writes to loadedAt_, a member
    // destroyed before service_.
    ~Bench() {
        service_.Stop();
        if (options_.keep) {
            std::printf("kept: %s\n", root_.c_str());
        } else if (!root_.empty()) {
            // The overload with an error code reports failure without throwing, which would end
            // the process in a destructor.
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
    }

    void Run() {
        std::printf("bench/startup: %d runs each, interleaved; Xvfb %s 1600x900; %s\n",
                    options_.runs, x_.display().c_str(), Program("Brightdesk").c_str());
        // One round to warm the caches (fonts, shaders, the file cache); not counted.
        Round(true);
        // Every second round runs its steps backwards, so a slow drift of the machine does not
        // always fall on the same program. With 7 runs, 4 go forwards and 3 backwards.
        for (int i = 0; i < options_.runs; ++i) {
            Round(false, i % 2 == 1);
        }
        Report();
    }

private:
    std::string Program(const std::string& name) const {
        return (fs::path(options_.programDir) / name).string();
    }

    // Creates the folders it names. Config, data and cache lie in the run's own home, so settings
    // and caches kept there do not carry over to the next run; the runtime folder is common to all
    // runs.
    std::vector<std::string> Env(const fs::path& home) const {
        fs::create_directories(home / "config");
        fs::create_directories(home / "data");
        fs::create_directories(home / "cache");
        std::vector<std::string> env{"DISPLAY=" + x_.display(),
                                     "QT_QPA_PLATFORM=xcb",
                                     "XDG_CONFIG_HOME=" + (home / "config").string(),
                                     "XDG_DATA_HOME=" + (home / "data").string(),
                                     "XDG_CACHE_HOME=" + (home / "cache").string(),
                                     "XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                                     "BRIGHTDESK_HOME=" + home.string()};
        return env;
    }

    static std::string Output(const fs::path& home) { return (home / "output.txt").string(); }

    // Each start, warm-up and bare programs included, gets a new numbered folder: 7 runs and the
    // warm-up with 4 steps each make run1 to run32. `apps` is the address of the apps server
    // alone; the other servers are the local service.
    fs::path NewHome(const std::string& apps) {
        const fs::path home = root_ / ("run" + std::to_string(++homes_));
        fs::create_directories(home);
        const std::string base = service_.BaseUrl();
        WriteFile(home / "Service.ini",
                  "[Servers]\nMain=" + base + "\nPasswordLogin=" + base + "\nQrLogin=" + base +
                      "\nActivity1=" + base + "\nActivity2=" + base + "\nCourse=" + base +
                      "\nApps=" + apps + "\nCrash=" + base +
                      "\n[Client]\nAppToken=123456789012345678\nDigestSalt=Kx7pQ2mZ\n");
        if (options_.keep) {
            WriteFile(home / "Configure.ini", "[ConfigInfo]\nDebug=1\n");
        }
        return home;
    }

    // Warm-up steps do all their work and are dropped only here, so they exercise the same path as
    // the counted ones.
    void Record(const std::string& figure, bool warmUp, double value) {
        if (!warmUp) {
            figures_[figure].push_back(value);
        }
    }

    // The bare window: start -> visible, peak RSS there.
    void BareWindow(bool warmUp) {
        const fs::path home = NewHome(service_.BaseUrl());
        // Done before the clock is read, so its time is not part of the figure.
        x_.Drain();
        const auto start = Clock::now();
        bdtest::ChildProcess child({Program("startup_bare_window")}, Env(home), Output(home));
        const auto window = x_.WaitForWindow(child.pid(), kWait);
        // A timeout records neither figure for this round, which shows in the report as a lower
        // run count.
        if (!window) {
            std::fprintf(stderr, "startup: the bare window did not appear\n");
            return;
        }
        // Uses the time noted for the window itself, not the moment this thread got round to
        // looking at it.
        Record("login.bare", warmUp, Seconds(window->at - start));
        // Read as soon as the window is known, before the program has had time to grow further.
        // Dividing by 1048576 makes the reported MB units of 2^20 bytes.
        Record("rss.bare", warmUp, bdtest::PeakRssOfTree(child.pid()) / 1048576.0);
        child.KillTree();
    }

    // The bare web view: start -> the page's load event.
    void BareWebView(bool warmUp) {
        const fs::path home = NewHome(service_.BaseUrl());
        // Must precede the start: a time left from an earlier page would end WaitLoaded() at once
        // and give a load before the start.
        loadedAt_.store(0);
        const auto start = Clock::now();
        bdtest::ChildProcess child({Program("startup_bare_web_view"),
                                    service_.BaseUrl() + "/course/begin?courseId=11&classId=22"},
                                   Env(home), Output(home));
        const auto loaded = WaitLoaded();
        if (!loaded) {
            std::fprintf(stderr, "startup: the bare web view did not load the page\n");
        } else {
            Record("course.bare", warmUp, Seconds(*loaded - start));
        }
        child.KillTree();
    }

    // Waits for the service's handler to store a time, and gives nothing after kWait. The 1 ms
    // sleep does not blur the figures, since the time returned is the one the handler took, not
    // the one at which the loop saw it.
    std::optional<Clock::time_point> WaitLoaded() {
        const auto deadline = Clock::now() + kWait;
        while (Clock::now() < deadline) {
            const auto at = loadedAt_.load();
            if (at != 0) {
                return Clock::time_point(Clock::duration(at));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    }

    // Brightdesk: start -> login window, RSS there; then, when `typeAfter` is
    // set, the connect code that long after the window appeared -> course page.
    void Brightdesk(bool warmUp, const std::string& apps, const std::string& figure,
                    std::optional<double> typeAfter) {
        const fs::path home = NewHome(apps);
        // As in the bare runs, the draining and the reset come before the start is taken, so
        // neither counts and no earlier page load can be mistaken for this one.
        x_.Drain();
        loadedAt_.store(0);
        const auto start = Clock::now();
        bdtest::ChildProcess child({Program("Brightdesk")}, Env(home), Output(home));
        const auto window = x_.WaitForWindow(child.pid(), kWait);
        if (!window) {
            std::fprintf(stderr, "startup: the login window did not appear (%s)\n", figure.c_str());
            return;
        }
        Record("login." + figure, warmUp, Seconds(window->at - start));
        // The other cases open the same window; taking memory from this one alone gives one value
        // per round, to match the single bare window.
        if (figure == "product") {
            Record("rss.product", warmUp, bdtest::PeakRssOfTree(child.pid()) / 1048576.0);
        }
        if (typeAfter) {
            // Counted from the window's appearance, not from now, so time spent on the memory
            // reading does not lengthen the delay. With 0 the moment has already passed and the
            // sleep returns at once.
            std::this_thread::sleep_until(window->at +
                                          std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(*typeAfter)));
            // Synthetic XTest keys go to whichever window has the focus, so it has to be set
            // before typing.
            x_.Focus(window->id);
            const auto typed = x_.Type("1234");
            const auto loaded = WaitLoaded();
            if (!loaded) {
                std::fprintf(stderr, "startup: no course page after the connect code\n");
            } else if (*typeAfter > 0) {
                // The typed-later case yields one figure, the typed-at-once case two. For example,
                // with the start at 0, the code typed at 0.9 s and the page loaded at 2.0 s, the
                // latter records 2.0 from the start and 1.1 from the typing.
                Record("course.product", warmUp, Seconds(*loaded - typed));
            } else {
                Record("start-course.product", warmUp, Seconds(*loaded - start));
                Record("course-at-once.product", warmUp, Seconds(*loaded - typed));
            }
        }
        // Reached after a failed page load too. The program is asked to close and then given up to
        // 30 s to exit; if either step fails, its whole tree is killed. The next step thus does
        // not begin beside a Brightdesk still running normally.
        if (bd::sys::RequestClose(kWindowTitle, std::chrono::seconds(30)) !=
                bd::sys::CloseResult::Closed ||
            !child.Wait(std::chrono::seconds(30))) {
            child.KillTree();
        }
    }

    // Runs each case once. The steps are put in a list so that their order can be reversed; they
    // capture by reference, which holds because they are run before this method returns.
    void Round(bool warmUp, bool reversed = false) {
        std::vector<std::function<void()>> steps{
            [&] { BareWindow(warmUp); },
            [&] { Brightdesk(warmUp, service_.BaseUrl(), "product", options_.typingDelay); },
            [&] { BareWebView(warmUp); },
            [&] { Brightdesk(warmUp, service_.BaseUrl(), "at-once", 0.0); },
        };
        if (options_.appsCases) {
            steps.push_back([&] {
                // Lives until Brightdesk() has returned, so the address stays in use for the whole
                // run. Without a typing delay the case ends at the login window.
                bdtest::SilentPeer silent;
                Brightdesk(warmUp, silent.BaseUrl(), "silent", std::nullopt);
            });
            steps.push_back(
                [&] { Brightdesk(warmUp, bdtest::RefusingAddress(), "refused", std::nullopt); });
        }
        if (reversed) {
            std::reverse(steps.begin(), steps.end());
        }
        for (auto& step : steps) {
            step();
        }
    }

    // A count of 0 means there were no values, and the other fields then mean nothing.
    struct Summary {
        double median = 0, min = 0, max = 0;
        size_t count = 0;
    };

    Summary Summarise(const std::string& figure) const {
        Summary s;
        auto found = figures_.find(figure);
        if (found == figures_.end() || found->second.empty()) {
            return s;
        }
        // Sorts a copy, which leaves the recorded values in the order of the runs and lets the
        // method be const.
        std::vector<double> values = found->second;
        std::sort(values.begin(), values.end());
        s.count = values.size();
        s.min = values.front();
        s.max = values.back();
        // Seven values give the one at index 3; four give the mean of those at 1 and 2.
        s.median = values.size() % 2 == 1
                       ? values[values.size() / 2]
                       : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
        return s;
    }

    void Line(const char* label, const std::string& figure, const char* unit) const {
        const Summary s = Summarise(figure);
        if (s.count == 0) {
            std::printf("  %-46s (no run)\n", label);
            return;
        }
        // Memory gets one decimal, seconds get three. The precision reaches printf through the *
        // in each %8.*f, so it has to be passed before every value.
        const int digits = std::strcmp(unit, "MB") == 0 ? 1 : 3;
        std::printf("  %-46s %8.*f %8.*f %8.*f  (%zu)\n", label, digits, s.median, digits, s.min,
                    digits, s.max, s.count);
    }

    // Compares medians, so a single slow run hardly moves it: 0.9 s against 0.3 s prints 3.00x. It
    // prints nothing when a side has no runs or the baseline is 0. The optional difference is
    // labelled MB, so it suits memory figures only.
    void Ratio(const std::string& figure, const std::string& baseline, bool difference) const {
        const Summary a = Summarise(figure);
        const Summary b = Summarise(baseline);
        if (a.count == 0 || b.count == 0 || b.median == 0) {
            return;
        }
        if (difference) {
            std::printf("  %-46s %7.2fx  (%+.1f MB)\n", "ratio of the medians", a.median / b.median,
                        a.median - b.median);
        } else {
            std::printf("  %-46s %7.2fx\n", "ratio of the medians", a.median / b.median);
        }
    }

    // The figure names here must match those given to Record(); a name that differs does not fail,
    // it prints "(no run)".
    void Report() const {
        std::printf("\n%-48s %8s %8s %8s  runs\n", "", "median", "min", "max");
        std::printf("start -> login window visible [s]\n");
        Line("Brightdesk", "login.product", "s");
        Line("bare Qt Widgets window, CJK label", "login.bare", "s");
        Ratio("login.product", "login.bare", false);
        std::printf("peak RSS over the process tree at the login window [MB]\n");
        Line("Brightdesk", "rss.product", "MB");
        Line("bare Qt Widgets window, CJK label", "rss.bare", "MB");
        Ratio("rss.product", "rss.bare", true);
        std::printf("connect code typed -> course page loaded [s]\n");
        char label[80];
        // At the default delay the label has 45 characters and fits the 46 that Line() sets aside;
        // a longer one would push the columns to the right.
        std::snprintf(label, sizeof label, "Brightdesk, code typed %.1f s after the window",
                      options_.typingDelay);
        Line(label, "course.product", "s");
        Line("Brightdesk, code typed at once", "course-at-once.product", "s");
        Line("bare QWebEngineView, start -> loaded (cold)", "course.bare", "s");
        Ratio("course.product", "course.bare", false);
        std::printf("start -> course page loaded, code typed at once [s]\n");
        Line("Brightdesk", "start-course.product", "s");
        if (options_.appsCases) {
            std::printf("start -> login window visible, by apps server [s]\n");
            // No separate case is needed for this row: the ordinary runs already have the local
            // service as their apps server.
            Line("answers at once", "login.product", "s");
            Line("accepts and stays silent", "login.silent", "s");
            Line("refuses the connection", "login.refused", "s");
        }
    }

    Options options_;
    bdtest::XSession x_;
    classroom::ClassroomService service_;
    // Written by the service's handler and polled by WaitLoaded(); 0 means no page has reported
    // since the last reset.
    std::atomic<Clock::rep> loadedAt_{0};
    fs::path root_;
    int homes_ = 0;
    std::map<std::string, std::vector<double>> figures_;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: startup [--runs N] [--typing-delay SECONDS] [--apps-cases] [--keep] "
                 "[--program DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    // Set before the options are read, so that --program can replace it.
    options.programDir = ExecutableFolder();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--apps-cases") {
            options.appsCases = true;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (i + 1 < argc && arg == "--runs") {
            // An option that takes a value is matched only if another argument follows, so a
            // trailing --runs ends in the usage text. Text that is no number reads as 0 and
            // becomes 1.
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (i + 1 < argc && arg == "--typing-delay") {
            // The lower bound keeps the ordinary case out of the branch for a code typed at once,
            // which would file its times under the wrong figures.
            options.typingDelay = std::max(0.1, std::atof(argv[++i]));
        } else if (i + 1 < argc && arg == "--program") {
            options.programDir = argv[++i];
        } else {
            return Usage();
        }
    }
    Bench bench(options);
    if (!bench.Start()) {
        return 1;
    }
    bench.Run();
    // Runs that timed out do not change the exit status; they show on stderr and in the run
    // counts.
    return 0;
}
