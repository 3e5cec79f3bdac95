// Another local user plants an entry at the fixed name in the shared
// temporary folder where a teacher without a private runtime folder would
// keep the programs' locks: a folder, a file or a symlink. Both real programs,
// run as the teacher (an unprivileged user of its own, since root is not held
// back by permissions), still start and take their lock, a second start of
// each still reads as already running, and the debug output names the folder
// used instead. The users are made for the test and removed after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/shell/app/program_on_x.h"
#include "tests/support/local_user.h"
#include "tests/support/lock_probe.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class Planted { Folder, File, Symlink };

struct PlantCase {
    const char* name;
    Planted what;
};

void PrintTo(const PlantCase& c, std::ostream* os) {
    *os << c.name;
}

class PlantedLockFolder : public ProgramOnX, public testing::WithParamInterface<PlantCase> {
protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "making local users needs root";
        }
        ProgramOnX::SetUp();
        // Outside the test's own private temporary folder, so the users reach it.
        std::string pattern = "/tmp/bdusers-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        chmod(base_.c_str(), 0755);
        teacher_ = std::make_unique<LocalUser>("teach", Path("teacher"));
        planter_ = std::make_unique<LocalUser>("plant", Path("planter"));
        if (!teacher_->ok() || !planter_->ok()) {
            GTEST_SKIP() << "no local users can be made here (useradd)";
        }
        if (!teacher_->CanRun(ProgramFolder() + "/Brightdesk")) {
            GTEST_SKIP() << "another user cannot run the build's programs from " << ProgramFolder();
        }
        // The shared temporary folder, as /tmp is: anyone may create in it.
        ASSERT_TRUE(std::filesystem::create_directory(Path("shared")));
        chmod(Path("shared").c_str(), 01777);
        for (const char* folder : {"teacher", "program"}) {
            ASSERT_TRUE(std::filesystem::create_directory(Path(folder)));
            ASSERT_EQ(chown(Path(folder).c_str(), teacher_->uid(), teacher_->gid()), 0);
        }
        const std::string base = service_.BaseUrl();
        WriteAsTeacher("program/Service.ini",
                       "[Servers]\nMain=" + base + "\nPasswordLogin=" + base + "\nQrLogin=" + base +
                           "\nActivity1=" + base + "\nActivity2=" + base +
                           "\n[Client]\nAppToken=123456789012345678\nDigestSalt=Kx7pQ2mZ\n");
        WriteAsTeacher("program/Configure.ini", "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
        // The updater reads the client's version from its file in the program folder.
        std::filesystem::create_symlink(ProgramFolder() + "/Brightdesk",
                                        Path("program/Brightdesk"));
    }
    void TearDown() override {
        programs_.clear();  // the teacher's processes go before the users
        teacher_.reset();
        planter_.reset();
        if (!base_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(base_, ec);
        }
    }

    std::string Path(const std::string& relative) const { return base_ + "/" + relative; }
    void WriteAsTeacher(const std::string& relative, const std::string& text) {
        std::ofstream(Path(relative), std::ios::binary) << text;
        ASSERT_EQ(chown(Path(relative).c_str(), teacher_->uid(), teacher_->gid()), 0);
    }
    // The fixed name the programs use without a private runtime folder.
    std::string FixedName() const {
        return Path("shared/brightdesk-" + std::to_string(teacher_->uid()));
    }
    // What the other user leaves at the fixed name before the teacher starts.
    void Plant(Planted what) {
        const std::string at = FixedName();
        const uid_t uid = planter_->uid();
        const gid_t gid = planter_->gid();
        switch (what) {
            case Planted::Folder:
                ASSERT_EQ(mkdir(at.c_str(), 0755), 0);
                ASSERT_EQ(chown(at.c_str(), uid, gid), 0);
                break;
            case Planted::File:
                std::ofstream(at) << "";
                ASSERT_EQ(chown(at.c_str(), uid, gid), 0);
                break;
            case Planted::Symlink:
                ASSERT_TRUE(std::filesystem::create_directory(Path("planter")));
                ASSERT_EQ(chown(Path("planter").c_str(), uid, gid), 0);
                std::filesystem::create_directory_symlink(Path("planter"), at);
                ASSERT_EQ(lchown(at.c_str(), uid, gid), 0);
                break;
        }
    }
    // A program started by the teacher, without a runtime folder, its output to `output`.
    ChildProcess& StartAsTeacher(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& output) {
        std::vector<std::string> argv = {"/usr/bin/env",   "-u",   "XDG_RUNTIME_DIR", "-u",
                                         "XDG_CACHE_HOME", program};
        argv.insert(argv.end(), args.begin(), args.end());
        x_.Drain();
        programs_.push_back(std::make_unique<ChildProcess>(
            teacher_->As(argv),
            std::vector<std::string>{"DISPLAY=" + x_.display(), "QT_QPA_PLATFORM=xcb",
                                     "HOME=" + Path("teacher"), "TMPDIR=" + Path("shared"),
                                     "BRIGHTDESK_HOME=" + Path("program"),
                                     "XDG_CONFIG_HOME=" + Path("teacher/.config")},
            output));
        return *programs_.back();
    }
    std::string base_;
    std::unique_ptr<LocalUser> teacher_;
    std::unique_ptr<LocalUser> planter_;
    std::vector<std::unique_ptr<ChildProcess>> programs_;
};

TEST_P(PlantedLockFolder, BothProgramsStillStartAndLockAndASecondStartStillEnds) {
    Plant(GetParam().what);
    const std::string used = Path("teacher/.cache/brightdesk/");
    const std::string told = "is not a private folder of ours: using " + used;
    struct Program {
        const char* name;
        std::string file;
        std::vector<std::string> args;
        std::string lockFile;
    };
    const Program programs[] = {
        {"Brightdesk", ProgramFolder() + "/Brightdesk", {}, used + "Brightdesk.exe.lock"},
        // Without an apps server the asked check fails, and says so in a box it waits on.
        {"BrightdeskUpdate",
         ProgramFolder() + "/BrightdeskUpdate",
         {"UPDATE"},
         used + "tarnwickkestrelroom.lock"},
    };
    for (const Program& program : programs) {
        SCOPED_TRACE(program.name);
        const std::string output = Path(std::string(program.name) + ".out");
        ChildProcess& first = StartAsTeacher(program.file, program.args, output);
        const auto window = x_.WaitForWindow(first.pid(), kWait);
        ASSERT_TRUE(window) << "no window: " << ReadText(output);
        EXPECT_TRUE(LockFileHeld(program.lockFile));
        EXPECT_NE(ReadText(output).find(told), std::string::npos) << ReadText(output);

        ChildProcess& second = StartAsTeacher(program.file, program.args, output + ".second");
        EXPECT_EQ(second.Wait(kWait), std::optional<int>(0)) << "the second start ends at once";
        EXPECT_EQ(first.Wait(0ms), std::nullopt) << "the first goes on";
        first.KillTree();
    }
    // The planted entry is left as it was.
    struct stat st {};
    ASSERT_EQ(lstat(FixedName().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, planter_->uid());
}

const PlantCase kPlanted[] = {
    {"Folder", Planted::Folder},
    {"File", Planted::File},
    {"Symlink", Planted::Symlink},
};

INSTANTIATE_TEST_SUITE_P(EachEntry, PlantedLockFolder, testing::ValuesIn(kPlanted),
                         [](const testing::TestParamInfo<PlantCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace bdtest
