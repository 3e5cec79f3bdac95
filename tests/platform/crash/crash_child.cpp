// A small program that installs the crash reporter the way the main program
// does and then crashes as its argument says. Its program folder is
// BRIGHTDESK_HOME; started with "/restart" it only leaves a marker there.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/crash/crash_reporter.h"
#include "platform/sys/program_folder.h"

namespace {

int g_callbackFile = -1;

int OnCrash(bd::crash::CR_CRASH_CALLBACK_INFOW* info) {
    const char line[] = "callback\n";
    if (g_callbackFile >= 0) {
        [[maybe_unused]] ssize_t n = write(g_callbackFile, line, sizeof(line) - 1);
    }
    const bool cancel = info->userData != nullptr;
    return cancel ? bd::crash::kCrashCallbackCancel : bd::crash::kCrashCallbackDoDefault;
}

// A real fault, on a page that allows no access (not a null pointer, which
// the sanitizers would stop first).
[[gnu::noinline]] void WriteToForbiddenPage() {
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Deep enough to overflow any stack; the limit only keeps the compiler quiet.
[[gnu::noinline]] int Recurse(long depth) {
    volatile char pad[4096];
    pad[0] = static_cast<char>(depth);
    if (depth > (1L << 40)) {
        return pad[0];
    }
    return Recurse(depth + 1) + pad[0];
}

}  // namespace

int main(int argc, char** argv) {
    const std::string home = bd::sys::ProgramFolder();
    if (argc == 2 && std::strcmp(argv[1], "/restart") == 0) {
        const char* at = std::getenv("BRIGHTDESK_CRASH_RESTARTED_AT");
        std::ofstream(home + "restarted") << (at != nullptr ? "restarted at set" : "no time");
        return 0;
    }
    const std::string mode = argc > 1 ? argv[1] : "segv";
    std::ofstream(home + "log.txt") << "first log line\nsecond log line\n";
    g_callbackFile = open((home + "callback").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);

    bd::crash::CR_INSTALL_INFOW info;
    info.pszAppName = L"Brightdesk";
    info.pszAppVersion = L"2.1.6.20855";
    info.pszEmailSubject = L"Kestrelroom Error Report";
    info.uPriorities[0] = 1;
    info.dwFlags = bd::crash::kCrashAllHandlers | bd::crash::kCrashBinaryUpload;
    if (mode == "restart") {
        info.dwFlags |= bd::crash::kCrashRestartApp;
    }
    info.pszRestartCmdLine = L"/restart";
    if (bd::crash::crInstallW(&info) != 0) {
        return 3;
    }
    bd::crash::crSetCrashCallbackW(OnCrash, mode == "cancel" ? &g_callbackFile : nullptr);
    bd::crash::crAddFile2W(L"log.txt", nullptr, L"log.file", bd::crash::kCrashFileCopyAtCrash);
    bd::crash::crAddScreenshot2(0, 0);
    bd::crash::crAddPropertyW(L"VideoCard", L"nVidia GeForce 8600 GTS");

    if (mode == "abort") {
        std::abort();
    } else if (mode == "thread") {
        std::thread([] { WriteToForbiddenPage(); }).join();
    } else if (mode == "overflow") {
        return Recurse(0);
    } else if (mode == "none") {
        bd::crash::crUninstall();
        return 0;
    }
    WriteToForbiddenPage();
    return 0;
}
