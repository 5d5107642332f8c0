/*
 * Finds the resource folder, turns resource paths into files inside it and reads them whole.
 * discover() settles the root when the object is made; loadText() and loadBytes() go through
 * find(), which checks the path's spelling first and then, in fileInside(), where the file really
 * lies. Failures are logged here and returned as empty optionals, so callers need only test the
 * result.
 */
#include "platform/resources/Resources.hpp"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/log/Log.hpp"

namespace engine {
namespace {

namespace fs = std::filesystem;
using log::printable;

template <class Items, class Show>
std::string joined(const Items& items, Show show) {
    std::string out;
    for (const auto& item : items)
        out += (out.empty() ? "" : ", ") + show(item);
    return out.empty() ? "(none)" : out;
}

std::vector<fs::path> discoveryCandidates(const fs::path& executablePath) {
    std::vector<fs::path> candidates;
    if (!executablePath.empty()) {
        fs::path exeDir = executablePath.parent_path();
        candidates.push_back(exeDir / "resources");
        // The ".." is folded by text alone, without touching the disk: from /opt/game/bin the path
        // begins /opt/game/share.
        candidates.push_back((exeDir / ".." / "share" / "redline-garage" / "resources").lexically_normal());
    }
    candidates.emplace_back(REDLINE_SOURCE_RESOURCES);
    return candidates;
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    // The error_code overload keeps a folder that cannot be examined from throwing; it counts as
    // not being a directory.
    return fs::is_directory(path, error);
}

bool isWithin(const fs::path& file, const fs::path& folder) {
    // Compares whole path components, not characters, so /data/res does not contain
    // /data/resources/a.txt. Both paths must be canonical, or a link or ".." would defeat the
    // comparison.
    return std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
}

template <class Container>
std::optional<Container> readWhole(const fs::path& file, std::string_view path) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // Opening at the end makes the position the file's size; -1 marks a file that did not open.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    Container data;
    if (size >= 0) {
        data.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(data.data()), size);
    }
    // A read that comes up short sets the stream's fail bit, so partial data is never returned.
    if (size < 0 || !in) {
        log::warning("resource '" + printable(path) + "': cannot read '" + file.string() + "'");
        return std::nullopt;
    }
    return data;
}

}  // namespace

std::optional<std::string_view> unsafeResourcePath(std::string_view path) {
    if (path.empty()) return "it is empty";
    if (path.find('\0') != std::string_view::npos) return "it contains a NUL character";
    if (path.find('\\') != std::string_view::npos) return "it contains a backslash";
    if (path.front() == '/') return "it is absolute";
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash the segment runs to the end of the path. A trailing slash, as in
        // "a/", leaves an empty last segment and is refused.
        std::size_t slash = std::min(path.find('/', start), path.size());
        std::string_view segment = path.substr(start, slash - start);
        if (segment.empty()) return "it has an empty segment";
        if (segment == "." || segment == "..") return "it has a '.' or '..' segment";
        start = slash + 1;
    }
    return std::nullopt;
}

Resources Resources::discover(const fs::path& explicitRoot, const fs::path& executablePath) {
    if (!explicitRoot.empty()) {
        // An explicit folder that exists is used alone. When it does not, the error is logged and
        // the search goes on, so a mistyped option does not stop the program here.
        if (isDirectory(explicitRoot)) return Resources({explicitRoot});
        log::error("resources: folder '" + explicitRoot.string() +
                   "' given with --resources does not exist; looking in the usual places");
    }
    std::vector<fs::path> candidates = discoveryCandidates(executablePath);
    for (const fs::path& candidate : candidates)
        if (isDirectory(candidate)) return Resources({candidate});
    log::error("resources: no resources folder in " +
               joined(candidates, [](const fs::path& p) { return "'" + p.string() + "'"; }));
    // With no roots the object is still usable: find() reports a well-formed path as missing.
    return Resources({});
}

std::optional<fs::path> Resources::find(std::string_view path,
                                        std::span<const std::string_view> extensions) const {
    if (std::optional<std::string_view> reason = unsafeResourcePath(path)) {
        log::warning("resource path '" + printable(path) + "' refused: " + std::string(*reason));
        return std::nullopt;
    }
    // Roots are the outer loop, so an earlier root wins whatever the extension: its languages.json
    // is taken before a languages.xml in the next root.
    for (const fs::path& root : roots_)
        for (std::string_view extension : extensions)
            if (auto file = fileInside(root, std::string(path) + std::string(extension))) return file;
    reportMissing(path, extensions);
    return std::nullopt;
}

std::optional<fs::path> Resources::fileInside(const fs::path& root, const std::string& relative) const {
    fs::path candidate = root / relative;
    std::error_code error;
    // Checked first because canonical() fails on a path that does not exist, and so that a plain
    // miss stays silent and find() can try the next name.
    if (!fs::is_regular_file(candidate, error)) return std::nullopt;
    // A link inside a root must not lead out of it.
    fs::path real = fs::canonical(candidate, error);
    // The root is resolved as well, because it may itself be reached through a link; comparing a
    // resolved file with an unresolved root would refuse good files. If the first call failed,
    // error is kept and tested below.
    fs::path realRoot = error ? fs::path() : fs::canonical(root, error);
    if (error || !isWithin(real, realRoot)) {
        log::warning("resource file '" + candidate.string() + "' leads outside '" + root.string() +
                     "'; refused");
        return std::nullopt;
    }
    // The resolved path is returned, so callers open the file that was checked rather than going
    // through the link again.
    return real;
}

void Resources::reportMissing(std::string_view path, std::span<const std::string_view> extensions) const {
    log::warning("resource '" + printable(path) + "' not found; tried " +
                 joined(extensions, [](std::string_view e) { return std::string(e); }) + " in " +
                 joined(roots_, [](const fs::path& p) { return "'" + p.string() + "'"; }));
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    std::optional<fs::path> file = find(path);
    if (!file) return std::nullopt;
    return readWhole<std::string>(*file, path);
}

std::optional<std::vector<std::uint8_t>> Resources::loadBytes(std::string_view path) const {
    std::optional<fs::path> file = find(path);
    if (!file) return std::nullopt;
    return readWhole<std::vector<std::uint8_t>>(*file, path);
}

fs::path currentExecutablePath() {
    std::error_code error;
    // On Linux this link names the running program. Where it cannot be read the path is empty, and
    // discoveryCandidates() then leaves out the folders beside the executable.
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

}  // namespace engine
