// Sets or unsets one environment variable for a scope, then puts it back.
#pragma once

#include <optional>
#include <string>

namespace bdtest {

class ScopedEnv {
public:
    // std::nullopt unsets the variable.
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace bdtest
