// A file the program cannot write (a program folder the teacher may not
// write, say) is gone without: the program goes on, and the debug output
// tells of it once per file, not at every write.
#pragma once

#include <string>

namespace bd::sys {

// "<function>() | cannot write <path>: <the error's text>", the first time
// for `path` only. `error` is an errno value.
void TellWriteFailure(const char* function, const std::string& path, int error);
// The same with the reason as a text.
void TellWriteFailure(const char* function, const std::string& path, const std::string& reason);

}  // namespace bd::sys
