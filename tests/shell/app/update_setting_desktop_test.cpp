// UpdateSetting.ini when the program is killed around the teacher's answer to
// the update question: read back whole, it holds either the state before the
// answer or the whole new one, never a version without its Type; and the
// temporary file of a write cut short goes at the next write.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/sys/close_request.h"
#include "platform/sys/private_profile.h"
#include "shell/dialog/main_dlg_ids.h"
#include "tests/shell/app/update_desktop_fixture.h"

namespace bdtest {
namespace {

using namespace std::chrono_literals;

struct Setting {
    std::string version;
    int type;
    bool operator==(const Setting&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Setting& s) {
    return out << "(" << s.version << ", Type " << s.type << ")";
}

class UpdateSettingKills : public UpdateDesktop {
protected:
    std::string settingsPath() const { return home_.str() + "UpdateSetting.ini"; }
    void Store(const Setting& s) {
        home_.Write("UpdateSetting.ini", "[Info]\nServerVersion=" + s.version +
                                             "\n[Setting]\nType=" + std::to_string(s.type) + "\n");
    }
    Setting Stored() const {
        return {bd::sys::GetPrivateProfileString("Info", "ServerVersion", "<none>", settingsPath()),
                bd::sys::GetPrivateProfileInt("Setting", "Type", -1, settingsPath())};
    }
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const std::string& name : Entries(home_.str())) {
            if (name.starts_with("UpdateSetting.ini.tmp")) {
                found.push_back(name);
            }
        }
        return found;
    }
};

TEST_F(UpdateSettingKills, TheFileIsTheOldStateOrTheWholeNewOne) {
    const Setting declinedBefore{"2.1.7.0", 1};
    const Setting agreedBefore{"2.1.7.0", 0};
    struct Answer {
        const char* name;
        unsigned long key;  // Return agrees, Escape declines
        Setting before;
        Setting after;
    } answers[] = {
        {"agreed after an earlier decline", kKeyReturn, declinedBefore, {"2.1.7.1", 0}},
        {"declined after an earlier agreement", kKeyEscape, agreedBefore, {"2.1.7.1", 1}},
    };
    // When the kill comes: on the first temporary file, on the first
    // replacement of the file, or after the key by so much.
    enum class At { FirstTemporary, FirstReplacement, AfterTheKey };
    struct Moment {
        At at;
        std::chrono::milliseconds after;
    } moments[] = {{At::FirstTemporary, 0ms}, {At::FirstReplacement, 0ms}, {At::AfterTheKey, 0ms},
                   {At::AfterTheKey, 2ms},    {At::AfterTheKey, 5ms},      {At::AfterTheKey, 20ms}};
    bool leftATemporary = false;
    for (const auto& answer : answers) {
        for (const auto& moment : moments) {
            SCOPED_TRACE(std::string(answer.name) + ", moment " +
                         std::to_string(static_cast<int>(moment.at)) + " +" +
                         std::to_string(moment.after.count()) + " ms");
            Store(answer.before);
            auto program = StartProgram();
            ASSERT_TRUE(program->started());
            const XWindowId box = peer_.WaitForDialog(kUpdateCaption, kWindowWait);
            ASSERT_NE(box, 0u);
            ASSERT_TRUE(
                peer_.WaitForText(box, QString::fromWCharArray(kUpdateAskNow), kWindowWait));
            FolderEvents events(home_.str(), IN_CREATE | IN_MOVED_TO);
            peer_.PressKey(box, answer.key);
            switch (moment.at) {
                case At::FirstTemporary:
                    EXPECT_TRUE(events.WaitFor(
                        [](const std::string&, uint32_t mask, const std::string& name) {
                            return (mask & IN_CREATE) && name.starts_with("UpdateSetting.ini.tmp");
                        },
                        kWindowWait));
                    break;
                case At::FirstReplacement:
                    EXPECT_TRUE(events.WaitFor(
                        [](const std::string&, uint32_t mask, const std::string& name) {
                            return (mask & IN_MOVED_TO) && name == "UpdateSetting.ini";
                        },
                        kWindowWait));
                    break;
                case At::AfterTheKey:
                    std::this_thread::sleep_for(moment.after);
                    break;
            }
            kill(program->pid(), SIGKILL);
            EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(128 + SIGKILL));
            const Setting stored = Stored();
            EXPECT_TRUE(stored == answer.before || stored == answer.after) << stored;
            leftATemporary = leftATemporary || !Temporaries().empty();
        }
    }
    // A write that runs to its end clears what the cut ones left.
    Store(declinedBefore);
    auto program = StartProgram();
    ASSERT_EQ(peer_.AnswerBox(kUpdateCaption, QString::fromWCharArray(kUpdateAskNow), kKeyReturn,
                              kWindowWait),
              "");
    for (int i = 0; i < 600 && Stored() != Setting{"2.1.7.1", 0}; ++i) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_EQ(Stored(), (Setting{"2.1.7.1", 0}));
    EXPECT_EQ(bd::sys::RequestClose(kMainWindowTitle, 30s), bd::sys::CloseResult::Closed);
    EXPECT_EQ(program->Wait(kWindowWait), std::optional<int>(0));
    EXPECT_TRUE(Temporaries().empty()) << "cut writes had left some: " << leftATemporary;
}

}  // namespace
}  // namespace bdtest
