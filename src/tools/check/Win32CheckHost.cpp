// velkast-check's host on Windows: the script read as the updater reads it,
// and the plan builder's system of the updater itself, with the real
// registry and file system.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "core/text/TextBase.h"
#include "tools/check/CheckCommand.h"
#include "win32/ui/SystemErrorText.h"
#include "win32/files/OpenForRead.h"
#include "win32/system/Win32PlanSystem.h"

namespace velkast::check {
namespace {

// The system's text for the error code on one line, or the code itself.
std::wstring Reason(DWORD code) {
    std::wstring text = SystemErrorText(code);
    // The system's message can end in a line break or spaces, and these are trimmed so that the
    // reason fits on one line. An empty text falls back to "error N".
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return text.empty() ? L"error " + std::to_wstring(code) : text;
}

class WindowsHost : public CheckHost {
public:
    bool ReadFile(const std::wstring& path, std::string& bytes, std::wstring& reason) override {
        DWORD error = ERROR_SUCCESS;
        const UniqueFile file = TryOpenForRead(path.c_str(), error);
        if (!file) {
            reason = Reason(error);
            return false;
        }
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file.get(), &size)) {
            reason = Reason(GetLastError());
            return false;
        }
        // The updater reads no larger file.
        if (size.QuadPart >= CTextBase::kInvalidFileSize) {
            reason = L"the file is too large";
            return false;
        }
        // The string is sized from GetFileSizeEx and filled by one ReadFile call. The resize to
        // the bytes actually read trims the string if fewer bytes came. An empty file skips
        // ReadFile and gives empty bytes and true.
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        if (!bytes.empty() &&
            !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
            reason = Reason(GetLastError());
            return false;
        }
        bytes.resize(read);
        return true;
    }

    std::wstring AbsolutePath(const std::wstring& path) override {
        // With a zero-sized buffer, GetFullPathNameW gives the size needed including the
        // terminating null. On success the second call gives the length without it, so written is
        // below needed and the resize drops the null. A failed call, or one that needs more room
        // than the first reported, falls back to the path as given.
        const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        if (needed == 0) {
            return path;
        }
        std::wstring full(needed, L'\0');
        const DWORD written = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
        full.resize(written < needed ? written : 0);
        return full.empty() ? path : full;
    }

    bool TakesInstallDirs() const override { return false; }

    std::optional<std::vector<std::wstring>> FilesBelow(const std::wstring& folder) override {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path root(folder);
        std::vector<std::wstring> files;
        // The walk ends at its first error, including one from is_regular_file. The caller then
        // gets none rather than a partial list.
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error)) {
                // Only regular files are listed, relative to the folder: C:\App\bin\a.dll below
                // C:\App gives bin\a.dll.
                files.push_back(it->path().lexically_relative(root).wstring());
            }
        }
        if (error) {
            return std::nullopt;
        }
        return files;
    }

    std::unique_ptr<PlanSystem> MakeSystem(const std::vector<InstallDirOption>&) override {
        return std::make_unique<Win32PlanSystem>();
    }
};

}  // namespace

std::unique_ptr<CheckHost> MakeLocalHost() {
    return std::make_unique<WindowsHost>();
}

}  // namespace velkast::check
