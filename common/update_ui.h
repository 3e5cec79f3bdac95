// What the update check needs from the user interface, so that the check and
// its download worker stay free of any window library. The shell's Qt
// implementation shows the boxes on the UI thread (a worker's question waits
// there for its answer) and posts the close to the main dialog.
#pragma once

#include <cstdint>
#include <string>

// A window of the program, as the application layer numbers it (0: none).
using UpdateOwnerWindow = std::uint64_t;

class IUpdateUi {
public:
    virtual ~IUpdateUi() = default;
    // A system-modal box owned by `owner`: OK alone, or OK and Cancel. True for
    // OK; closing the box counts as Cancel. Any thread; waits for the answer.
    virtual bool ShowMessageBox(UpdateOwnerWindow owner, const std::wstring& text,
                                const std::wstring& caption, bool okCancel) = 0;
    // Opens a web address in the user's web browser. Any thread.
    virtual void OpenWebPage(const std::string& url) = 0;
    // Asks the owner window to close through its ordinary close path (a
    // posted WM_CLOSE). Any thread.
    virtual void PostClose(UpdateOwnerWindow owner) = 0;
    // The program is ending: open and later boxes answer Cancel at once.
    virtual void Shutdown() {}
};
