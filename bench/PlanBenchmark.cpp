// Prints how long building a copy plan of 2048 file lines takes. On Windows
// (and under Wine) with the real registry and 2048 real files; on the host
// with the system made of tables, which leaves the core's own share. On
// Windows also the plan of a large package (1 GiB in four files) with and
// without its manifest, against a bare loop that reads the same files once.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/copy/CopyJob.h"
#include "core/script/CopyPlanBuilder.h"
#include "core/text/TextLine.h"

#ifdef _WIN32
#include <windows.h>

#include "support/win32/MessageBoxRecorder.h"
#include "support/win32/RegistryKey.h"
#include "support/win32/TempFolder.h"
#include "core/script/PackageManifest.h"
#include "core/script/ScriptWords.h"
#include "win32/system/Owners.h"
#include "win32/system/Win32PlanSystem.h"
#else
#include "support/FakePlanSystem.h"
#endif

namespace {

// The number of file lines in each script and of files made for it, equal to kMaxCopyEntries, so
// every plan sits at the most one plan accepts; MedianMilliseconds also rejects a plan with any
// other count of entries.
constexpr int kFiles = 2048;
// Odd, so the middle of the sorted times is one measured run: with 7 it is index 3.
constexpr int kRuns = 7;

// main and MakeScript both use this name for file i, so each line the script lists has a file or a
// table entry of that name.
std::string FileName(int i) {
    return "file" + std::to_string(i) + ".dat";
}

// The fixed head with the registry key put in its place, then one line per file, each ending in CR
// LF.
std::string MakeScript(const std::string& key) {
    std::string script =
        "[Update]readme.txt\r\n[SetParamter]\r\n" + key + "\r\nNone\r\n1\r\nmissing\r\n%Root%\\files\\\r\n";
    for (int i = 0; i < kFiles; ++i) {
        script += FileName(i) + "\r\n";
    }
    return script;
}

// Each run loads a fresh store and job and times only Build. It returns -1 if a plan fails or
// holds a count of entries other than kFiles.
double MedianMilliseconds(const std::string& script,
                          const std::wstring& programFolder,
                          velkast::PlanSystem& system,
                          velkast::PlanVoice& voice) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        // The store is loaded before the clock starts, so reading the script text is not part of
        // the time.
        velkast::CTextLine store;
        store.Load(script.data(), static_cast<std::uint32_t>(script.size()));
        velkast::CopyJob job;
        job.programFolder = programFolder;
        const auto start = std::chrono::steady_clock::now();
        const bool built = velkast::CopyPlanBuilder(store, job, system, voice).Build();
        const auto end = std::chrono::steady_clock::now();
        // A plan that stops early would look fast, so its entry count is checked too.
        if (!built || job.entries.size() != static_cast<std::size_t>(kFiles)) {
            std::fprintf(stderr, "the plan was not built\n");
            return -1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // The median of 7 sorted times is the fourth, at 7 / 2 = 3.
    return times[times.size() / 2];
}

}  // namespace

#ifdef _WIN32

constexpr int kLargeFiles = 4;
// 256 MiB each, so the four files make 1 GiB.
constexpr std::size_t kLargeFileBytes = std::size_t{256} << 20;
constexpr int kLargeRuns = 3;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The least that checking the files needs: each read once, in pieces of 1 MiB.
double BareReadSeconds(const std::vector<std::wstring>& paths) {
    // The buffer is allocated before the clock starts, so only opening and reading are timed.
    std::vector<char> piece(1 << 20);
    const auto start = std::chrono::steady_clock::now();
    for (const std::wstring& path : paths) {
        const velkast::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD read = 0;
        // Reads until ReadFile fails or returns 0 bytes at the end of the file; a file that did
        // not open is skipped.
        while (file && ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr) &&
               read > 0) {
        }
    }
    return Seconds(start);
}

// The fastest of a few plans of the large package, with or without its manifest.
double LargePlanSeconds(const std::string& script,
                        const std::wstring& programFolder,
                        const velkast::ManifestReading* manifest,
                        velkast::PlanVoice& voice) {
    // Starts far above any real time, so the first run sets the fastest.
    double fastest = 1e9;
    for (int run = 0; run < kLargeRuns; ++run) {
        velkast::CTextLine store;
        store.Load(script.data(), static_cast<std::uint32_t>(script.size()));
        velkast::CopyJob job;
        job.programFolder = programFolder;
        velkast::Win32PlanSystem system;
        const auto start = std::chrono::steady_clock::now();
        // The manifest goes in as the sixth argument; nullptr there times the plan without one.
        const bool built = velkast::CopyPlanBuilder(store, job, system, voice, nullptr, manifest).Build();
        const double seconds = Seconds(start);
        if (!built) {
            std::fprintf(stderr, "the large plan was not built\n");
            return -1;
        }
        fastest = std::min(fastest, seconds);
    }
    return fastest;
}

// Writes the package and its manifest text, then times a bare read, the plan without the manifest
// and the plan with it, and prints them. It returns 1 if a plan fails.
int LargePackage(const std::string& key, velkast::PlanVoice& voice) {
    const velkast::testing::TempFolder program;
    CreateDirectoryW((program / L"files").c_str(), nullptr);
    std::string script =
        "[Update]readme.txt\r\n[SetParamter]\r\n" + key + "\r\nNone\r\n1\r\nmissing\r\n%Root%\\files\\\r\n";
    std::vector<std::wstring> paths;
    std::string sums;
    velkast::Win32PlanSystem system;
    // One buffer serves all four files; only the bytes the loop below sets differ between them.
    std::string data(kLargeFileBytes, '\0');
    for (int i = 0; i < kLargeFiles; ++i) {
        // Sets one byte in every 4096 to i plus the block's index, so the files differ: in file 1
        // the byte at 8192 is 3.
        for (std::size_t at = 0; at < data.size(); at += 4096) {
            data[at] = static_cast<char>(i + at / 4096);
        }
        const std::string name = "large" + std::to_string(i) + ".bin";
        const std::wstring relative = L"files\\" + std::wstring(name.begin(), name.end());
        velkast::testing::WriteFile(program / relative, data);
        paths.push_back(program / relative);
        script += name + "\r\n";
        // Each file's digest comes from the same system the plans use, and its manifest line pairs
        // it with the relative path.
        sums += velkast::ManifestLine(*system.OpenForReadDigest(paths.back()).digest, relative);
    }
    const velkast::ManifestReading manifest =
        velkast::ReadManifest(program / velkast::kManifestFileName, sums);

    double bare = 1e9;
    for (int run = 0; run < kLargeRuns; ++run) {
        bare = std::min(bare, BareReadSeconds(paths));
    }
    // Each of the three figures is the fastest of kLargeRuns rounds.
    const double without = LargePlanSeconds(script, program.path(), nullptr, voice);
    const double with = LargePlanSeconds(script, program.path(), &manifest, voice);
    if (without < 0 || with < 0) {
        return 1;
    }
    // The ratio gives the manifest's extra cost in bare reads: with 2.0 s, without 0.5 s and bare
    // 1.0 s it prints 1.50.
    std::printf(
        "plan of 1 GiB in %d files (Win32, CNG): without a manifest %.3f s, with it %.3f s; "
        "a bare loop reading the files once %.3f s; (with - without) / bare loop = %.2f\n",
        kLargeFiles, without, with, bare, (with - without) / bare);
    return 0;
}

// Makes 2048 files of 4096 bytes and a registry key holding the install folder, times the plan,
// then runs the large package with the same key.
int main() {
    const velkast::testing::TempFolder program;
    const velkast::testing::TempFolder install;
    CreateDirectoryW((program / L"files").c_str(), nullptr);
    const std::string data(4096, 'x');
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = FileName(i);
        velkast::testing::WriteFile(program / (L"files\\" + std::wstring(name.begin(), name.end())), data);
    }
    // Opened in the 64-bit view of the current user's hive; the install folder is stored as its
    // string and its path goes into the script.
    velkast::testing::RegistryKey key(HKEY_CURRENT_USER, KEY_WOW64_64KEY);
    key.SetString(install.path());

    // Any box would mean the plan failed; answer it rather than wait.
    const velkast::testing::MessageBoxRecorder noBoxes;
    velkast::Win32PlanSystem system;
    const velkast::RunVoice voice;
    // The builder's voice, made from the run's voice; the same boxes serve the large package.
    velkast::PlanBoxes boxes(voice, nullptr);
    // Narrows the key path one character at a time, which keeps it as written only for ASCII.
    const double ms = MedianMilliseconds(MakeScript(std::string(key.path().begin(), key.path().end())),
                                         program.path(), system, boxes);
    std::printf("plan of %d file lines, real registry and files (Win32): %.1f ms (median of %d)\n", kFiles,
                ms, kRuns);
    // The line is printed before this check, so a failed plan still shows -1.
    if (ms < 0) {
        return 1;
    }
    return LargePackage(std::string(key.path().begin(), key.path().end()), boxes);
}

#else

// Runs the same plan with tables in place of the registry and the disk, so the time is the core's
// alone.
int main() {
    velkast::testing::FakePlanSystem system;
    // Stored under the same path that MakeScript gets below.
    system.registry[{velkast::RegistryHive::CurrentUser, L"Software\\Bench"}] = L"C:\\App";
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = FileName(i);
        // Each file is listed with a size of 4096, under the program folder that is passed below.
        system.files[L"C:\\pkg\\files\\" + std::wstring(name.begin(), name.end())] = 4096;
    }
    // The table system serves as both the system and the voice.
    const double ms = MedianMilliseconds(MakeScript("Software\\Bench"), L"C:\\pkg\\", system, system);
    std::printf("plan of %d file lines, core with a table system (host): %.1f ms (median of %d)\n", kFiles,
                ms, kRuns);
    return ms < 0 ? 1 : 0;
}

#endif
