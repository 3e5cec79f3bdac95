#include "classlink/pushed_file.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "classlink/teacher_cmd_link.h"
#include "common/service_settings.h"
#include "platform/sys/text_convert.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExampleJson =
    R"({"fileId":"12","fileName":"a","stuffix":"mp4","fileSize":"100","fileUrl":"/video/a.mp4"})";

// Every path below a folder, to show that a refused file touched nothing.
std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        paths.insert(entry.path().string());
    }
    return paths;
}

// A temporary web data folder with "nginx/www" but no "video" yet, a source
// file elsewhere, and a link with one student.
class PushedFileTest : public testing::Test {
protected:
    PushedFileTest() {
        fs::create_directories(dataFolder() / "nginx" / "www");
        source_ = dir_.Write("source/clip.bin", sourceBytes_);
        link_ = std::make_unique<CTeacherCmdLink>(Options(dataFolder().string()));
        link_->SetStudents({1});
    }

    static CmdLinkOptions Options(std::string folder) {
        CmdLinkOptions options;
        options.webDataFolder = std::move(folder);
        return options;
    }

    fs::path dataFolder() const { return dir_.path() / "data"; }
    fs::path videoFolder() const { return dataFolder() / "nginx" / "www" / "video"; }

    LocalFileInfo Example() const {
        LocalFileInfo info;
        info.fileId = L"12";
        info.fileName = L"a";
        info.suffix = L"mp4";
        info.path = source_.wstring();
        info.fileSize = 100;
        return info;
    }

    static std::string ReadFile(const fs::path& path) {
        std::string content;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
                content.append(buffer, n);
            }
            std::fclose(f);
        }
        return content;
    }

    bdtest::TempDir dir_;
    const std::string sourceBytes_ = std::string("clip\0\x01\xff data", 12);
    fs::path source_;
    std::unique_ptr<CTeacherCmdLink> link_;
};

TEST_F(PushedFileTest, CopiesTheFileAndBuildsItsJson) {
    std::wstring error = L"untouched";
    ASSERT_EQ(link_->SendLocalFile(Example(), &error, 0), 0);
    EXPECT_EQ(ReadFile(videoFolder() / "a.mp4"), sourceBytes_);
    EXPECT_EQ(link_->FileJson(), kExampleJson);
    EXPECT_EQ(error, L"untouched");
    EXPECT_EQ(ReadFile(source_), sourceBytes_);
}

TEST_F(PushedFileTest, OverwritesAnEarlierCopy) {
    fs::create_directory(videoFolder());
    dir_.Write("data/nginx/www/video/a.mp4", "an older, longer file of the same name");
    ASSERT_EQ(link_->SendLocalFile(Example(), nullptr, 0), 0);
    EXPECT_EQ(ReadFile(videoFolder() / "a.mp4"), sourceBytes_);
}

TEST_F(PushedFileTest, WithoutStudentsNothingIsTouched) {
    link_->SetStudents({});
    const auto before = Tree(dir_.path());
    std::wstring error;
    EXPECT_EQ(link_->SendLocalFile(Example(), &error, 0), 1);
    EXPECT_EQ(error, L"无学生");
    EXPECT_EQ(Tree(dir_.path()), before);
    EXPECT_EQ(link_->FileJson(), "");
}

TEST_F(PushedFileTest, MissingWebFolderFailsInsteadOfReportingSuccess) {
    struct Case {
        const char* what;
        std::string folder;
    };
    const Case cases[] = {
        {"no web data folder set", ""},
        {"no nginx/www below it", (dir_.path() / "elsewhere").string()},
    };
    fs::create_directory(dir_.path() / "elsewhere");
    for (const Case& c : cases) {
        CTeacherCmdLink link(Options(c.folder));
        link.SetStudents({1});
        const auto before = Tree(dir_.path());
        std::wstring error;
        EXPECT_EQ(link.SendLocalFile(Example(), &error, 0), 1) << c.what;
        EXPECT_EQ(error, L"创建目标目录失败！") << c.what;
        EXPECT_EQ(link.FileJson(), "") << c.what;
        EXPECT_EQ(Tree(dir_.path()), before) << c.what;
    }
}

TEST_F(PushedFileTest, SourceThatIsTheTargetIsNotCopied) {
    fs::create_directory(videoFolder());
    const fs::path target = videoFolder() / "a.mp4";
    dir_.Write("data/nginx/www/video/a.mp4", sourceBytes_);
    fs::create_symlink(target, dir_.path() / "alias.mp4");
    const std::string spellings[] = {
        target.string(),
        (videoFolder() / "." / "a.mp4").string(),
        videoFolder().string() + "//a.mp4",
        (dir_.path() / "alias.mp4").string(),
    };
    for (const std::string& spelling : spellings) {
        LocalFileInfo info = Example();
        info.path = Utf8ToWide(spelling);
        std::wstring error = L"untouched";
        EXPECT_EQ(link_->SendLocalFile(info, &error, 0), 0) << spelling;
        EXPECT_EQ(error, L"untouched") << spelling;
        EXPECT_EQ(ReadFile(target), sourceBytes_) << spelling;
        EXPECT_EQ(link_->FileJson(), kExampleJson) << spelling;
    }
}

TEST_F(PushedFileTest, MissingSourceFailsTheCopy) {
    LocalFileInfo info = Example();
    info.path = (dir_.path() / "gone.mp4").wstring();
    std::wstring error;
    EXPECT_EQ(link_->SendLocalFile(info, &error, 0), 1);
    EXPECT_EQ(error, L"copy文件失败！");
    EXPECT_FALSE(fs::exists(videoFolder() / "a.mp4"));
}

TEST_F(PushedFileTest, NamesThatLeaveTheFolderAreRefused) {
    struct Case {
        std::wstring fileName;
        std::wstring suffix;
    };
    const Case cases[] = {
        {L"", L"mp4"},
        {L"a", L""},
        {L".", L"mp4"},
        {L"..", L"mp4"},
        {L"a", L".."},
        {L"../x", L"mp4"},
        {L"../../../escaped", L"mp4"},
        {L"a", L"mp4/../../x"},
        {L"a/b", L"mp4"},
        {L"a\\b", L"mp4"},
        {std::wstring(L"a\0b", 3), L"mp4"},
        {L"a\nb", L"mp4"},
        {L"a", L"mp\x7f"},
        {L"a\x85", L"mp4"},
    };
    fs::create_directory(videoFolder());
    const auto before = Tree(dir_.path());
    for (const Case& c : cases) {
        LocalFileInfo info = Example();
        info.fileName = c.fileName;
        info.suffix = c.suffix;
        std::wstring error;
        EXPECT_EQ(link_->SendLocalFile(info, &error, 0), 1)
            << WideToUtf8(c.fileName) << "." << WideToUtf8(c.suffix);
        EXPECT_EQ(error, L"copy文件失败！");
    }
    EXPECT_EQ(Tree(dir_.path()), before);
    EXPECT_EQ(link_->FileJson(), "");
}

TEST_F(PushedFileTest, QuotesInValuesCannotAddMembers) {
    LocalFileInfo info = Example();
    info.fileId = L"1\",\"fileUrl\":\"http://x/y";
    info.fileName = L"say \"hi\" 视频";
    ASSERT_EQ(link_->SendLocalFile(info, nullptr, 0), 0);
    rapidjson::Document doc;
    const std::string json = link_->FileJson();
    ASSERT_FALSE(doc.Parse(json.c_str()).HasParseError()) << json;
    ASSERT_TRUE(doc.IsObject());
    const char* keys[] = {"fileId", "fileName", "stuffix", "fileSize", "fileUrl"};
    const std::string values[] = {WideToUtf8(info.fileId), WideToUtf8(info.fileName), "mp4", "100",
                                  WideToUtf8(L"/video/say \"hi\" 视频.mp4")};
    ASSERT_EQ(doc.MemberCount(), 5u) << json;
    int i = 0;
    for (const auto& member : doc.GetObject()) {
        EXPECT_STREQ(member.name.GetString(), keys[i]);
        ASSERT_TRUE(member.value.IsString());
        EXPECT_EQ(member.value.GetString(), values[i]);
        ++i;
    }
    EXPECT_TRUE(fs::exists(videoFolder() / WideToUtf8(L"say \"hi\" 视频.mp4")));
}

TEST_F(PushedFileTest, UnconvertibleTextFailsBeforeAnyCopy) {
    LocalFileInfo info = Example();
    info.fileName = std::wstring(L"a") + static_cast<wchar_t>(0xD800);
    bdtest::DebugCapture debug;
    std::wstring error = L"untouched";
    EXPECT_EQ(link_->SendLocalFile(info, &error, 0), 1);
    EXPECT_EQ(error, L"untouched");
    EXPECT_EQ(debug.text(), "SendLocalFile() | sztLocalFileInfo ERROR\r\n");
    EXPECT_FALSE(fs::exists(videoFolder()));
}

TEST(FileInfoJson, OrdinaryValuesGiveTheDevicesTheirUsualText) {
    struct Case {
        const char* id;
        const char* name;
        const char* suffix;
        int size;
    };
    const Case cases[] = {
        {"12", "a", "mp4", 100},
        {"", "课件 第1讲", "pptx", 0},
        {"f-9", "notes.v2", "pdf", -5},
        {"7", "x", "mp3", 2147483647},
    };
    for (const Case& c : cases) {
        const std::string url = std::string("/video/") + c.name + "." + c.suffix;
        char expected[512];
        std::snprintf(
            expected, sizeof(expected),
            R"({"fileId":"%s","fileName":"%s","stuffix":"%s","fileSize":"%d","fileUrl":"%s"})",
            c.id, c.name, c.suffix, c.size, url.c_str());
        EXPECT_EQ(bd::classlink::BuildFileInfoJson(c.id, c.name, c.suffix, c.size, url), expected);
    }
}

}  // namespace

namespace {

constexpr int kNoPrivateMounts = 77;

// In a child of its own: a private mount namespace with an empty /var/lib,
// the web server's "nginx/www" there as its package lays it out, and a push
// by a link whose Service.ini names no web data folder. 0 when the file and
// its JSON are as the devices expect them.
int PushWithTheDefaultFolder(const fs::path& source, const fs::path& settingsFolder) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", "/var/lib", "tmpfs", 0, "mode=0755") != 0) {
        return kNoPrivateMounts;
    }
    fs::create_directories("/var/lib/nginx/www");
    const fs::path ini = settingsFolder / "Service.ini";
    std::FILE* file = std::fopen(ini.c_str(), "wb");
    if (file == nullptr) {
        return 1;
    }
    std::fputs("[Servers]\nMain=http://127.0.0.1:8080\n", file);
    std::fclose(file);
    SetServiceSettings(LoadServiceSettings(ini.string()));
    CTeacherCmdLink link;
    link.SetStudents({1});
    LocalFileInfo info;
    info.fileId = L"12";
    info.fileName = L"a";
    info.suffix = L"mp4";
    info.path = source.wstring();
    info.fileSize = 100;
    std::wstring error;
    if (link.SendLocalFile(info, &error, 0) != 0) {
        std::fprintf(stderr, "push failed: %s\n", WideToUtf8(error).c_str());
        return 2;
    }
    if (!fs::exists("/var/lib/nginx/www/video/a.mp4") ||
        fs::file_size("/var/lib/nginx/www/video/a.mp4") != fs::file_size(source)) {
        std::fprintf(stderr, "no copy in /var/lib/nginx/www/video\n");
        return 3;
    }
    if (link.FileJson() != kExampleJson) {
        std::fprintf(stderr, "file info: %s\n", link.FileJson().c_str());
        return 4;
    }
    return 0;
}

TEST(PushedFileDefault, WithoutASettingTheFileGoesToTheWebServerUnderVarLib) {
    bdtest::TempDir dir;
    const fs::path source = dir.Write("clip.mp4", std::string(100, 'v'));
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(PushWithTheDefaultFolder(source, dir.path()));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoPrivateMounts) {
        GTEST_SKIP() << "no private mount namespace here (it needs root): /var/lib stays as it is";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
