#pragma once

#include <sys/wait.h>

#include <cstddef>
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

// How many times `part` stands in `text` (a log line the run must print once, say).
inline std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

}  // namespace testing_support
