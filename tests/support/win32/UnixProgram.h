#pragma once
// Running a Unix program from a test under Wine, which starts one given by
// its Unix path.

#include <windows.h>

#include <string>

namespace velkast::testing {

// Runs the program and waits until it has done its work, as done() tells:
// Wine hands back no process to wait for (a null process and leftovers in
// the rest, so nothing of started is closed). Gives up after about 20
// seconds.
template <typename Done>
bool RunUnixProgram(std::wstring commandLine, Done done) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started)) {
        return false;
    }
    for (int i = 0; i < 2000 && !done(); ++i) {
        Sleep(10);
    }
    return done();
}

// Under Wine: writes the manifest of the package in the folder as a
// publisher could by hand, with the Unix sha256sum: one line for each file
// below the folder, but for Velkast.exe and the manifest itself. False on
// Windows, or when it could not be written.
bool WriteManifestWithSha256sum(const std::wstring& folder);

}  // namespace velkast::testing
