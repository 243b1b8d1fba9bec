/*
 * Gives a test its own writable directory of language files. The constructor makes a uniquely
 * named temporary directory and copies the shipped files into it, the helpers read, replace or
 * delete single files there by name, and the destructor deletes the whole directory.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "platform/core/ContentPath.h"

namespace kv::test {

// A private copy of the shipped language files that a test may break; removed afterwards.
class LangFolder {
public:
    LangFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karvolin-lang-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of a named
        // string.
        path_ = ::mkdtemp(pattern.data());
        for (const auto& entry : std::filesystem::directory_iterator(ContentPath("lang")))
            std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
    }
    ~LangFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would hold the same path, and the first of the two destroyed would delete the
    // directory under the other.
    LangFolder(const LangFolder&) = delete;
    LangFolder& operator=(const LangFolder&) = delete;

    std::string dir() const { return path_.string(); }
    nlohmann::json Read(const std::string& file) const {
        std::ifstream in(path_ / file);
        return nlohmann::json::parse(in);
    }
    void Write(const std::string& file, const nlohmann::json& doc) const { WriteText(file, doc.dump(1)); }
    void WriteText(const std::string& file, const std::string& text) const {
        // The temporary stream replaces the old content and closes at the end of the statement, so
        // a following read sees the whole text.
        std::ofstream(path_ / file) << text;
    }
    void Remove(const std::string& file) const { std::filesystem::remove(path_ / file); }

private:
    std::filesystem::path path_;
};

}  // namespace kv::test
