/*
 * Creates a system account in the constructor, removes it in the destructor and builds command
 * lines that run under it. The account tools and the probe in CanRun go through RunToEnd, which
 * blocks until the child ends or its minute is up. Without root nothing is created and the ids
 * stay 0.
 */
#include "tests/support/local_user.h"

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/support/child_spawn.h"

namespace bdtest {

int RunToEnd(const std::vector<std::string>& argv) {
    const pid_t pid = SpawnChild(argv, EnvironmentWith({}), nullptr);
    if (pid < 0) {
        return -1;
    }
    return WaitForChild(pid, std::chrono::minutes(1)).value_or(-1);
}

LocalUser::LocalUser(const std::string& role, const std::string& home) {
    if (geteuid() != 0) {
        return;
    }
    const std::string name = "bd" + role + std::to_string(getpid());
    // Another test may hold the account files for a moment.
    bool made = false;
    for (int attempt = 0; attempt < 20 && !made; ++attempt) {
        made = RunToEnd({"/usr/sbin/useradd", "--no-create-home", "--home-dir", home, "--shell",
                         "/usr/sbin/nologin", "--user-group", name}) == 0;
        if (!made) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    if (!made) {
        return;
    }
    // Set as soon as useradd succeeds, so the destructor removes the account even if the lookup
    // below finds no entry.
    name_ = name;
    if (const passwd* entry = getpwnam(name.c_str())) {
        uid_ = entry->pw_uid;
        gid_ = entry->pw_gid;
    }
}

LocalUser::~LocalUser() {
    // An empty name means no account was made, and the loop does not run.
    for (int attempt = 0; attempt < 20 && !name_.empty(); ++attempt) {
        if (RunToEnd({"/usr/sbin/userdel", "--force", name_}) == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::vector<std::string> LocalUser::As(const std::vector<std::string>& argv) const {
    // Needs ok(): with uid_ still 0 the command would keep root's ids. --clear-groups drops the
    // caller's supplementary groups, which would otherwise still grant access, and "--" keeps
    // setpriv from reading the options in argv as its own.
    std::vector<std::string> all = {"/usr/bin/setpriv", "--reuid=" + std::to_string(uid_),
                                    "--regid=" + std::to_string(gid_), "--clear-groups", "--"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}

bool LocalUser::CanRun(const std::string& program) const {
    return RunToEnd(As({"/usr/bin/test", "-x", program})) == 0;
}

}  // namespace bdtest
