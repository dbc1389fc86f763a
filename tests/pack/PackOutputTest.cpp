// The folder that velkast-pack writes a package into, on real folders: it
// replaces a package that it wrote, or an empty folder, and nothing else;
// never the current folder, the description's or a source's, nor a folder
// above them. What it refuses is left as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PackSandbox.h"
#include "tools/pack/PackOutput.h"
#include "tools/pack/PackText.h"

namespace velkast::pack::testing {
namespace {

// The project's description, at project/pack.ini, and its sources.
const std::wstring kDescription =
    L"[package]\n"
    L"include = texts\n"
    L"[block]\n"
    L"key = Software\\Example\\App\n"
    L"check = 1,app.exe\n"
    L"mode = required\n"
    L"message = Not installed.\n"
    L"folder = files\n"
    L"source = sources/new\n";

const std::wstring kNothing = L"velkast-pack: nothing written\n";
const std::wstring kOwnFolder =
    L": a package is written into a folder of its own, and this one would be replaced; "
    L"give --output a new folder\n";

// messages builds the expected standard error from the sandbox, since its paths are known only
// once it exists; status defaults to 0, a success.
struct ReplaceCase {
    const char* name;
    std::function<void(Sandbox&)> prepare;  // besides the project
    std::wstring output;                    // below the sandbox, or "." for the current folder
    std::wstring current;                   // the current folder, below the sandbox
    int status = 0;
    std::function<std::wstring(const Sandbox&)> messages;
    std::vector<std::wstring> kept;  // files that must still be there afterwards
};

void PrintTo(const ReplaceCase& test, std::ostream* out) {
    *out << test.name;
}

const std::vector<ReplaceCase> kReplaceCases = {
    {"APackageItWrote",
     [](Sandbox& s) {
         // An ASSERT inside the lambda returns only from the lambda, so the test itself goes on
         // after a failed first pack.
         ASSERT_EQ(s.Pack({s.Text(L"project/pack.ini"), L"-o", s.Text(L"pkg")}).status, 0);
         // The stale file must be gone after the replacing run, as checked near the end of the
         // test.
         s.File(L"pkg/stale.txt", "from the package before");
     },
     L"pkg",
     L"",
     0,
     [](const Sandbox&) { return std::wstring(); },
     {}},
    {"AnEmptyFolder",
     [](Sandbox& s) { s.Folder(L"pkg"); },
     L"pkg",
     L"",
     0,
     [](const Sandbox&) { return std::wstring(); },
     {}},
    {"AFolderOfDocuments",
     [](Sandbox& s) { s.File(L"my-documents/letter.txt", "dear"); },
     L"my-documents",
     L"",
     2,
     [](const Sandbox& s) {
         return s.Text(L"my-documents") +
                L": error: exists and is no package that velkast-pack wrote (it has no velkast-pack.txt) nor "
                L"an empty folder: velkast-pack replaces no other folder, so that nothing of it is lost; "
                L"give "
                L"--output a new folder\n" +
                kNothing;
     },
     {L"my-documents/letter.txt"}},
    // A file of that name that velkast-pack did not write is no marker.
    {"AFolderWithAnotherFileOfTheMarkersName",
     [](Sandbox& s) { s.File(L"tools/velkast-pack.txt", "how to run velkast-pack"); },
     L"tools",
     L"",
     2,
     [](const Sandbox& s) {
         // The marker's name alone is not enough: this file has the name but other content, and
         // the folder is still refused.
         return s.Text(L"tools") +
                L": error: exists and is no package that velkast-pack wrote (it has no velkast-pack.txt) nor "
                L"an empty folder: velkast-pack replaces no other folder, so that nothing of it is lost; "
                L"give "
                L"--output a new folder\n" +
                kNothing;
     },
     {L"tools/velkast-pack.txt"}},
    {"TheCurrentFolder",
     [](Sandbox& s) { s.File(L"work/notes.txt", "notes"); },
     L".",
     L"work",
     2,
     [](const Sandbox& s) {
         // An output of "." is reported as the full path of the current folder.
         return s.Text(L"work") + L": error: is the current folder" + kOwnFolder + kNothing;
     },
     {L"work/notes.txt"}},
    {"AFolderAboveTheCurrentOne",
     [](Sandbox& s) { s.File(L"work/deeper/notes.txt", "notes"); },
     L"work",
     L"work/deeper",
     2,
     [](const Sandbox& s) {
         return s.Text(L"work") + L": error: holds the current folder, " + s.Text(L"work/deeper") +
                kOwnFolder + kNothing;
     },
     {L"work/deeper/notes.txt"}},
    // Even when it is a package that velkast-pack wrote.
    {"TheDescriptionsFolder",
     [](Sandbox& s) { s.File(L"project/velkast-pack.txt", MarkerText()); },
     L"project",
     L"",
     2,
     [](const Sandbox& s) {
         // Three errors come in this order before the run gives up: the two overlaps with the
         // source folders, then the description's folder. The checks go on past the first error.
         return s.Text(L"project") + L": error: the package folder and the folder " +
                s.Text(L"project/texts") + L", whose files it takes, lie one inside the other\n" +
                s.Text(L"project") + L": error: the package folder and the folder " +
                s.Text(L"project/sources/new") + L", whose files it takes, lie one inside the other\n" +
                s.Text(L"project") + L": error: is the folder of the description" + kOwnFolder + kNothing;
     },
     {L"project/pack.ini"}},
    {"AFolderAboveTheSources",
     nullptr,
     L"project/sources",
     L"",
     2,
     [](const Sandbox& s) {
         // A null prepare means only the project is set up.
         return s.Text(L"project/sources") + L": error: the package folder and the folder " +
                s.Text(L"project/sources/new") + L", whose files it takes, lie one inside the other\n" +
                kNothing;
     },
     {L"project/sources/new/app.exe"}},
    {"AFolderAboveTheDescription",
     nullptr,
     L"",
     L"",
     2,
     [](const Sandbox& s) {
         // An empty output is the sandbox folder itself; the test expects it printed as the
         // parent_path of Path(L"").
         const std::wstring root = TextOf(s.Path(L"").parent_path());
         return root + L": error: the package folder and the folder " + s.Text(L"project/texts") +
                L", whose files it takes, lie one inside the other\n" + root +
                L": error: the package folder and the folder " + s.Text(L"project/sources/new") +
                L", whose files it takes, lie one inside the other\n" + root +
                L": error: holds the folder of the description, " + s.Text(L"project") + kOwnFolder +
                kNothing;
     },
     {L"project/pack.ini"}},
};

class Replacing : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacing, OnlyItsOwnPackagesOrAnEmptyFolder) {
    const ReplaceCase& test = GetParam();
    Sandbox sandbox;
    sandbox.Description(L"project/pack.ini", kDescription);
    sandbox.File(L"project/texts/Report.txt", "report");
    sandbox.File(L"project/sources/new/app.exe", "new app");
    if (test.prepare) {
        test.prepare(sandbox);
    }
    // The current folder is put back right after the run and before any check, so expectations
    // that fail do not leave later tests running inside the sandbox.
    const std::filesystem::path before = std::filesystem::current_path();
    if (!test.current.empty()) {
        std::filesystem::current_path(sandbox.Path(test.current));
    }
    // "." is passed unchanged, so the tool resolves it against the current folder itself.
    const std::wstring output = test.output == L"." ? test.output : sandbox.Text(test.output);
    const CommandResult result =
        sandbox.Pack({sandbox.Text(L"project/pack.ini"), L"-o", output, L"--replace"});
    std::filesystem::current_path(before);

    EXPECT_EQ(result.status, test.status) << Utf8(result.err);
    EXPECT_EQ(result.err, test.messages(sandbox));
    for (const std::wstring& file : test.kept) {
        EXPECT_TRUE(sandbox.Exists(file)) << Utf8(file);
    }
    // After a successful run, the package holds the new file and the marker, and neither the stale
    // file nor the set-aside folder is left.
    if (test.status == 0) {
        EXPECT_EQ(sandbox.Read(test.output + L"/files/app.exe"), "new app");
        EXPECT_EQ(sandbox.Read(test.output + L"/" + kMarkerFileName), MarkerText());
        EXPECT_FALSE(sandbox.Exists(test.output + L"/stale.txt"));
        EXPECT_FALSE(sandbox.Exists(test.output + L".velkast-old"));
    }
    // No case, whether it succeeds or is refused, leaves a staging folder behind.
    EXPECT_FALSE(sandbox.Exists(test.output + L".velkast-tmp"));
}

INSTANTIATE_TEST_SUITE_P(Pack, Replacing, ::testing::ValuesIn(kReplaceCases), [](const auto& test) {
    return std::string(test.param.name);
});

// A folder of the staging folder's name that velkast-pack did not write is
// left alone, and the run refused.
TEST(PackOutput, LeavesAForeignFolderBesideTheTarget) {
    Sandbox sandbox;
    sandbox.Description(L"project/pack.ini", kDescription);
    sandbox.File(L"project/texts/Report.txt", "report");
    sandbox.File(L"project/sources/new/app.exe", "new app");
    // The staging folder's name is taken by a folder without the marker, so the tool must neither
    // write into it nor remove it.
    sandbox.File(L"pkg.velkast-tmp/plans.txt", "mine");
    const CommandResult result =
        sandbox.Pack({sandbox.Text(L"project/pack.ini"), L"-o", sandbox.Text(L"pkg")});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              sandbox.Text(L"pkg.velkast-tmp") +
                  L": error: stands where velkast-pack keeps a package while it works, but has no "
                  L"velkast-pack.txt: velkast-pack did not write it and leaves it alone; move it "
                  L"away, then run velkast-pack again\n" +
                  kNothing);
    EXPECT_EQ(sandbox.Read(L"pkg.velkast-tmp/plans.txt"), "mine");
    // The run is refused before the target is created.
    EXPECT_FALSE(sandbox.Exists(L"pkg"));
}

}  // namespace
}  // namespace velkast::pack::testing
