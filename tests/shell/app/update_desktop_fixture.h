// The Brightdesk program's update on a private X desktop, answered and read as
// a teacher would: its boxes are found by their title, their text is read off
// the screen and they are answered with the keyboard. One program folder, the
// local classroom service as every server, and a signing key it trusts.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/update_check.h"
#include "platform/sys/package_signature.h"
#include "tests/support/child_program.h"
#include "tests/support/runtime_dir.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_desktop.h"
#include "tools/classroom-service/classroom_service.h"

namespace bdtest {

inline constexpr std::chrono::seconds kWindowWait{60};

// Events in folders, as inotify reports them.
class FolderEvents {
public:
    using Handler =
        std::function<bool(const std::string& folder, uint32_t mask, const std::string& name)>;

    FolderEvents(const std::string& folder, uint32_t mask)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), mask_(mask) {
        Watch(folder);
    }
    ~FolderEvents() { close(fd_); }
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    void Watch(const std::string& folder) {
        const int wd = inotify_add_watch(fd_, folder.c_str(), mask_);
        if (wd >= 0) {
            folders_[wd] = folder;
        }
    }
    // Hands each event with a name to `handle` until it returns true; false
    // when none did within `timeout`.
    bool WaitFor(const Handler& handle, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        alignas(inotify_event) char buffer[8192];
        do {
            pollfd pfd{fd_, POLLIN, 0};
            if (poll(&pfd, 1, 20) <= 0) {
                continue;
            }
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                if (event->len > 0 && handle(folders_[event->wd], event->mask, event->name)) {
                    return true;
                }
            }
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

private:
    int fd_;
    uint32_t mask_;
    std::map<int, std::string> folders_;
};
inline constexpr char kUpdateCaption[] = "塔维联屏客户端更新";

class UpdateDesktop : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_.Start());
        key_ = bd::sys::GenerateSigningKeyPem();
        WriteServiceIni(true);
        service_.Set("apk.packageFolder", packages_.path().string());
        service_.Set("apk.version", "2.1.7.1");
        service_.Set("apk.name", "BrightdeskSetup");
        service_.Set("apk.suffix", ".run");
    }

    // Every server is the local service; the key is pinned unless `signerKeys` is false.
    void WriteServiceIni(bool signerKeys) {
        const std::string base = service_.BaseUrl();
        std::string ini = "[Servers]\nMain=" + base + "\nPasswordLogin=" + base +
                          "\nQrLogin=" + base + "\nActivity1=" + base + "\nActivity2=" + base +
                          "\nApps=" + base +
                          "\n[Client]\nAppToken=123456789012345678\nDigestSalt=Kx7pQ2mZ\n";
        if (signerKeys) {
            ini += "[Update]\nSignerKeys=" + bd::sys::PublicKeyText(key_) + "\n";
        }
        home_.Write("Service.ini", ini);
    }

    // Debug output on (to the file StartProgram is given), no autostart entry.
    void WriteConfigureIni() {
        home_.Write("Configure.ini", "[ConfigInfo]\nDebug=1\n[Settings]\nAuto=0\n");
    }

    // Publishes `script`, padded to `size` bytes, correctly signed, as the
    // package "<name>.run"; returns what is served.
    std::string PublishScript(const std::string& script, size_t size = 0,
                              const std::string& name = "BrightdeskSetup") {
        std::string plain = script;
        std::mt19937 random(static_cast<unsigned>(size));
        while (plain.size() < size) {
            plain.push_back(static_cast<char>(random()));
        }
        const auto unsigned_ = packages_.Write("plain.run", plain);
        // Signed under a short name: the signer's own temporary name is longer.
        EXPECT_TRUE(bd::sys::SignPackage(unsigned_.string(), packages_.str() + "signed.run", key_));
        // A name no folder can hold is offered all the same; it is never served.
        std::error_code tooLong;
        std::filesystem::rename(packages_.str() + "signed.run", packages_.str() + name + ".run",
                                tooLong);
        service_.Set("apk.name", name);
        return packages_.Read(name + ".run");
    }
    // Publishes a correctly signed package that runs with `interpreter`.
    std::string Publish(const std::string& interpreter) {
        return PublishScript("#!" + interpreter + "\nexit 0\n");
    }
    // A package that writes "ran" to marker() when it runs.
    std::string PublishMarking(size_t size = 0, const std::string& name = "BrightdeskSetup") {
        return PublishScript("#!/bin/sh\necho ran > '" + marker() + "'\nexit 0\n", size, name);
    }
    std::string marker() const { return home_.str() + "installer.marker"; }
    std::string updateFolder() const { return home_.str() + "Update/"; }

    // With an `errorPath`, the program's debug output goes to that file.
    std::unique_ptr<ChildProgram> StartProgram(const std::string& errorPath = {}) {
        return std::make_unique<ChildProgram>(
            std::string(std::getenv("BD_BINARY_DIR")) + "/bin/Brightdesk",
            std::vector<std::string>{},
            std::vector<std::string>{"BRIGHTDESK_HOME=" + home_.str(), "DISPLAY=" + TestDisplay(),
                                     "QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + config_.str(),
                                     "XDG_RUNTIME_DIR=" + runtime_.str()},
            errorPath);
    }
    std::string debugOutput() const { return home_.str() + "debug-output.txt"; }

    // Answers the program's next update box, which must say `text`, with `key`.
    std::string Answer(const std::wstring& text, unsigned long key) {
        return peer_.AnswerBox(kUpdateCaption, QString::fromStdWString(text), key, kWindowWait);
    }

    // Waits until the folder's file holds `text` (or the time is up); what it holds then.
    static std::string WaitForText(const TempDir& dir, const std::string& name,
                                   const std::string& text, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string content = dir.Read(name);
        while (content.find(text) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            content = dir.Read(name);
        }
        return content;
    }

    // What a folder holds (folders end in '/'); empty when it does not exist.
    static std::set<std::string> Entries(const std::string& folder) {
        std::set<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
        }
        return names;
    }

    classroom::ClassroomService service_;
    TempDir home_;
    TempDir config_;
    TempDir packages_;
    ScopedRuntimeDir runtime_;
    std::string key_;
    XPeer peer_;
};

}  // namespace bdtest
