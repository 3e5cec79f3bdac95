// The updater's package download against the local classroom service, which
// streams the package from its file: the time to the first byte of the
// answer, the updater's throughput beside `curl -o` of the same file (runs
// interleaved, medians), and how much of an interrupted download is fetched
// again when it resumes, counted in the bytes the updater really received.
//
//   updater_download [size in MB, default 200] [runs, default 5]
#include <httplib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/counting_relay.h"
#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "tools/classroom-service/classroom_service.h"
#include "updater/download_worker.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr char kPackage[] = "BrightdeskSetup.run";

// Yes to the download, no to the installation.
class DownloadOnly : public bd::updater::IAsk {
public:
    void Inform(const std::u16string&) override {}
    bool AskYesNo(const std::u16string& text) override {
        return text == bd::updater::kAskUpdateNow;
    }
    bool AskOkCancel(const std::u16string&, const std::u16string&) override { return true; }
};

class NoWindow : public bd::updater::IUpdateWindow {
public:
    void NewVersion(int32_t) override {}
    void DownloadBegin(const std::u16string&, const std::string&) override {}
    void MinimizeWindow() override {}
    void FinishUpdateRun() override {}
};

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One worker run from a fresh job; the seconds it took.
double RunWorker(const std::string& appDir, const std::string& url) {
    bd::updater::UpdateJob job;
    job.appDir = appDir;
    job.serverVersion = u"9.0.0.0";
    job.localVersion = u"1.0.0.0";
    job.fileName = u"BrightdeskSetup.run";
    job.downloadUrl = url;
    bd::updater::UpdaterSettings settings;
    DownloadOnly ask;
    NoWindow window;
    bd::updater::WorkerContext ctx{job, settings, ask, window};
    const auto start = Clock::now();
    bd::updater::DownloadThread(ctx);
    return Seconds(Clock::now() - start);
}

// `curl -o` of the URL: the transfer time curl itself reports (its start-up
// as a process is left out), or a negative number on failure.
double RunCurl(const std::string& url, const std::string& out) {
    const std::string command = "curl -s -w '%{time_total}' -o '" + out + "' '" + url + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    char text[64] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, pipe);
    const int status = pclose(pipe);
    return status == 0 && n > 0 ? std::strtod(text, nullptr) : -1;
}

// Seconds from the request to the first body byte; the rest is not read.
double FirstByte(int port, const std::string& target, const std::string& range) {
    httplib::Client client("127.0.0.1", port);
    httplib::Headers headers;
    if (!range.empty()) {
        headers.emplace("Range", range);
    }
    const auto start = Clock::now();
    Clock::time_point first{};
    client.Get(target.c_str(), headers, [&](const char*, size_t) {
        first = Clock::now();
        return false;
    });
    return first == Clock::time_point{} ? -1 : Seconds(first - start);
}

uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

struct Figures {
    double median = 0, min = 0, max = 0;
};

Figures Summary(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const size_t size = megabytes << 20;
    bd::sys::SetDebugOutputEnabled(false);

    const fs::path root =
        fs::temp_directory_path() / ("updater_download-" + std::to_string(getpid()));
    fs::create_directories(root / "packages");
    fs::create_directories(root / "app");
    const std::string appDir = (root / "app").string() + "/";
    const std::string served = (root / "packages" / kPackage).string();
    {
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>((i * 2654435761u) >> 13);
        }
        std::ofstream out(served, std::ios::binary);
        for (size_t i = 0; i < megabytes; ++i) {
            block[0] = static_cast<char>(i);
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }

    classroom::ClassroomService service;
    service.Set("apk.packageFolder", (root / "packages").string());
    if (!service.Start()) {
        std::fprintf(stderr, "updater_download: the local service does not start\n");
        return 1;
    }
    const std::string url = classroom::PackageUrl(service, kPackage, ".run");
    const std::string target = url.substr(service.BaseUrl().size());
    const std::string package = appDir + "Update/" + kPackage;
    const std::string curlOut = (root / "curl.out").string();

    std::printf("package                 %zu MB, served from its file; %d runs each\n", megabytes,
                runs);
    // Warm-up, so both sides read the served file from the page cache.
    RunWorker(appDir, url);
    fs::remove_all(appDir + "Update");
    RunCurl(url, curlOut);

    const std::string midRange = "bytes=" + std::to_string(size * 55 / 100) + "-";
    std::printf("first byte              %.1f ms whole, %.1f ms with Range: %s\n",
                1000 * FirstByte(service.port(), target, ""),
                1000 * FirstByte(service.port(), target, midRange), midRange.c_str());

    std::vector<double> updaterTimes;
    std::vector<double> curlTimes;
    bool whole = true;
    bool curlOk = true;
    for (int i = 0; i < runs; ++i) {
        fs::remove_all(appDir + "Update");
        updaterTimes.push_back(RunWorker(appDir, url));
        whole = whole && SizeOf(package) == size;
        const double curl = RunCurl(url, curlOut);
        curlOk = curlOk && curl > 0 && SizeOf(curlOut) == size;
        curlTimes.push_back(curl);
    }
    const Figures updater = Summary(updaterTimes);
    std::printf("updater download        median %.3f s (%.3f..%.3f), %.0f MB/s%s\n", updater.median,
                updater.min, updater.max, megabytes / updater.median, whole ? "" : " (INCOMPLETE)");
    if (curlOk) {
        const Figures curl = Summary(curlTimes);
        std::printf("curl -o (own time)      median %.3f s (%.3f..%.3f), %.0f MB/s\n", curl.median,
                    curl.min, curl.max, megabytes / curl.median);
        std::printf("updater / curl          %.2f (throughput ratio of the medians)\n",
                    curl.median / updater.median);
    } else {
        std::printf("curl -o                 failed (is curl installed?)\n");
    }

    // A download cut at 40 %, then the next run through a relay that counts
    // what reaches the updater.
    fs::remove_all(appDir + "Update");
    classroom::Answer cut = classroom::Answer::File(served);
    cut.cutAfter = size * 40 / 100;
    service.Queue(classroom::kPackagePath, std::move(cut));
    RunWorker(appDir, url);
    const uintmax_t partial = SizeOf(package);
    service.ClearRequests();
    uint64_t received = 0;
    double resumed = 0;
    {
        CountingRelay relay(service.port());
        const std::string relayed = "http://127.0.0.1:" + std::to_string(relay.port()) + target;
        resumed = RunWorker(appDir, relayed);
        received = relay.bodyBytes();
    }
    const auto requests = service.Requests(classroom::kPackagePath);
    const std::string range = requests.empty() ? "" : requests.back().Header("Range");
    const uint64_t rest = size - std::min<uint64_t>(partial, size);
    std::printf("cut at                  %ju bytes (%.0f %%)\n", partial, 100.0 * partial / size);
    std::printf("resumed with            Range: %s, %.2f s, package %s\n", range.c_str(), resumed,
                SizeOf(package) == size ? "whole" : "INCOMPLETE");
    std::printf("received on resume      %ju body bytes for the %ju missing\n",
                static_cast<uintmax_t>(received), static_cast<uintmax_t>(rest));
    std::printf("fetched again           %jd bytes\n",
                static_cast<intmax_t>(received) - static_cast<intmax_t>(rest));

    service.Stop();
    fs::remove_all(root);
    return 0;
}
