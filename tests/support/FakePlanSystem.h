#pragma once
// A plan builder's system and voice, made of tables: registry values, files
// with their sizes and the digests of their contents, folders. Every box
// shown is recorded in order, the system's box about a file that cannot be
// opened among them.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/script/PlanSystem.h"

namespace velkast::testing {

struct Box {
    std::optional<std::wstring> caption;  // nullopt: the system's default caption
    std::wstring text;

    bool operator==(const Box& other) const { return caption == other.caption && text == other.text; }
};

std::ostream& operator<<(std::ostream& os, const Box& box);

class FakePlanSystem : public PlanSystem, public PlanVoice {
public:
    std::map<std::pair<RegistryHive, std::wstring>, std::wstring> registry;
    std::map<std::wstring, std::uint64_t> files;
    std::set<std::wstring> folders;
    // A file of the files table without a digest here is read as one that
    // cannot be read to its end.
    std::map<std::wstring, Sha256Digest> digests;
    std::vector<Box> boxes;
    std::vector<std::wstring> opened;  // every path opened, in order
    std::vector<std::wstring> hashed;  // every path read for its digest, in order

    // Forgets what was recorded, and gives back the memory it took, and
    // keeps the tables for the next script: a fuzzer that keeps one system
    // then takes nothing from one input to the next that would look like a
    // leak.
    void ClearRecords() {
        boxes = std::vector<Box>();
        opened = std::vector<std::wstring>();
        hashed = std::vector<std::wstring>();
    }

    // The box that stands for the system's text about a file that could not be opened.
    static Box OpenFailure(const std::wstring& path) { return Box{L"エラー", L"cannot open " + path}; }

    bool ReadInstallDir(RegistryHive hive, const std::wstring& key, PathBuffer& value) override;
    bool IsPathMissing(const std::wstring& path) override;
    FileOpening OpenForReadSize(const std::wstring& path) override;
    FileDigest OpenForReadDigest(const std::wstring& path) override;
    void ShowPlanMessage(const std::wstring& text, const wchar_t* caption) override;
    void ShowOpenFailure(const std::wstring& path, const FileOpening& failure) override;
    void ShowDamagedPackage(const std::wstring& text) override;
};

// The installation that the fuzzers and the corpus tests read their scripts
// against, with kCorpusProgramFolder as the program folder: a few keys
// (one too long for its backslash), files and folders.
extern const wchar_t* const kCorpusProgramFolder;
FakePlanSystem CorpusSystem();

}  // namespace velkast::testing
