#include "browser/downloads.h"

#include <sys/stat.h>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string_view>

#include "platform/sys/debug_output.h"
#include "platform/sys/program_folder.h"

std::string CFileChooser::GetSaveFileName(const std::string& initialPath) {
    return QFileDialog::getSaveFileName(nullptr, QString(), QString::fromStdString(initialPath))
        .toStdString();
}

bool CFileOpener::Open(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void CFileOpener::ShowInFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path)).path()));
}

namespace {

std::mutex g_mutex;
std::shared_ptr<CFileChooser> g_chooser;
std::shared_ptr<CFileOpener> g_opener;

constexpr std::array<std::string_view, 40> kRunnableTypes = {
    "exe", "msi", "msp",  "bat", "cmd", "com", "scr", "pif", "cpl",     "msc",
    "ps1", "vbs", "vbe",  "js",  "jse", "wsf", "wsh", "hta", "reg",     "lnk",
    "jar", "sh",  "bash", "zsh", "csh", "ksh", "run", "bin", "out",     "appimage",
    "deb", "rpm", "py",   "pl",  "rb",  "so",  "dll", "elf", "desktop", "command"};

}  // namespace

void SetDownloadFileChooser(std::shared_ptr<CFileChooser> chooser) {
    std::lock_guard lock(g_mutex);
    g_chooser = std::move(chooser);
}

void SetDownloadFileOpener(std::shared_ptr<CFileOpener> opener) {
    std::lock_guard lock(g_mutex);
    g_opener = std::move(opener);
}

std::shared_ptr<CFileChooser> DownloadFileChooser() {
    std::lock_guard lock(g_mutex);
    if (!g_chooser) {
        g_chooser = std::make_shared<CFileChooser>();
    }
    return g_chooser;
}

std::shared_ptr<CFileOpener> DownloadFileOpener() {
    std::lock_guard lock(g_mutex);
    if (!g_opener) {
        g_opener = std::make_shared<CFileOpener>();
    }
    return g_opener;
}

std::string DownloadFolder() {
    std::string folder = bd::sys::ProgramFolder() + "DownloadFile/";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

bool IsExecutableDownload(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) {
        return true;
    }
    std::string suffix = std::filesystem::path(path).extension().string();
    if (!suffix.empty()) {
        suffix.erase(0, 1);
        std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (std::find(kRunnableTypes.begin(), kRunnableTypes.end(), suffix) !=
            kRunnableTypes.end()) {
            return true;
        }
    }
    char head[4] = {};
    std::ifstream file(path, std::ios::binary);
    file.read(head, sizeof head);
    const std::string_view start(head, static_cast<size_t>(file.gcount()));
    return start.starts_with(
               "\x7f"
               "ELF") ||
           start.starts_with("#!");
}

void OpenDownloadedFile(const std::string& path) {
    auto opener = DownloadFileOpener();
    if (IsExecutableDownload(path)) {
        bd::sys::DebugPrintf("OpenDownloadedFile() | not started, a program: %s\r\n", path.c_str());
        opener->ShowInFolder(path);
        return;
    }
    if (!opener->Open(path)) {
        opener->ShowInFolder(path);
    }
}
