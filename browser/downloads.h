// Where browser downloads go and what happens when one has arrived: the save
// dialog opens in "<program folder>DownloadFile/", and a finished file is
// opened with the desktop's application for its type. Downloaded programs,
// scripts, launchers and installers are never started: their folder is shown
// instead. The dialog and the desktop are behind small interfaces that tests
// replace.
#pragma once

#include <memory>
#include <string>

class CFileChooser {
public:
    virtual ~CFileChooser() = default;
    // The chosen full path, or "" when the teacher cancels. Asks before an
    // existing file is overwritten.
    virtual std::string GetSaveFileName(const std::string& initialPath);
};

class CFileOpener {
public:
    virtual ~CFileOpener() = default;
    // False when no application could open the file.
    virtual bool Open(const std::string& path);
    // Shows the file's folder (the fallback without an application, and the
    // only thing done for a downloaded program).
    virtual void ShowInFolder(const std::string& path);
};

// The process's chooser and opener (the desktop's unless replaced).
void SetDownloadFileChooser(std::shared_ptr<CFileChooser> chooser);
void SetDownloadFileOpener(std::shared_ptr<CFileOpener> opener);
std::shared_ptr<CFileChooser> DownloadFileChooser();
std::shared_ptr<CFileOpener> DownloadFileOpener();

// "<program folder>DownloadFile/", created when missing.
std::string DownloadFolder();

// Whether a file is code that opening would run: the executable bit, an ELF
// or "#!" start, or a type that desktops run or install.
bool IsExecutableDownload(const std::string& path);

// Opens a finished download by the rules above.
void OpenDownloadedFile(const std::string& path);
