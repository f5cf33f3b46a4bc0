// ScopedEnv: an environment variable set (or removed) for the life of the object; the
// programs a test starts meanwhile inherit it. The old value comes back at the end.
#pragma once

#include <cstdlib>
#include <string>

class ScopedEnv {
public:
    // Sets the variable to the value.
    ScopedEnv(const char* name, const std::string& value) : variable(name)
    {
        remember();
        setenv(name, value.c_str(), 1);
    }
    // Removes the variable.
    explicit ScopedEnv(const char* name) : variable(name)
    {
        remember();
        unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (hadValue)
            setenv(variable, previous.c_str(), 1);
        else
            unsetenv(variable);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void remember()
    {
        const char* old = std::getenv(variable);
        hadValue = old != nullptr;
        previous = hadValue ? old : "";
    }

    const char* variable;
    bool hadValue = false;
    std::string previous;
};
