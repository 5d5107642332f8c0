#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testing_support {

// What a run of a command printed (standard output and error together) and its exit status.
struct ProgramRun {
    int status = -1;  // -1 when it did not end normally
    std::string output;
};

inline ProgramRun runCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The game's own program with these flags.
inline ProgramRun runProgram(const std::string& arguments) {
    return runCommand(std::string(REDLINE_BINARY) + " " + arguments);
}

}  // namespace testing_support
