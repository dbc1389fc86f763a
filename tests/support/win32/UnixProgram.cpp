/*
 * Under Wine, writes Update.sha256 for a folder by running sh, find, sort and sha256sum. The
 * folder's Unix path goes inside single quotes within a double-quoted sh -c argument, so a path
 * holding either kind of quote is refused.
 */
#include "support/win32/UnixProgram.h"

#include "support/win32/SymbolicLink.h"

namespace velkast::testing {

bool WriteManifestWithSha256sum(const std::wstring& folder) {
    const std::string unixFolder = UnixPath(folder);
    if (unixFolder.empty() || unixFolder.find_first_of("'\"") != std::string::npos) {
        return false;
    }
    std::wstring quoted;
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, unixFolder.data(), static_cast<int>(unixFolder.size()), nullptr, 0);
    // A failed conversion gives an empty string rather than a negative size.
    quoted.resize(static_cast<std::size_t>(size > 0 ? size : 0));
    MultiByteToWideChar(CP_UTF8, 0, unixFolder.data(), static_cast<int>(unixFolder.size()), quoted.data(),
                        size);
    // Written aside and renamed, so that the manifest is whole once it shows.
    const std::wstring manifest = folder + (folder.back() == L'\\' ? L"" : L"\\") + L"Update.sha256";
    // find prints names starting with "./", and sort -z fixes their order whatever the listing
    // order is. The call counts as done once Update.sha256 appears, which happens only after the
    // mv.
    return RunUnixProgram(L"/bin/sh -c \"cd '" + quoted +
                              L"' && find . -type f ! -name Velkast.exe ! -name Update.sha256 ! -name .sums "
                              L"-print0 | sort -z | xargs -0 sha256sum > .sums && mv .sums Update.sha256\"",
                          [&] { return GetFileAttributesW(manifest.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

}  // namespace velkast::testing
