#pragma once

// Small helpers for the tests that run the game's programs: a file's whole text, and a word quoted
// for the shell so that a path with spaces or quotes reaches the program as one argument.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gametest {

// The whole content of a file, bytes as they are; empty when it cannot be read.
inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `s` in single quotes for /bin/sh, each quote inside closed, escaped and reopened.
inline std::string shellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace gametest
