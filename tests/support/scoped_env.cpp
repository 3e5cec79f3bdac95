/*
 * Remembers a variable's value, or that it was unset, and restores that state on destruction.
 */
#include "tests/support/scoped_env.h"

#include <cstdlib>

namespace bdtest {
namespace {

// An empty string still sets the variable; only std::nullopt removes it.
void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) {
        // Copied before Set runs, as setenv may invalidate what getenv returned.
        previous_ = old;
    }
    Set(name_, value);
}

ScopedEnv::~ScopedEnv() {
    Set(name_, previous_);
}

}  // namespace bdtest
