// The fatal-signal handler. Only async-signal-safe calls from here on: open,
// read, write, close, mkdir, rename, clock_gettime, getpid, raw fork, execve,
// nanosleep, sigaction, sigprocmask, raise; glibc's backtrace, loaded once at
// install so that its first call does not load a library inside the handler,
// and backtrace_symbols_fd, which writes without allocating.
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/crash/crash_state.h"

extern char** environ;

namespace bd::crash::detail {
namespace {

// The position of a signal here is also the position of its earlier action in g_previous.
constexpr std::array<int, 7> kSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};
constexpr size_t kMaxFrames = 64;
// The array built from this has two more slots: one for the restart time, one for the closing
// null.
constexpr size_t kMaxEnvironment = 1024;
// Checked before each read, so a copy may pass it by less than one chunk.
constexpr int64_t kMaxCopiedFile = 16 * 1024 * 1024;

struct sigaction g_previous[kSignals.size()];
bool g_installed = false;
alignas(16) char g_altStack[256 * 1024];
// Kernel id of the thread that got into the handler first; 0 while none has.
std::atomic<long> g_crashingThread{0};

// Environment of the restarted program, built inside the handler.
char g_restartedAt[64];
char* g_environment[kMaxEnvironment + 2];

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        case SIGABRT:
            return "SIGABRT";
        case SIGSYS:
            return "SIGSYS";
        case SIGTRAP:
            return "SIGTRAP";
        default:
            return "signal";
    }
}

// A text built in a fixed buffer and written in one go. Report lines live on
// the stack; paths and the copy buffer are static, since a thread's signal
// stack may be small (libraries give threads small alternate stacks) and only
// one thread ever gets past the entry of the handler.
template <size_t N>
class Buffer {
public:
    // Appends until the buffer is full and silently drops the rest, as nothing here may allocate.
    Buffer& Text(const char* text) {
        while (*text != '\0' && n_ < sizeof(buf_)) {
            buf_[n_++] = *text++;
        }
        return *this;
    }
    // Digits come out lowest first and are then copied backwards: 305 is collected as 5, 0, 3 and
    // appended as "305". The do loop makes 0 print as "0", and 24 places are enough for the 20
    // digits of the largest value.
    Buffer& Number(uint64_t value) {
        char digits[24];
        size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (k > 0 && n_ < sizeof(buf_)) {
            buf_[n_++] = digits[--k];
        }
        return *this;
    }
    // Works as Number does, four bits at a time: 31 gives f, then 1, and reads "0x1f". A null
    // address reads "0x0".
    Buffer& Hex(uintptr_t value) {
        Text("0x");
        char digits[20];
        size_t k = 0;
        do {
            digits[k++] = "0123456789abcdef"[value & 15];
            value >>= 4;
        } while (value != 0);
        while (k > 0 && n_ < sizeof(buf_)) {
            buf_[n_++] = digits[--k];
        }
        return *this;
    }
    void Clear() { n_ = 0; }
    // Ends the text without counting the terminator, so a later append continues right over it. In
    // a full buffer the last character gives way to the terminator.
    const char* CStr() {
        buf_[n_ < sizeof(buf_) ? n_ : sizeof(buf_) - 1] = '\0';
        return buf_;
    }
    // Carries on after a partial write and retries an interrupted one; any other failure drops the
    // rest, since the handler has nobody to tell.
    void WriteTo(int fd) const {
        size_t done = 0;
        while (done < n_) {
            const ssize_t w = write(fd, buf_ + done, n_ - done);
            if (w < 0 && errno == EINTR) {
                continue;
            }
            if (w <= 0) {
                return;
            }
            done += static_cast<size_t>(w);
        }
    }

private:
    char buf_[N];
    size_t n_ = 0;
};

using Line = Buffer<kTextSize + 128>;
using PathText = Buffer<PATH_MAX + 64>;

// These start empty and are filled once, because the handler writes at most one report per
// process. Only g_destPath is used again, and it is cleared for each file.
PathText g_name;
PathText g_partial;
PathText g_done;
PathText g_reportPath;
PathText g_destPath;
char g_chunk[8192];
void* g_frames[kMaxFrames];

void CopyFile(const char* source, const char* dest) {
    const int in = open(source, O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return;
    }
    // A symbolic link at the destination makes the open fail instead of being followed, and the
    // copy is readable by its owner only.
    const int out = open(dest, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out >= 0) {
        int64_t copied = 0;
        while (copied < kMaxCopiedFile) {
            const ssize_t r = read(in, g_chunk, sizeof(g_chunk));
            if (r < 0 && errno == EINTR) {
                continue;
            }
            if (r <= 0) {
                break;
            }
            ssize_t done = 0;
            while (done < r) {
                const ssize_t w = write(out, g_chunk + done, static_cast<size_t>(r - done));
                if (w < 0 && errno == EINTR) {
                    continue;
                }
                if (w <= 0) {
                    break;
                }
                done += w;
            }
            copied += r;
        }
        close(out);
    }
    close(in);
}

// A "<kind> <name>: <value>" line of the report.
void WriteNamedLine(int fd, const char* kind, const char* name, const char* value) {
    Line().Text(kind).Text(" ").Text(name).Text(": ").Text(value).Text("\n").WriteTo(fd);
}

// Collects everything in a ".partial-" folder and renames it as the last step, so a folder with
// its final name is one whose writing ran to the end. Second 1700000000 in process 4242 gives
// ".partial-crash-1700000000-4242", then "crash-1700000000-4242". The report folder's path already
// ends in a slash.
void WriteReport(State& s, int sig, const siginfo_t* info) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    g_name.Text("crash-")
        .Number(static_cast<uint64_t>(now.tv_sec))
        .Text("-")
        .Number(static_cast<uint64_t>(getpid()));
    const char* id = g_name.CStr();
    g_partial.Text(s.reportFolder).Text(".partial-").Text(id);
    g_done.Text(s.reportFolder).Text(id);
    const char* partialPath = g_partial.CStr();
    // Without the folder there is no report, but the caller still goes on to the restart and the
    // end of the process.
    if (mkdir(partialPath, 0700) != 0) {
        return;
    }
    g_reportPath.Text(partialPath).Text("/report.txt");
    const int fd = open(g_reportPath.CStr(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // Each line is written by itself, so a second fault further down leaves the earlier lines
        // on disk.
        Line().Text("Application: ").Text(s.appName).Text("\n").WriteTo(fd);
        Line().Text("Version: ").Text(s.appVersion).Text("\n").WriteTo(fd);
        Line().Text("Report: ").Text(id).Text("\n").WriteTo(fd);
        Line()
            .Text("Signal: ")
            .Number(static_cast<uint64_t>(sig))
            .Text(" ")
            .Text(SignalName(sig))
            .Text("\n")
            .WriteTo(fd);
        Line()
            .Text("Fault address: ")
            .Hex(reinterpret_cast<uintptr_t>(info != nullptr ? info->si_addr : nullptr))
            .Text("\n")
            .WriteTo(fd);
        Line().Text("Time: ").Number(static_cast<uint64_t>(now.tv_sec)).Text("\n").WriteTo(fd);
        Line().Text("Process: ").Number(static_cast<uint64_t>(getpid())).Text("\n").WriteTo(fd);
        Line().Text("Mail to: ").Text(s.emailTo).Text("\n").WriteTo(fd);
        Line().Text("Mail subject: ").Text(s.emailSubject).Text("\n").WriteTo(fd);
        Line().Text("Privacy policy: ").Text(s.privacyPolicy).Text("\n").WriteTo(fd);
        if (s.screenshot.load()) {
            Line()
                .Text("Screenshot: not taken (no screen capture inside a signal handler)\n")
                .WriteTo(fd);
        }
        // Pairs with the release store in crAddPropertyW: the entries below this count are
        // completely written, even if the crash interrupts a call that is adding one.
        const size_t properties = s.propertyCount.load(std::memory_order_acquire);
        for (size_t i = 0; i < properties; ++i) {
            WriteNamedLine(fd, "Property", s.properties[i].name, s.properties[i].value);
        }
        const size_t files = s.fileCount.load(std::memory_order_acquire);
        for (size_t i = 0; i < files; ++i) {
            WriteNamedLine(fd, "File", s.files[i].destName, s.files[i].description);
        }
        Line().Text("\nBacktrace:\n").WriteTo(fd);
        const int count = backtrace(g_frames, static_cast<int>(kMaxFrames));
        backtrace_symbols_fd(g_frames, count, fd);
        close(fd);
    }
    // Read again outside the block above, so the files are copied even when report.txt could not
    // be opened.
    const size_t files = s.fileCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < files; ++i) {
        g_destPath.Clear();
        g_destPath.Text(partialPath).Text("/").Text(s.files[i].destName);
        CopyFile(s.files[i].source, g_destPath.CStr());
    }
    rename(partialPath, g_done.CStr());
}

// The library's fork runs registered fork handlers and may need locks that the crashed thread
// holds. The bare system call runs none of that; where there is no fork call, clone with SIGCHLD
// alone does the same.
long RawFork() {
#ifdef SYS_fork
    return syscall(SYS_fork);
#else
    return syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
#endif
}

// The restarted program's environment: ours, with the restart time set.
void BuildEnvironment(const timespec& now) {
    Line value;
    value.Text(kRestartedAtVariable).Text("=").Number(static_cast<uint64_t>(now.tv_sec));
    CopyText(g_restartedAt, sizeof(g_restartedAt), value.CStr());
    const size_t nameLength = std::strlen(kRestartedAtVariable);
    size_t n = 0;
    for (char** e = environ; e != nullptr && *e != nullptr && n < kMaxEnvironment; ++e) {
        // Drops the inherited restart time, so the new one is the only one. The test for '=' keeps
        // variables whose names merely begin the same way.
        if (std::strncmp(*e, kRestartedAtVariable, nameLength) == 0 && (*e)[nameLength] == '=') {
            continue;
        }
        g_environment[n++] = *e;
    }
    // The array holds pointers, not copies, so this text has to be static to be still there at
    // execve.
    g_environment[n++] = g_restartedAt;
    g_environment[n] = nullptr;
}

// A child that waits for the crashed process to end (it holds the program's
// single-instance lock until then), then runs the program again.
void Restart(State& s) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    BuildEnvironment(now);
    const pid_t parent = getpid();
    const long child = RawFork();
    // Nonzero is the parent, or a fork that failed; either way the crashed process goes on to end
    // itself.
    if (child != 0) {
        return;
    }
    // A session of its own keeps the child from being ended by signals meant for the crashed
    // program's terminal or process group.
    setsid();
    // getppid changes once the parent has died and the child has been adopted. 2400 waits of 25 ms
    // make 60 seconds, after which the program is started regardless.
    for (int i = 0; i < 2400 && getppid() == parent; ++i) {  // up to a minute (a core dump)
        timespec pause{0, 25 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // The child inherited the open descriptors; closing those from 3 up keeps files, sockets and
    // locks tied to them out of the new program.
    syscall(SYS_close_range, 3U, ~0U, 0U);
    // The child was forked inside a handler, where the crash signal is blocked, and execve keeps
    // the mask. Without this the new program would start with that signal blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The restart argument is passed whole, not split at spaces; an empty one leaves the program
    // name alone.
    char* argv[] = {s.executable, s.restartArg[0] != '\0' ? s.restartArg : nullptr, nullptr};
    execve(s.executable, argv, g_environment);
    // Reached only if execve fails; leaves without running the exit handlers copied from the
    // crashed program.
    _exit(127);
}

// The first thread to arrive claims the handler, asks the callback, writes the report and forks
// the restart. If that work faults with another of the signals, the same thread comes back, finds
// its own id and goes straight to the default action, so a broken report cannot loop.
void OnFatalSignal(int sig, siginfo_t* info, void*) {
    const long self = syscall(SYS_gettid);
    long expected = 0;
    if (!g_crashingThread.compare_exchange_strong(expected, self)) {
        // A failed exchange has put the owner's id into expected.
        if (expected != self) {
            // Another thread is writing the report and ends the process.
            for (;;) {
                timespec pause{1, 0};
                nanosleep(&pause, nullptr);
            }
        }
    } else {
        State& s = Installed();
        bool report = true;
        if (PFNCRASHCALLBACKW callback = s.callback.load()) {
            CR_CRASH_CALLBACK_INFOW callbackInfo;
            callbackInfo.signalNumber = sig;
            callbackInfo.faultAddress = info != nullptr ? info->si_addr : nullptr;
            callbackInfo.userData = s.callbackData.load();
            // The callback runs inside the signal handler and is bound by the same limits on
            // calls. Cancelling skips the report and the restart, but the process still ends.
            report = callback(&callbackInfo) != kCrashCallbackCancel;
        }
        if (report) {
            WriteReport(s, sig, info);
            if ((s.flags & kCrashRestartApp) != 0 && s.restartAllowed) {
                Restart(s);
            }
        }
    }
    // The default action ends the process once this handler returns.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    // The signal is blocked while its handler runs, so this one stays pending until the return.
    raise(sig);
}

}  // namespace

bool InstallHandlers() {
    if (g_installed) {
        return true;
    }
    // Loads the unwinder now, outside any handler.
    void* frame[1];
    backtrace(frame, 1);

    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    sigaltstack(&stack, nullptr);  // a stack overflow still gets its report

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // The other fatal signals stay open during the handler, which lets a second fault in the
    // report reach it again.
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (sigaction(kSignals[i], &action, &g_previous[i]) != 0) {
            // All or nothing: the signals already taken over get their earlier actions back.
            for (size_t k = 0; k < i; ++k) {
                sigaction(kSignals[k], &g_previous[k], nullptr);
            }
            return false;
        }
    }
    g_installed = true;
    return true;
}

void RemoveHandlers() {
    if (!g_installed) {
        return;
    }
    // The alternate stack stays registered; its memory is static, so it remains valid.
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_installed = false;
}

}  // namespace bd::crash::detail
