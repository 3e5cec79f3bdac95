// A local user made for one test (useradd) and removed after (userdel), for
// tests that need a second account on the machine: root is held back by no
// permission, so what another user may or may not do is seen only as one.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bdtest {

class LocalUser {
public:
    // A user named "bd<role><test pid>" with `home` as its home (not made).
    LocalUser(const std::string& role, const std::string& home);
    ~LocalUser();
    LocalUser(const LocalUser&) = delete;
    LocalUser& operator=(const LocalUser&) = delete;

    // False when no user could be made (not root, no useradd).
    bool ok() const { return uid_ != 0; }
    uid_t uid() const { return uid_; }
    gid_t gid() const { return gid_; }
    // `argv` run as this user in the same process (setpriv execs it).
    std::vector<std::string> As(const std::vector<std::string>& argv) const;
    // Whether this user may run `program` (every folder on its way open to it).
    bool CanRun(const std::string& program) const;

private:
    std::string name_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// Runs `argv` to its end (at most a minute): its exit code, or -1.
int RunToEnd(const std::vector<std::string>& argv);

}  // namespace bdtest
