// The browser process's command-line switches, which the program puts in
// place before its QApplication and before its web module is loaded.
#pragma once

#include <QStringList>
#include <string>

// The switches of the browser process; a sub-process (non-empty type) gets none.
void OnBeforeCommandLineProcessing(const std::string& processType, QStringList* commandLine);

// Before the QApplication: the browser process's switches and the sandbox
// rule, where the web engine reads them when it starts.
void PrepareBrowserProcess();
