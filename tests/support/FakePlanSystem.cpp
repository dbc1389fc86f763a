/*
 * Answers a plan builder's system calls from its tables and records what the plan did: each open,
 * each digest read and each box shown, in order. Digest reads go through the size open first, so
 * every hashed path also appears in opened. CorpusSystem builds the fixed installation shared by
 * the corpus tests and the fuzzers.
 */
#include "support/FakePlanSystem.h"

#include <algorithm>
#include <ostream>

#include "core/script/UpdaterBoxes.h"

namespace velkast::testing {

std::ostream& operator<<(std::ostream& os, const Box& box) {
    // Anything outside ASCII prints as '?', so failure output stays plain bytes.
    auto narrow = [](const std::wstring& text) {
        std::string out;
        for (wchar_t c : text) {
            out += c < 0x80 ? static_cast<char>(c) : '?';
        }
        return out;
    };
    return os << "Box{" << (box.caption ? narrow(*box.caption) : std::string("<default>")) << ", "
              << narrow(box.text) << "}";
}

bool FakePlanSystem::ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) {
    const auto found = registry.find({hive, key});
    // As the registry answers: a value larger than the 520-byte buffer is not read.
    if (found == registry.end() || found->second.size() > kMaxPath) {
        return false;
    }
    std::copy(found->second.begin(), found->second.end(), value);
    return true;
}

bool FakePlanSystem::IsPathMissing(const std::wstring& path) {
    return files.count(path) == 0 && folders.count(path) == 0;
}

FileOpening FakePlanSystem::OpenForReadSize(const std::wstring& path) {
    opened.push_back(path);
    const auto found = files.find(path);
    if (found == files.end()) {
        // A path absent from files fails with code 2, even when it is in folders.
        return FileOpening{std::nullopt, 2, L"not in the table"};
    }
    return FileOpening{found->second, 0, L""};
}

FileDigest FakePlanSystem::OpenForReadDigest(const std::wstring& path) {
    FileDigest read{OpenForReadSize(path), std::nullopt};
    hashed.push_back(path);
    if (read.opening.size) {
        const auto found = digests.find(path);
        if (found == digests.end()) {
            // Listed in files but without a digest: the whole read fails with code 23 and the size
            // already found is dropped.
            return FileDigest{FileOpening{std::nullopt, 23, L"cannot be read"}, std::nullopt};
        }
        read.digest = found->second;
    }
    return read;
}

void FakePlanSystem::ShowDamagedPackage(const std::wstring& text) {
    boxes.push_back(Box{kDamagedPackageCaption, text});
}

void FakePlanSystem::ShowOpenFailure(const std::wstring& path, const FileOpening&) {
    boxes.push_back(OpenFailure(path));
}

void FakePlanSystem::ShowPlanMessage(const std::wstring& text, const wchar_t* caption) {
    // A null caption becomes nullopt, standing for the system's default caption.
    boxes.push_back(Box{caption == nullptr ? std::nullopt : std::optional<std::wstring>(caption), text});
}

const wchar_t* const kCorpusProgramFolder = L"C:\\pkg\\";

FakePlanSystem CorpusSystem() {
    FakePlanSystem system;
    system.registry[{RegistryHive::CurrentUser, L"Software\\A"}] = L"C:\\A";
    // The registry values differ in separators and trailing backslashes, such as D:/B/ and E:\\S,
    // while the folders table lists them only with single backslashes and one at the end.
    system.registry[{RegistryHive::LocalMachine, L"Software\\B"}] = L"D:/B/";
    system.registry[{RegistryHive::LocalMachine, L"Software\\Long"}] = std::wstring(259, L'L');
    system.registry[{RegistryHive::CurrentUser, L"S"}] = L"E:\\\\S";
    system.files = {{L"C:\\pkg\\f\\a", 1},
                    {L"C:\\pkg\\f\\b.txt", 2},
                    {L"C:\\pkg\\a", 3},
                    {L"C:\\pkg\\p.bat", 4},
                    {L"C:\\A\\x", 5}};
    system.folders = {L"C:\\A\\d", L"E:\\S\\d", L"C:\\A\\", L"D:\\B\\", L"E:\\S\\"};
    return system;
}

}  // namespace velkast::testing
