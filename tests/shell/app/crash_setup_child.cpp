// The program's own crash set-up in a process that then really crashes; its
// program folder (BRIGHTDESK_HOME) holds the Service.ini it reads. Started
// again with "/restart" it only leaves a marker.
#include <sys/mman.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/sys/program_folder.h"
#include "shell/app/crash_setup.h"

int main(int argc, char** argv) {
    const std::string home = bd::sys::ProgramFolder();
    if (argc == 2 && std::strcmp(argv[1], "/restart") == 0) {
        std::ofstream(home + "restarted") << "restarted";
        return 0;
    }
    std::string error;
    if (InstallCrashReporter(error) != CrashReporterStart::Installed) {
        return 3;
    }
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
    return 0;
}
