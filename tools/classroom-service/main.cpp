// The local classroom service as a program, for the demo and manual runs. It
// prints its address on stdout and each request it receives on stderr.
// Usage: classroom-service [--host H] [--port N] [--cert FILE --key FILE]
//                          [--pages FOLDER] [--set key=value]...
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tools/classroom-service/classroom_service.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: classroom-service [--host H] [--port N] [--cert FILE --key FILE]\n"
                 "                         [--pages FOLDER] [--set key=value]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    classroom::ServiceOptions options;
    std::string pages;
    std::vector<std::pair<std::string, std::string>> settings;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            return Usage();
        }
        std::string value = argv[++i];
        if (arg == "--host") {
            options.host = value;
        } else if (arg == "--port") {
            options.port = std::atoi(value.c_str());
        } else if (arg == "--cert") {
            options.certFile = value;
        } else if (arg == "--key") {
            options.keyFile = value;
        } else if (arg == "--pages") {
            pages = value;
        } else if (arg == "--set" && value.find('=') != std::string::npos) {
            settings.emplace_back(value.substr(0, value.find('=')),
                                  value.substr(value.find('=') + 1));
        } else {
            return Usage();
        }
    }
    classroom::ClassroomService service(options);
    // What the client asks, as it asks it: sign-ins, page calls, the class end.
    service.SetRequestObserver([](const classroom::ReceivedRequest& request) {
        std::fprintf(stderr, "classroom-service | %s %s\n", request.method.c_str(),
                     request.target.c_str());
    });
    for (auto& [key, value] : settings) {
        service.Set(key, value);
    }
    if (!pages.empty() && !service.Mount("/", pages)) {
        std::fprintf(stderr, "classroom-service: no such folder: %s\n", pages.c_str());
        return 1;
    }
    if (!service.Start()) {
        std::fprintf(stderr, "classroom-service: cannot listen on %s:%d\n", options.host.c_str(),
                     options.port);
        return 1;
    }
    std::printf("%s\n", service.BaseUrl().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop) {
        pause();
    }
    service.Stop();
    return 0;
}
