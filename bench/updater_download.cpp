// The updater's package download against the local classroom service: its
// throughput beside `curl -o` of the same file in the same run, and how much
// of an interrupted download is fetched again when it resumes.
//
//   updater_download [size in MB, default 200]
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/debug_output.h"
#include "platform/sys/text_convert.h"
#include "tools/classroom-service/apps_endpoints.h"
#include "tools/classroom-service/classroom_service.h"
#include "updater/download_worker.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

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

uintmax_t SizeOf(const std::string& path) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? 0 : size;
}

}  // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
    const size_t size = megabytes << 20;
    bd::sys::SetDebugOutputEnabled(false);

    const fs::path root =
        fs::temp_directory_path() / ("updater_download-" + std::to_string(getpid()));
    fs::create_directories(root / "packages");
    fs::create_directories(root / "app");
    const std::string appDir = (root / "app").string() + "/";
    {
        std::string block(1 << 20, '\0');
        for (size_t i = 0; i < block.size(); ++i) {
            block[i] = static_cast<char>((i * 2654435761u) >> 13);
        }
        std::ofstream out(root / "packages" / "BrightdeskSetup.run", std::ios::binary);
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
    const std::string url = classroom::PackageUrl(service, "BrightdeskSetup.run", ".run");
    const std::string package = appDir + "Update/BrightdeskSetup.run";

    // Warm-up, so both sides read the served file from the page cache.
    RunWorker(appDir, url);
    fs::remove_all(appDir + "Update");

    const double updater = RunWorker(appDir, url);
    const bool whole = SizeOf(package) == size;
    const std::string curlOut = (root / "curl.out").string();
    const std::string command = "curl -s -o '" + curlOut + "' '" + url + "'";
    const auto curlStart = Clock::now();
    const int curlStatus = std::system(command.c_str());
    const double curl = Seconds(Clock::now() - curlStart);

    std::printf("package                 %zu MB\n", megabytes);
    std::printf("updater download        %.2f s, %.1f MB/s%s\n", updater, megabytes / updater,
                whole ? "" : " (INCOMPLETE)");
    if (curlStatus == 0 && SizeOf(curlOut) == size) {
        std::printf("curl -o                 %.2f s, %.1f MB/s\n", curl, megabytes / curl);
        std::printf("updater / curl          %.2f (throughput ratio)\n", curl / updater);
    } else {
        std::printf("curl -o                 failed (is curl installed?)\n");
    }

    // A download cut at 40 %, then the next run.
    fs::remove_all(appDir + "Update");
    std::string body;
    {
        std::ifstream in(root / "packages" / "BrightdeskSetup.run", std::ios::binary);
        body.assign(std::istreambuf_iterator<char>(in), {});
    }
    classroom::Answer cut = classroom::Answer::Status(200, std::move(body));
    cut.contentType = "application/octet-stream";
    cut.cutAfter = size * 40 / 100;
    service.Queue(classroom::kPackagePath, std::move(cut));
    RunWorker(appDir, url);
    const uintmax_t partial = SizeOf(package);
    service.ClearRequests();
    const double resumed = RunWorker(appDir, url);
    auto requests = service.Requests(classroom::kPackagePath);
    const std::string range = requests.empty() ? "" : requests.back().Header("Range");
    uintmax_t rangeStart = partial;
    if (range.rfind("bytes=", 0) == 0) {
        rangeStart = std::strtoull(range.c_str() + 6, nullptr, 10);
    }
    std::printf("cut at                  %ju bytes (%.0f %%)\n", partial, 100.0 * partial / size);
    std::printf("resumed with            Range: %s, %.2f s, package %s\n", range.c_str(), resumed,
                SizeOf(package) == size ? "whole" : "INCOMPLETE");
    std::printf(
        "fetched again           %ju bytes of the first part (the range starts one byte "
        "before the partial file's end)\n",
        partial - std::min(partial, rangeStart));

    service.Stop();
    fs::remove_all(root);
    return 0;
}
