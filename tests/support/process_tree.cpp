/*
 * Starts a child and follows it together with its descendants by reading /proc. ProcessTree is the
 * base for killing as well as measuring: it takes one snapshot of parent links and walks down from
 * the root. Processes may end between that snapshot and a later read, in which case they add
 * nothing to the sums. ChildProcess keeps the exit status once it has it, and from then on neither
 * waits nor signals.
 */
#include "tests/support/process_tree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_spawn.h"

namespace bdtest {

namespace {

// The fields of /proc/<pid>/stat after the name (which may hold blanks), the
// state first; empty when the process is gone.
std::vector<std::string> StatFields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::vector<std::string> fields;
    // The last ')' ends the name, since a name may hold one itself: "7 (a) b) S 1" leaves "S" and
    // "1".
    const size_t close = std::getline(stat, line) ? line.rfind(')') : std::string::npos;
    if (close == std::string::npos) {
        return fields;
    }
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;) {
        fields.push_back(field);
    }
    return fields;
}

// Parent of every process on the system.
std::map<pid_t, pid_t> Parents() {
    std::map<pid_t, pid_t> parents;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return parents;
    }
    while (dirent* entry = readdir(proc)) {
        // Entries that are not processes, such as "meminfo", turn into 0 and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) {
            continue;
        }
        const std::vector<std::string> fields = StatFields(pid);
        // With the state at index 0, the parent's pid is at index 1.
        if (fields.size() > 1) {
            parents[pid] = static_cast<pid_t>(std::atoi(fields[1].c_str()));
        }
    }
    closedir(proc);
    return parents;
}

// The kernel gives the figure in kB: "VmHWM: 2048 kB" becomes 2097152 bytes. 0 when the process is
// gone or has no such line.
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
        // The actions run in the order they were added, so stderr joins the file already opened as
        // stdout.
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
    // Stays empty on a timeout, so a caller may wait again.
    status_ = WaitForChild(pid_, timeout);
    return status_;
}

void ChildProcess::KillTree() {
    // Once the status is known the child has been reaped and its pid may belong to another
    // process, so nothing is signalled.
    if (pid_ <= 0 || status_) {
        return;
    }
    // The tree is listed in full before the first kill: children of a dead parent get a new parent
    // and could no longer be found from here.
    for (pid_t pid : ProcessTree(pid_)) {
        kill(pid, SIGKILL);
    }
    Wait(std::chrono::seconds(10));
}

std::vector<pid_t> ProcessTree(pid_t root) {
    const std::map<pid_t, pid_t> parents = Parents();
    std::vector<pid_t> tree{root};
    // The list grows while it is walked, hence an index, which survives reallocation. With 20
    // below 10 and 30 below 20, root 10 gives 10, 20, 30.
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

std::chrono::milliseconds CpuTimeOfTree(pid_t root) {
    // utime, stime, cutime and cstime, in clock ticks.
    constexpr size_t kFirst = 11;
    // Counted from the state as 0. In /proc numbering the state is field 3, so fields 14 to 17 are
    // at 11 to 14 here.
    constexpr size_t kLast = 14;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    long long ticks = 0;
    for (pid_t pid : ProcessTree(root)) {
        const std::vector<std::string> fields = StatFields(pid);
        for (size_t i = kFirst; i <= kLast && i < fields.size(); ++i) {
            ticks += std::atoll(fields[i].c_str());
        }
    }
    // Multiplied before dividing to keep fractions of a second: 250 ticks at 100 per second give
    // 2500 ms, not 2000.
    return std::chrono::milliseconds(ticks * 1000 / ticksPerSecond);
}

}  // namespace bdtest
