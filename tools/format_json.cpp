// rt-format-json: prints, checks or rewrites JSON files in the project's one layout.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "json_layout.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: rt-format-json FILE            print FILE in the layout\n"
    "       rt-format-json --check PATH...  name each file not in the layout (exit 1 if any)\n"
    "       rt-format-json --write PATH...  rewrite each file not in the layout\n"
    "A PATH that is a folder stands for every .json file below it.\n";

// A folder stands for its .json files, in a stable order.
bool expand(const std::string& path, std::vector<std::string>& files) {
    std::error_code ec;
    // A path named directly is taken whatever its extension; the .json filter below applies only
    // inside folders.
    if (!fs::is_directory(path, ec)) {
        if (!fs::exists(path, ec)) {
            std::cerr << path << ": no such file or folder\n";
            return false;
        }
        files.push_back(path);
        return true;
    }
    std::vector<std::string> found;
    // Both opening the folder and stepping through it can set ec, which ends the loop. The found
    // paths join files only after a complete walk, so a folder that fails midway adds none.
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") found.push_back(it->path().string());
    }
    if (ec) {
        std::cerr << path << ": " << ec.message() << "\n";
        return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

bool read(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    // An empty file sets the fail bit on buffer, not on in, so it passes the check below and goes
    // on as empty text, which format() rejects.
    buffer << in.rdbuf();
    if (!in) {
        std::cerr << file << ": cannot read it: " << std::strerror(errno) << "\n";
        return false;
    }
    text = buffer.str();
    return true;
}

// Written beside the file and renamed over it, so a failed write loses nothing.
bool write(const std::string& file, const std::string& text) {
    // In the same folder, so the rename stays on one filesystem.
    const std::string temp = file + ".format-json.tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the buffered text, so a full disk shows in out before the test below.
        out.close();
        if (!out) {
            std::cerr << file << ": cannot write it: " << std::strerror(errno) << "\n";
            std::error_code ec;
            fs::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The rename puts the new file in the old one's place, so the old permissions are copied to it
    // first.
    fs::permissions(temp, fs::status(file, ec).permissions(), ec);
    fs::rename(temp, file, ec);
    if (ec) {
        std::cerr << file << ": cannot replace it: " << ec.message() << "\n";
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

size_t firstDifferingLine(const std::string& a, const std::string& b) {
    size_t line = 1;
    for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) line += a[i] == '\n';
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Empty for the plain print form, where the first argument is the file itself.
    const std::string mode = !args.empty() && args[0].rfind("--", 0) == 0 ? args[0] : "";
    if (mode == "--help") {
        std::cout << kUsage;
        return 0;
    }
    if (!mode.empty()) args.erase(args.begin());
    if ((mode != "" && mode != "--check" && mode != "--write") || args.empty() || (mode == "" && args.size() != 1)) {
        std::cerr << kUsage;
        return 2;
    }

    bool ok = true;
    std::vector<std::string> files;
    // expand() stands before && so that it runs even after an earlier path failed, and later paths
    // are still handled.
    for (const auto& a : args) ok = expand(a, files) && ok;

    for (const auto& file : files) {
        std::string text, laid;
        if (!read(file, text)) {
            ok = false;
            continue;
        }
        try {
            laid = json_layout::format(text);
        } catch (const json_layout::Invalid& e) {
            std::cerr << file << ": " << e.what() << "\n";
            ok = false;
            continue;
        }
        if (mode.empty()) {
            std::cout << laid;
        } else if (laid == text) {
            // Nothing is written, so --write leaves a file already in the layout untouched.
            continue;
        } else if (mode == "--check") {
            std::cerr << file << ":" << firstDifferingLine(text, laid)
                      << ": not in the JSON layout (scripts/format-json rewrites it)\n";
            ok = false;
        } else if (write(file, laid)) {
            std::cout << "formatted " << file << "\n";
        } else {
            ok = false;
        }
    }
    // 1 covers missing, unreadable, invalid and unwritable files and, under --check, files out of
    // layout; 2 is kept for a wrong command line.
    return ok ? 0 : 1;
}
