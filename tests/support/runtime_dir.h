// Points XDG_RUNTIME_DIR at a fresh private folder for one test, so locks and
// sockets never meet those of the user or of other tests.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"

namespace bdtest {

class ScopedRuntimeDir {
public:
    ScopedRuntimeDir() {
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) {
            previous_ = old;
        }
        setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
    }
    ~ScopedRuntimeDir() {
        if (previous_) {
            setenv("XDG_RUNTIME_DIR", previous_->c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    ScopedRuntimeDir(const ScopedRuntimeDir&) = delete;
    ScopedRuntimeDir& operator=(const ScopedRuntimeDir&) = delete;
    std::string str() const { return dir_.str(); }

private:
    TempDir dir_;
    std::optional<std::string> previous_;
};

}  // namespace bdtest
