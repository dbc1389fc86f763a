// The copy plan of a package with a manifest: every planned source and the
// post-process item is read once for its sum, and a file that the manifest
// does not vouch for refuses the plan with the box of a damaged package.

#include "core/script/CopyPlanBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/run/ExitCode.h"
#include "core/run/PlanLog.h"
#include "core/script/ScriptWords.h"
#include "core/script/UpdaterBoxes.h"
#include "core/text/TextLine.h"
#include "support/FakePlanSystem.h"
#include "support/RecordingLog.h"

namespace velkast {
namespace {

using testing::Box;
using testing::FakePlanSystem;
using testing::RecordingLog;

// The program folder ends in a backslash, so kProgram + kManifestFileName and manifest paths such
// as files\a.dll join into full paths under it, as the C:\pkg\Update.sha256 of the
// MalformedManifest case shows.
const std::wstring kProgram = L"C:\\pkg\\";
const std::wstring kDll = L"C:\\pkg\\files\\a.dll";
const std::wstring kText = L"C:\\pkg\\files\\b.txt";
const std::wstring kAfter = L"C:\\pkg\\tools\\after.bat";

// Every line, the last one too, is ended with "\r\n", the line end the scripts of these tests use.
std::string Script(std::initializer_list<std::string> lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The post-process item first, then one block with two files.
const std::string kPackage =
    Script({"launch", "[SetPostProc]", "%Root%\\tools\\after.bat", "[SetParamter]", "Software\\Viewer",
            "None", "0", "message", "%Root%\\files\\", "a.dll", "b.txt"});

// A digest that stands for some contents.
Sha256Digest Sum(std::uint8_t fill) {
    // Every byte is fill, so sums with different fills never compare equal: Sum(9) stands for
    // altered contents against the Sum(1) the manifest lists.
    Sha256Digest digest;
    digest.fill(fill);
    return digest;
}

FakePlanSystem Package() {
    // The tables the builder reads: the registry value gives the block of kPackage its install
    // root C:\Viewer, files gives each source its size, and digests gives the sum the fake reports
    // when a file is read whole.
    FakePlanSystem system;
    system.registry[{RegistryHive::CurrentUser, L"Software\\Viewer"}] = L"C:\\Viewer";
    // The plan total counts only the two copied files, 200002 + 6 = 200008 bytes; the 5 bytes of
    // after.bat, the post-process item, are not among them.
    system.files = {{kDll, 200002}, {kText, 6}, {kAfter, 5}};
    // A path that has a size but no digest is one the fake cannot read to its end, which is how
    // the FileUnreadableToItsEnd case is built.
    system.digests = {{kDll, Sum(1)}, {kText, Sum(2)}, {kAfter, Sum(3)}};
    return system;
}

// The manifest that velkast-pack writes for the package.
std::string Listed() {
    // All three files with the sums Package gives them, written with backslashes and in an order
    // unlike the script's, so the plan matches each file by its path and not by its place in the
    // list.
    return ManifestLine(Sum(3), L"tools\\after.bat") + ManifestLine(Sum(1), L"files\\a.dll") +
           ManifestLine(Sum(2), L"files\\b.txt");
}

// The box of a damaged package: its fixed caption and the path between two fixed paragraphs; the
// path is a package file, or the manifest itself when it cannot be read.
Box Damaged(const std::wstring& path) {
    return Box{kDamagedPackageCaption, L"更新ファイルが壊れているか、変更されています。\n\n" + path +
                                           L"\n\n更新ファイルをもう一度入手してから実行してください。"};
}

// What one build leaves for the checks: whether it built, the fake as the build left it (its boxes
// and the lists of opened and hashed paths), every log event, and the refusal reason if there was
// one.
struct Built {
    bool built;
    FakePlanSystem system;
    std::vector<std::wstring> log;
    std::optional<PlanObserver::Refusal> refusal;
};

// The manifest's text, or none for a package without one.
Built Build(const std::string& script, FakePlanSystem system, const std::optional<std::string>& manifest) {
    CTextLine lines;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void;
    // a failed load still fails the test.
    EXPECT_TRUE(lines.Load(script.data(), static_cast<std::uint32_t>(script.size())));
    CopyJob job;
    job.programFolder = kProgram;
    RecordingLog log;
    PlanLog plan(log);
    std::optional<ManifestReading> reading;
    // The manifest is read only when the case gives one, from the text the case supplies, under
    // the path kProgram + kManifestFileName.
    if (manifest) {
        reading = ReadManifest(kProgram + kManifestFileName, *manifest);
    }
    ClearPathBuffers();
    // A null reading builds the plan with no manifest check, as in the NoManifest case, where
    // nothing may be hashed.
    const bool built =
        CopyPlanBuilder(lines, job, system, system, &plan, reading ? &*reading : nullptr).Build();
    // The total is written only for a plan that built, so a refused case never logs the "plan: ...
    // in all" line.
    if (built) {
        plan.WriteTotal(job);
    }
    // The fake is moved out so the test can look at what it recorded during the build.
    return {built, std::move(system), log.events(), plan.refusal()};
}

// One parameterized case; fields left at their defaults mean no change to the tables, no box, a
// plan that builds, and no log line to look for.
struct ManifestCase {
    const char* name;
    std::optional<std::string> manifest;
    std::function<void(FakePlanSystem&)> change;  // of the package as the tables hold it
    std::vector<Box> boxes;
    std::optional<ExitCode> refused;  // the code of a refused plan in an unattended run
    std::wstring logLine;             // written, when not empty
    std::string script = kPackage;
};

// gtest prints a parameter through this, so a failure names the case instead of dumping its bytes.
void PrintTo(const ManifestCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanAgainstManifest : public ::testing::TestWithParam<ManifestCase> {};

// Each case builds kPackage, or its own script, against Package() as changed by the case, then
// checks the outcome, the boxes in their order, the exit code of a refusal and one log line.
TEST_P(PlanAgainstManifest, BuiltOrRefusedBeforeAnyCopy) {
    const ManifestCase& c = GetParam();
    FakePlanSystem system = Package();
    if (c.change) {
        c.change(system);
    }
    const Built result = Build(c.script, system, c.manifest);
    // The plan builds exactly when the case expects no refusal code.
    EXPECT_EQ(result.built, !c.refused);
    EXPECT_EQ(result.system.boxes, c.boxes);
    if (c.refused) {
        // ASSERT stops the test before the dereference when no refusal was recorded.
        ASSERT_TRUE(result.refusal);
        EXPECT_EQ(ExitCodeForRefusal(*result.refusal), *c.refused);
    }
    if (!c.logLine.empty()) {
        // The line may sit anywhere among the events, so it is searched for rather than compared
        // by position.
        EXPECT_NE(std::find(result.log.begin(), result.log.end(), c.logLine), result.log.end())
            << "not in the log: " << ::testing::PrintToString(c.logLine);
    }
    // Without a manifest the sources are still planned, but the hashed list must stay empty.
    if (!c.manifest) {
        EXPECT_TRUE(result.system.hashed.empty()) << "a package without a manifest is not read for sums";
    }
}

// The hex forms of the sums, as the log lines quote the expected and actual digests.
const std::wstring kSum1 = DigestHex(Sum(1));
const std::wstring kSum2 = DigestHex(Sum(2));
const std::wstring kSum9 = DigestHex(Sum(9));

INSTANTIATE_TEST_SUITE_P(
    CopyPlanBuilder,
    PlanAgainstManifest,
    ::testing::Values(
        ManifestCase{"NoManifest", std::nullopt, {}, {}, std::nullopt, L"plan: 2 files, 200008 bytes in all"},
        ManifestCase{
            "EveryFileRight",
            Listed(),
            {},
            {},
            std::nullopt,
            L"plan: 2 files, 200008 bytes in all; 3 files of the package as the manifest lists them"},
        ManifestCase{"FileWithOtherContents",
                     Listed(),
                     [](FakePlanSystem& s) { s.digests[kDll] = Sum(9); },
                     {Damaged(kDll)},
                     ExitCode::PackageDamaged,
                     L"plan: line 10: C:\\pkg\\files\\a.dll differs from the manifest: expected sha256 " +
                         kSum1 + L", actual " + kSum9},
        ManifestCase{
            "FileMissingFromManifest",
            ManifestLine(Sum(3), L"tools/after.bat") + ManifestLine(Sum(1), L"files/a.dll"),
            {},
            {Damaged(kText)},
            ExitCode::PackageDamaged,
            L"plan: line 11: C:\\pkg\\files\\b.txt not listed in the manifest: expected sha256 (none "
            L"listed), actual " +
                kSum2},
        ManifestCase{"LineForAFileNotInThePlanIgnored",
                     Listed() + ManifestLine(Sum(7), L"files/unused.dll"),
                     {},
                     {},
                     std::nullopt,
                     {}},
        ManifestCase{"PathsCompareAsWindowsNamesThem",
                     ManifestLine(Sum(3), L"./tools//AFTER.BAT") + ManifestLine(Sum(1), L"Files\\A.dll.") +
                         ManifestLine(Sum(2), L"other/../files/b.txt"),
                     {},
                     {},
                     std::nullopt,
                     {}},
        ManifestCase{
            "MalformedManifest",
            Listed() + "not a line of sums\n",
            {},
            {Damaged(L"C:\\pkg\\Update.sha256")},
            ExitCode::PackageDamaged,
            L"plan: the manifest C:\\pkg\\Update.sha256 cannot be read as a manifest: line 4 is not a "
            L"line of sha256sum: 64 hexadecimal digits, a space, a space or \"*\" and the file's path"},
        ManifestCase{
            "ListedFileAbsent",
            Listed(),
            [](FakePlanSystem& s) { s.files.erase(kText); },
            {FakePlanSystem::OpenFailure(kText), Damaged(kText)},
            ExitCode::PackageDamaged,
            L"plan: line 11: C:\\pkg\\files\\b.txt listed in the manifest, missing from the package: "
            L"expected sha256 " +
                kSum2 + L", actual (not read)"},
        // A file that opens but cannot be read to its end is refused as one
        // that cannot be opened.
        ManifestCase{"FileUnreadableToItsEnd",
                     Listed(),
                     [](FakePlanSystem& s) { s.digests.erase(kText); },
                     {FakePlanSystem::OpenFailure(kText),
                      Box{L"ファイル取得エラー",
                          L"コピーするファイルの取得に失敗しました。\n"
                          L"テキストに書かれているファイル名と実際のファイル名を比べてみてください\n\n"
                          L"[テキストに書かれているコピーしたいファイル名]  b.txt"}},
                     ExitCode::PlanRefused,
                     {}},
        ManifestCase{"PostProcessItemWithOtherContents",
                     Listed(),
                     [](FakePlanSystem& s) { s.digests[kAfter] = Sum(9); },
                     {Damaged(kAfter)},
                     ExitCode::PackageDamaged,
                     {}},
        // Never opened without a manifest (the item follows the last file
        // line), it is checked when the script ends.
        ManifestCase{"PostProcessItemAfterLastFileLine",
                     Listed(),
                     [](FakePlanSystem& s) { s.digests[kAfter] = Sum(9); },
                     {Damaged(kAfter)},
                     ExitCode::PackageDamaged,
                     {},
                     Script({"launch", "[SetParamter]", "Software\\Viewer", "None", "0", "message",
                             "%Root%\\files\\", "a.dll", "[SetPostProc]", "%Root%\\tools\\after.bat"})}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CopyPlanBuilder, ReadsEachFileOnceForItsSum) {
    // The post-process item is opened with every later file line, and a.dll
    // is planned twice: each is still read whole once.
    const Built result = Build(
        Script({"launch", "[SetPostProc]", "%Root%\\tools\\after.bat", "[SetParamter]", "Software\\Viewer",
                "None", "0", "message", "%Root%\\files\\", "a.dll", "b.txt", "a.dll"}),
        Package(), Listed());
    ASSERT_TRUE(result.built);
    // Each path is hashed only once, in the order of its first opening: a.dll, then after.bat,
    // then b.txt.
    EXPECT_EQ(result.system.hashed, (std::vector<std::wstring>{kDll, kAfter, kText}));
    // Each file line opens its source and then the post-process item, so after.bat is opened three
    // times and a.dll twice, yet each appears only once in hashed.
    EXPECT_EQ(result.system.opened, (std::vector<std::wstring>{kDll, kAfter, kText, kAfter, kDll, kAfter}));
}

TEST(CopyPlanBuilder, MalformedManifestRefusesBeforeAnyLine) {
    // An empty manifest lists no file, so it cannot be read as a manifest and the plan is refused
    // before any script line.
    const Built result = Build(kPackage, Package(), std::string());
    EXPECT_FALSE(result.built);
    // No file of the package is opened.
    EXPECT_TRUE(result.system.opened.empty());
    EXPECT_EQ(result.system.boxes, (std::vector<Box>{Damaged(L"C:\\pkg\\Update.sha256")}));
    EXPECT_EQ(result.log.back(), L"plan refused at line 1: the package is damaged or altered");
}

}  // namespace
}  // namespace velkast
