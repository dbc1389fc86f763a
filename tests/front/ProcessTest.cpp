/*
 * Tests how RunTool passes a command's arguments, status and texts, and where ProgramFolder
 * points. Redirected sends this process's standard output and standard error to two temporary
 * files. A test builds it before calling RunTool and calls Restore afterwards, before checking, to
 * get back the bytes that were written. The command is a lambda that records the arguments it
 * receives and returns fixed texts. Redirected's destructor restores the streams only if Restore
 * was not called, and deletes both files either way.
 */
#include "tools/front/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace velkast::front {
namespace {

namespace fs = std::filesystem;

// Standard output and standard error of this process sent to two files while
// it lives: as a tool's texts go to a file or a pipe.
class Redirected {
public:
    // The file names carry the process id, so two test processes running at once use different
    // files; index 0 ends in .out and index 1 in .err.
    Redirected() {
#ifdef _WIN32
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
#else
        const std::wstring id = std::to_wstring(getpid());
#endif
        for (int i = 0; i < 2; ++i) {
            paths_[i] = fs::temp_directory_path() / (L"velkast-front-" + id + (i == 0 ? L".out" : L".err"));
        }
        // C stdio buffers are flushed first, so text written before the redirection does not end
        // up in the files.
        std::fflush(stdout);
        std::fflush(stderr);
#ifdef _WIN32
        const DWORD which[] = {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
        for (int i = 0; i < 2; ++i) {
            // On Windows the previous standard handle is kept in saved_ and the new file's handle
            // in files_, so Restore can put the old handle back and close the file.
            saved_[i] = GetStdHandle(which[i]);
            files_[i] = CreateFileW(paths_[i].c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
            SetStdHandle(which[i], files_[i]);
        }
#else
        for (int i = 0; i < 2; ++i) {
            // On POSIX, descriptor i + 1 is 1 for output and 2 for error. Its duplicate keeps the
            // original open. dup2 then puts the file in its place, and the file's own descriptor
            // is closed because descriptor i + 1 now refers to the file.
            saved_[i] = dup(i + 1);
            const int file = open(paths_[i].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(file, i + 1);
            close(file);
        }
#endif
    }

    // Restore runs here as well, so a test that stops before calling it still gets its streams
    // back; removal errors are ignored.
    ~Redirected() {
        Restore();
        std::error_code ignored;
        for (const fs::path& path : paths_) {
            fs::remove(path, ignored);
        }
    }

    // Standard output and standard error back as they were; what the files hold.
    std::vector<std::string> Restore() {
        std::vector<std::string> texts;
        // A second call returns an empty vector, so the destructor does nothing after an explicit
        // Restore; in the result, index 0 is output and index 1 is error.
        if (restored_) {
            return texts;
        }
        restored_ = true;
        // Flushing again sends everything buffered during the test into the files before the
        // streams are switched back and the files read.
        std::fflush(stdout);
        std::fflush(stderr);
        for (int i = 0; i < 2; ++i) {
#ifdef _WIN32
            SetStdHandle(i == 0 ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE, saved_[i]);
            CloseHandle(files_[i]);
#else
            dup2(saved_[i], i + 1);
            close(saved_[i]);
#endif
            // The file is read in binary, so the bytes are compared exactly, with no newline
            // translation.
            std::ifstream in(paths_[i], std::ios::binary);
            texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return texts;
    }

private:
    fs::path paths_[2];
#ifdef _WIN32
    HANDLE saved_[2] = {};
    HANDLE files_[2] = {};
#else
    int saved_[2] = {};
#endif
    bool restored_ = false;
};

// The command's status passes through as RunTool's result, argv[0] is not among the arguments the
// command receives, and the command's wide texts must appear on the streams as UTF-8.
TEST(Process, RunsTheCommandWithTheArgumentsAndWritesItsTextsAsUtf8) {
#ifdef _WIN32
    std::wstring name = L"tool.exe", first = L"ビューア", second = L"--folder=é";
    wchar_t* argv[] = {name.data(), first.data(), second.data()};
#else
    // On POSIX the arguments arrive as narrow byte strings; the test expects RunTool to hand the
    // command the wide strings checked below.
    std::string name = "tool", first = "\xE3\x83\x93\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xA2",
                second = "--folder=\xC3\xA9";
    char* argv[] = {name.data(), first.data(), second.data()};
#endif
    std::vector<std::wstring> given;
    const ToolCommand command = [&](const std::vector<std::wstring>& args) {
        given = args;
        return CommandResult{kWarnings, L"plan: ビューア\n", L"warning: é\n"};
    };
    Redirected redirected;
    const int status = RunTool(3, argv, command);
    const std::vector<std::string> texts = redirected.Restore();

    EXPECT_EQ(status, kWarnings);
    EXPECT_EQ(given, (std::vector<std::wstring>{L"ビューア", L"--folder=é"}));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "plan: \xE3\x83\x93\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xA2\n");
    EXPECT_EQ(texts[1], "warning: \xC3\xA9\n");
}

// ProgramFolder must give an absolute folder holding this test program's own executable.
TEST(Process, ProgramFolderHoldsTheRunningProgram) {
    const fs::path folder = ProgramFolder();
    EXPECT_TRUE(folder.is_absolute());
#ifdef _WIN32
    EXPECT_TRUE(fs::exists(folder / "velkast_front_tests.exe"));
#else
    EXPECT_TRUE(fs::exists(folder / "velkast_front_tests"));
#endif
}

}  // namespace
}  // namespace velkast::front
