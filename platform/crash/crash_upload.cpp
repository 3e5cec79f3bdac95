// The upload of pending reports at the next start: one multipart POST per
// report folder with the fields "appname", "appversion" and "crashguid", the
// report as the file part "crashrpt" and each copied file as a part "file"
// under its own name, sent as they are. A report the server accepts (200) is
// deleted; any other outcome keeps it for the next start.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crash/crash_reporter.h"
#include "platform/sys/curl_policy.h"
#include "platform/sys/debug_output.h"

namespace bd::crash {
namespace {

namespace fs = std::filesystem;

// Deleter through which a unique_ptr owns a form, so each return of Upload after the form is made
// frees it.
struct MimeFree {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// "Key: value" of the report's header lines.
std::string ReportValue(const fs::path& report, const std::string& key) {
    // A file that cannot be opened makes the first getline fail, so it reads like a report without
    // the key and gives an empty text.
    std::ifstream in(report);
    std::string line;
    const std::string prefix = key + ": ";
    // The first empty line ends the search, so later text that happens to look like "Version: 1.2"
    // is not taken for a header.
    while (std::getline(in, line) && !line.empty()) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return {};
}

// libcurl takes a return value other than the number of bytes offered as a write error, so the
// whole length is reported. Without a write function the answer's body would go to standard
// output.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A nonzero return makes libcurl abort the running transfer with an error code, so Upload fails
// and the report folder stays. A null flag lets the transfer run on.
int OnProgress(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* flag = static_cast<const std::atomic<bool>*>(stop);
    return flag != nullptr && flag->load() ? 1 : 0;
}

void AddField(curl_mime* mime, const char* name, const std::string& value) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, name);
    // curl_mime_data copies the bytes, so the temporary texts that Upload passes in may be gone
    // before the transfer starts.
    curl_mime_data(part, value.data(), value.size());
}

void AddFile(curl_mime* mime, const char* name, const fs::path& path) {
    curl_mimepart* part = curl_mime_addpart(mime);
    curl_mime_name(part, name);
    // The file is read during the transfer, not here, so it must stay in place until
    // curl_easy_perform returns. This call also sends the path's last component as the part's file
    // name.
    curl_mime_filedata(part, path.c_str());
    curl_mime_type(part, "application/octet-stream");
}

// True only for a finished transfer answered with 200; the caller deletes the folder on true, so
// every earlier exit must return false.
bool Upload(const fs::path& folder, const std::string& url, const std::string& caFile,
            const std::atomic<bool>* stop) {
    const fs::path report = folder / "report.txt";
    std::error_code ec;
    if (!fs::is_regular_file(report, ec)) {
        return false;
    }
    CurlHandle handle(curl_easy_init());
    if (!handle) {
        return false;
    }
    CURL* h = handle.get();
    TransferLimits limits;
    limits.total = std::chrono::milliseconds(120000);
    if (!ApplyCurlPolicy(h, limits, caFile)) {
        return false;
    }
    // Declared after the handle and therefore destroyed before it; the form has to live until the
    // transfer is over.
    std::unique_ptr<curl_mime, MimeFree> mime(curl_mime_init(h));
    AddField(mime.get(), "appname", ReportValue(report, "Application"));
    AddField(mime.get(), "appversion", ReportValue(report, "Version"));
    AddField(mime.get(), "crashguid", folder.filename().string());
    AddFile(mime.get(), "crashrpt", report);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // The report itself already went in as "crashrpt" and would otherwise be sent twice.
        if (entry.is_regular_file(ec) && entry.path().filename() != "report.txt") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting gives the parts the same order at each attempt.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        AddFile(mime.get(), "file", file);
    }
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, stop);
    // libcurl calls the progress function only with this option at 0; left at its default of 1,
    // `stop` could not end a running transfer.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    const CURLcode code = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Both tests are needed: an answer such as 500 can still end in CURLE_OK, and a transfer can
    // break off after a 200 has arrived. Status stays 0 when no answer came.
    if (code != CURLE_OK || status != 200) {
        bd::sys::DebugPrintf("UploadPendingReports() | %s: %s, status %ld\r\n",
                             folder.filename().c_str(), curl_easy_strerror(code), status);
        return false;
    }
    return true;
}

}  // namespace

int UploadPendingReports(const std::string& reportFolder, const std::string& url,
                         const std::string& caFile, const std::atomic<bool>* stop) {
    if (url.empty()) {
        return 0;
    }
    std::error_code ec;
    // The folders are gathered before the first upload, because deleting them while the directory
    // is being read could disturb the iteration.
    std::vector<fs::path> reports;
    for (const auto& entry : fs::directory_iterator(reportFolder, ec)) {
        // Folders that a crash is still writing (or never finished) start with '.'.
        const std::string name = entry.path().filename().string();
        // is_directory follows symbolic links, hence the separate test that leaves linked folders
        // out.
        if (entry.is_directory(ec) && !entry.is_symlink(ec) && name.starts_with("crash-")) {
            reports.push_back(entry.path());
        }
    }
    std::sort(reports.begin(), reports.end());
    int accepted = 0;
    for (const auto& folder : reports) {
        if (stop != nullptr && stop->load()) {
            break;
        }
        if (Upload(folder, url, caFile, stop)) {
            fs::remove_all(folder, ec);
            ++accepted;
        }
    }
    return accepted;
}

}  // namespace bd::crash
