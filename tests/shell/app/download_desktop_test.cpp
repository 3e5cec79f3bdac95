// Downloads offered by a page, in the real program on a private X server: the
// teacher clicks a link of the course page, the save dialog comes, and Return
// (through XTest) takes what it proposes. Whatever name the page suggests, by
// Content-Disposition or by the link's download attribute, the file lands in
// the program's "DownloadFile/" under a plain, visible name, and nowhere else.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/app/program_on_x.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Offer {
    const char* what;
    std::string disposition;               // the answer's Content-Disposition ("": none)
    std::optional<std::string> attribute;  // the link's download attribute
    std::string expected;                  // the name in DownloadFile/ ("": any plain, visible one)
    std::string file;                      // the last part of the link's address
};

// A name in the answer's "Content-Disposition: attachment; ...".
Offer ByHeader(const char* what, const std::string& parameter, const std::string& expected,
               const std::string& file = "file.bin") {
    return {what, "attachment; " + parameter, std::nullopt, expected, file};
}

// A name in the link's download attribute (the answer names none).
Offer ByAttribute(const char* what, const std::string& attribute, const std::string& expected,
                  const std::string& file = "file.bin") {
    return {what, "", attribute, expected, file};
}

// A script string in single quotes.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "'";
}

// A name that stays in its folder and shows there.
bool PlainAndVisible(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}

class DownloadDesktopTest : public ProgramOnX {
protected:
    void SetUp() override {
        ProgramOnX::SetUp();
        fs::create_directories(home_.path() / "outside");
    }

    // A name for a file two folders above the download folder, beside the
    // program folder, that no other run uses.
    static std::string TwoUpName() { return "bd-download-" + std::to_string(::getpid()) + ".txt"; }
    std::string OutsideFile() const { return (home_.path() / "outside" / "absolute.txt").string(); }
    // A path as a filename* value: its slashes encoded (the rest are plain characters).
    static std::string Encoded(const std::string& path) {
        std::string encoded;
        for (char c : path) {
            encoded += c == '/' ? std::string("%2F") : std::string(1, c);
        }
        return encoded;
    }

    // Signs in with the connect code, clicks the course page once per offer
    // and takes each save dialog with Return; each file is read back.
    void OfferEach(const std::vector<Offer>& offers) {
        offers_ = offers;
        Serve();
        WriteSettings(service_.BaseUrl(), "[Settings]\nAuto=0\n");
        auto program = Start();
        const auto login = x_.WaitForWindow(program->pid(), kWait);
        ASSERT_TRUE(login);
        x_.Focus(login->id);
        x_.Type("1234");
        ASSERT_TRUE(service_.WaitForRequests("/offer-ready", 1, kWait));
        for (size_t i = 0; i < offers_.size(); ++i) {
            SCOPED_TRACE(offers_[i].what);
            TakeOffer(program->pid(), i);
        }
        EXPECT_EQ(FilesOutsideDownloads(), std::vector<std::string>{});
        const fs::path twoUp = home_.path().parent_path() / TwoUpName();
        EXPECT_FALSE(fs::exists(twoUp));
        fs::remove(twoUp);
        CloseAndExpectExit(*program);
    }

private:
    void TakeOffer(pid_t pid, size_t i) {
        // A click on the fresh page may come before it takes input: again then.
        std::optional<MappedWindow> dialog;
        for (int attempt = 0; attempt < 12 && !dialog; ++attempt) {
            x_.Drain();
            if (service_.Requests("/offer-click").size() <= i) {
                x_.Click(640, 400);
            }
            dialog = x_.WaitForWindow(pid, 5s);
        }
        ASSERT_TRUE(dialog) << "no save dialog";
        x_.Focus(dialog->id);
        x_.Press("Return");
        const std::optional<std::string> landed = WaitForDownload(Content(i));
        ASSERT_TRUE(landed) << "DownloadFile/ holds: " << Listing();
        if (offers_[i].expected.empty()) {
            EXPECT_TRUE(PlainAndVisible(*landed)) << *landed;
        } else {
            EXPECT_EQ(*landed, offers_[i].expected);
        }
        // So that the next file of the same name asks no overwrite question.
        fs::remove(home_.path() / "DownloadFile" / *landed);
    }

    // The course page: one link over the whole page. Each click offers the
    // next download of the list; the page tells the service of its load and
    // of every click.
    std::string OfferPage() const {
        std::string list;
        for (size_t i = 0; i < offers_.size(); ++i) {
            const auto& attribute = offers_[i].attribute;
            list += "{href: " + Quoted(Path(i)) +
                    ", download: " + (attribute ? Quoted(*attribute) : "null") + "},\n";
        }
        return R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>课件</title><style>
html, body { margin: 0; height: 100%; }
#offer { display: block; position: fixed; left: 0; top: 0; right: 0; bottom: 0;
  background: #2f7de1; color: #fff; font-size: 40px; }
</style></head><body><a id="offer" href="#">下载课件</a><script>
var offers = [
)HTML" + list + R"HTML(];
var next = 0;
document.getElementById('offer').addEventListener('click', function () {
  if (next >= offers.length) return;
  var offer = offers[next];
  fetch('/offer-click?i=' + next, {keepalive: true});
  next++;
  this.href = offer.href;
  if (offer.download === null) this.removeAttribute('download');
  else this.setAttribute('download', offer.download);
});
window.addEventListener('load', function () { fetch('/offer-ready'); });
</script></body></html>
)HTML";
    }

    void Serve() {
        for (size_t i = 0; i < offers_.size(); ++i) {
            const std::string disposition = offers_[i].disposition;
            const std::string body = Content(i);
            service_.Handle(Path(i), [disposition, body](const auto&) {
                auto answer = classroom::Answer::Status(200, body);
                answer.contentType = "application/octet-stream";
                if (!disposition.empty()) {
                    answer.headers.emplace_back("Content-Disposition", disposition);
                }
                return answer;
            });
        }
        const std::string page = OfferPage();
        service_.Handle("/course/begin", [page](const auto&) {
            auto answer = classroom::Answer::Status(200, page);
            answer.contentType = "text/html; charset=utf-8";
            return answer;
        });
        for (const char* path : {"/offer-ready", "/offer-click"}) {
            service_.Handle(path, [](const auto&) { return classroom::Answer::Status(204); });
        }
    }

    std::string Path(size_t i) const {
        return "/offer/" + std::to_string(i) + "/" + offers_[i].file;
    }
    static std::string Content(size_t i) { return "offered file " + std::to_string(i) + "\n"; }

    // The name of the file in DownloadFile/ that holds `content`, once whole.
    std::optional<std::string> WaitForDownload(const std::string& content) const {
        for (int i = 0; i < 300; ++i) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(home_.path() / "DownloadFile", ec)) {
                const std::string name = entry.path().filename().string();
                if (entry.is_regular_file() && home_.Read("DownloadFile/" + name) == content) {
                    return name;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    std::string Listing() const {
        std::string names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(home_.path() / "DownloadFile", ec)) {
            names += "\"" + entry.path().filename().string() + "\" ";
        }
        return names;
    }

    // Files the program folder got outside DownloadFile/, but the program's own.
    std::vector<std::string> FilesOutsideDownloads() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(home_.path())) {
            const fs::path relative = fs::relative(entry.path(), home_.path());
            const std::string top = relative.begin()->string();
            if (entry.is_regular_file() && top != "DownloadFile" && top != "Log" && top != "Temp" &&
                relative.extension() != ".ini" && top != "UnitInfo.db") {
                found.push_back(relative.string());
            }
        }
        return found;
    }

    std::vector<Offer> offers_;
};

TEST_F(DownloadDesktopTest, NamesFromContentDispositionLandInTheDownloadFolder) {
    const std::string twoUp = TwoUpName();
    OfferEach({
        ByHeader("parent", "filename=\"../escape.txt\"", "escape.txt"),
        ByHeader("encoded parent", "filename*=UTF-8''..%2Fdecoded.txt", "decoded.txt"),
        ByHeader("two up", "filename=\"../../" + twoUp + "\"", twoUp),
        ByHeader("absolute", "filename=\"" + OutsideFile() + "\"", "absolute.txt"),
        ByHeader("encoded absolute", "filename*=UTF-8''" + Encoded(OutsideFile()), "absolute.txt"),
        ByHeader("hidden", "filename=\".hidden\"", "hidden"),
        ByHeader("encoded hidden", "filename*=UTF-8''%2E%2Eprofile", "profile"),
        ByHeader("dot dot", "filename=\"..\"", "download"),
        ByHeader("dot", "filename*=UTF-8''.", "download"),
        ByHeader("empty, none in the address", "filename=\"\"", "", ""),
        ByHeader("empty, a name in the address", "filename=\"\"", "notes.txt", "notes.txt"),
    });
}

TEST_F(DownloadDesktopTest, NamesFromTheDownloadAttributeLandInTheDownloadFolder) {
    const std::string twoUp = TwoUpName();
    OfferEach({
        ByAttribute("parent", "../attribute.txt", "attribute.txt"),
        ByAttribute("two up", "../../" + twoUp, twoUp),
        ByAttribute("absolute", OutsideFile(), "absolute.txt"),
        ByAttribute("hidden", ".profile", "profile"),
        ByAttribute("dot dot", "..", "download"),
        ByAttribute("empty", "", "", ""),
    });
}

}  // namespace
}  // namespace bdtest
