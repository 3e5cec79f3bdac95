#include "tests/support/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/support/child_spawn.h"

namespace bdtest {

namespace {

// Parent of every process on the system.
std::map<pid_t, pid_t> Parents() {
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return parents;
    }
    while (dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // The name in parentheses may hold blanks: the fields follow its last ')'.
        const size_t close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        parents[pid] = parent;
    }
    closedir(proc);
    return parents;
}

long long PeakRssOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atoll(line.c_str() + 6) * 1024;
        }
    }
    return 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::vector<std::string>& extraEnv, const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_ = SpawnChild(argv, EnvironmentWith(extraEnv), &actions);
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        KillTree();
    }
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    if (status_ || pid_ <= 0) {
        return status_;
    }
    status_ = WaitForChild(pid_, timeout);
    return status_;
}

void ChildProcess::KillTree() {
    if (pid_ <= 0 || status_) {
        return;
    }
    for (pid_t pid : ProcessTree(pid_)) {
        kill(pid, SIGKILL);
    }
    Wait(std::chrono::seconds(10));
}

std::vector<pid_t> ProcessTree(pid_t root) {
    const std::map<pid_t, pid_t> parents = Parents();
    std::vector<pid_t> tree{root};
    for (size_t i = 0; i < tree.size(); ++i) {
        for (const auto& [pid, parent] : parents) {
            if (parent == tree[i]) {
                tree.push_back(pid);
            }
        }
    }
    return tree;
}

long long PeakRssOfTree(pid_t root) {
    long long sum = 0;
    for (pid_t pid : ProcessTree(root)) {
        sum += PeakRssOf(pid);
    }
    return sum;
}

}  // namespace bdtest
