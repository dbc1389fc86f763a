// What velkast-pack leaves out of the folders it takes files from: what is
// never part of an application, unless --include-all asks for it, and what
// the description's "exclude" patterns name; each with a note.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackSandbox.h"
#include "tools/pack/PackText.h"

namespace velkast::pack::testing {
namespace {

// Beside texts/Report.txt and the description.
const std::vector<std::wstring> kTree = {
    L"new/app.exe",       L"new/.git/config",       L"new/.git/objects/ab", L"new/sub/Thumbs.db",
    L"new/sub/data.dat",  L"new/sub/old.bak",       L"new/Desktop.ini",     L"new/.DS_Store",
    L"new/~$manual.docx", L"new/docs/drafts/a.txt", L"new/docs/manual.txt", L"texts/.svn/entries",
};

// Each case has extra [package] lines, extra arguments, the files expected under pkg/files in the
// order Files returns them, and the note lines expected on standard error, in order.
struct ExclusionCase {
    const char* name;
    std::wstring excludes;  // lines of the description's [package]
    std::vector<std::wstring> args;
    std::vector<std::wstring> packed;  // below the package's files folder
    std::vector<std::wstring> notes;   // "{S}/" starts a sandbox path
};

// gtest uses this to report a failing case by its name rather than as a dump of the struct's
// bytes.
void PrintTo(const ExclusionCase& test, std::ostream* out) {
    *out << test.name;
}

// The names are listed in ascending order, and a folder is named once with a trailing backslash
// rather than file by file.
const std::wstring kNeverPart =
    L"{S}/new: note: left out, as never part of an application: \".DS_Store\", \".git\\\", "
    L"\"Desktop.ini\", \"sub\\Thumbs.db\", \"~$manual.docx\" (--include-all packs them)";
const std::wstring kNeverPartOfTexts =
    L"{S}/texts: note: left out, as never part of an application: \".svn\\\" (--include-all packs them)";

const std::vector<ExclusionCase> kCases = {
    {"NeverPartOfAnApplication",
     L"",
     {},
     {L"app.exe", L"docs/drafts/a.txt", L"docs/manual.txt", L"sub/data.dat", L"sub/old.bak"},
     {kNeverPartOfTexts, kNeverPart}},
    {"IncludeAll",
     L"",
     {L"--include-all"},
     {L".DS_Store", L".git/config", L".git/objects/ab", L"Desktop.ini", L"app.exe", L"docs/drafts/a.txt",
      L"docs/manual.txt", L"sub/Thumbs.db", L"sub/data.dat", L"sub/old.bak", L"~$manual.docx"},
     {}},
    // A name at any depth; a path below the source folder; folders only.
    {"DescriptionsPatterns",
     L"exclude = *.BAK\nexclude = docs/drafts/\nexclude = manual.*/\n",
     {},
     {L"app.exe", L"docs/manual.txt", L"sub/data.dat"},
     {kNeverPartOfTexts, kNeverPart,
      L"{S}/new: note: left out by the description's \"exclude\": \"docs\\drafts\\\", \"sub\\old.bak\""}},
    {"IncludeAllKeepsTheDescriptionsPatterns",
     L"",
     {L"--include-all", L"--exclude", L"sub\\*"},
     {L".DS_Store", L".git/config", L".git/objects/ab", L"Desktop.ini", L"app.exe", L"docs/drafts/a.txt",
      L"docs/manual.txt", L"~$manual.docx"},
     {L"{S}/new: note: left out by the description's \"exclude\": \"sub\\Thumbs.db\", \"sub\\data.dat\", "
      L"\"sub\\old.bak\""}},
};

class Exclusions : public ::testing::TestWithParam<ExclusionCase> {};

TEST_P(Exclusions, LeaveOutWhatIsNamedWithANote) {
    const ExclusionCase& test = GetParam();
    Sandbox sandbox;
    sandbox.File(L"texts/Report.txt");
    for (const std::wstring& file : kTree) {
        sandbox.File(file);
    }
    sandbox.Description(L"pack.ini", L"[package]\ninclude = texts\n" + test.excludes +
                                         L"[block]\nkey = Software\\Example\\App\ncheck = 1,app.exe\n"
                                         L"mode = required\nmessage = Not installed.\nfolder = files\n"
                                         L"source = new\n");
    std::vector<std::wstring> args = {sandbox.Text(L"pack.ini"), L"-o", sandbox.Text(L"pkg")};
    args.insert(args.end(), test.args.begin(), test.args.end());
    const CommandResult result = sandbox.Pack(args);
    ASSERT_EQ(result.status, 0) << Utf8(result.err) << Utf8(result.out);
    EXPECT_EQ(sandbox.Files(L"pkg/files"), test.packed);
    std::wstring notes;
    for (const std::wstring& note : test.notes) {
        // substr(4, ...) drops "{S}/", which is 4 characters, and keeps the path up to the first
        // colon. For example, "{S}/new: note..." gives "new", which is swapped for the sandbox's
        // text of that path and followed by everything from the colon on.
        notes += sandbox.Text(note.substr(4, note.find(L':') - 4)) + note.substr(note.find(L':')) + L"\n";
    }
    EXPECT_EQ(result.err, notes);
    // texts/.svn/entries reaches the package only when the case's first argument is --include-all.
    EXPECT_EQ(sandbox.Exists(L"pkg/.svn/entries"), !test.args.empty() && test.args[0] == L"--include-all");
}

INSTANTIATE_TEST_SUITE_P(Pack, Exclusions, ::testing::ValuesIn(kCases), [](const auto& test) {
    return std::string(test.param.name);
});

}  // namespace
}  // namespace velkast::pack::testing
