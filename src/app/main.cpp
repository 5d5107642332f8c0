/*
 * Parses the arguments, then stops with status 2 on an error, prints the usage for --help, or
 * returns the status of the app's run.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/App.hpp"
#include "app/CommandLine.hpp"
#include "platform/resources/Resources.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    app::ParseResult parsed = app::parseCommandLine(arguments);
    // Tested before help, so a bad flag beside --help is still reported.
    if (!parsed.error.empty()) {
        std::cerr << "redline: " << parsed.error << '\n';
        return 2;
    }
    if (parsed.options.help) {
        std::cout << app::usageText();
        return 0;
    }
    std::filesystem::path executable = engine::currentExecutablePath();
    return app::run(parsed.options, executable.empty() ? std::filesystem::path(argv[0]) : executable);
}
