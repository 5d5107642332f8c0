/*
 * Sends each log line to standard error, an optional append-mode file and the live captures. The
 * sinks share one lazily created state behind one mutex, so lines written from several threads
 * stay whole and reach every sink in the same order. A capture registers a callback when
 * constructed and takes it out again when destroyed.
 */
#include "platform/log/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>

namespace engine::log {
namespace {

struct Sinks {
    std::mutex mutex;
    bool echo = true;
    std::ofstream file;
    std::map<int, std::function<void(const std::string&)>> captures;
    int nextCaptureId = 0;
};

Sinks& sinks() {
    static Sinks instance;
    return instance;
}

const char* prefix(Level level) {
    switch (level) {
        case Level::Info:
            return "";
        case Level::Warning:
            return "warning: ";
        case Level::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void write(Level level, std::string_view message) {
    std::string line = std::string(prefix(level)) + std::string(message);
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.echo) std::cerr << "[redline] " << line << '\n';
    if (s.file.is_open()) s.file << line << '\n' << std::flush;
    // Runs under the sinks mutex, so a callback must not log: it would lock the same mutex again.
    for (auto& [id, capture] : s.captures)
        capture(line);
}

std::string printable(std::string_view text) {
    std::string out(text);
    std::replace_if(
        out.begin(), out.end(),
        [](char c) { return static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) == 0x7f; },
        '?');
    return out;
}

void currentException(std::string_view whatFailed) {
    try {
        // Rethrows the exception being handled to recover its type; with none in flight this ends
        // in std::terminate.
        throw;
    } catch (const std::exception& e) {
        error(std::string(whatFailed) + ": " + e.what());
    } catch (...) {
        error(std::string(whatFailed) + ": unknown exception");
    }
}

bool setFile(const std::filesystem::path& file) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    // An empty path leaves file logging off and counts as success.
    if (file.empty()) return true;
    s.file.open(file, std::ios::app);
    return s.file.is_open();
}

void setEchoToStderr(bool on) {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    s.echo = on;
}

Capture::Capture() {
    Sinks& s = sinks();
    std::lock_guard lock(s.mutex);
    id_ = s.nextCaptureId++;
    s.captures[id_] = [this](const std::string& line) { add(line); };
}

Capture::~Capture() {
    Sinks& s = sinks();
    // Waits for a write in progress, so no callback can reach this object once its members are
    // gone.
    std::lock_guard lock(s.mutex);
    s.captures.erase(id_);
}

void Capture::add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> Capture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Capture::contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine::log
