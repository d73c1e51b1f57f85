// Temporary directories and the current directory in tests.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// A fresh directory under the system's temporary directory, removed with everything in it.
class TTempDir {
  public:
    TTempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "magview-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp dir");
        Path = pattern;
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    std::string File(const std::string& name) const { return (Path / name).string(); }
    std::string operator/(const std::string& name) const { return File(name); }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(Path / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + name);
    }

    std::filesystem::path Path;
};

// Makes dir the current directory while it lives, then goes back to where it was.
class TCurrentDir {
  public:
    explicit TCurrentDir(const std::filesystem::path& dir)
        : OldDir(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~TCurrentDir() {
        std::error_code ignored;
        std::filesystem::current_path(OldDir, ignored);
    }
    TCurrentDir(const TCurrentDir&) = delete;
    TCurrentDir& operator=(const TCurrentDir&) = delete;

  private:
    std::filesystem::path OldDir;
};
