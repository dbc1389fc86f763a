// What velkast-pack refuses, or warns about, with its messages: what the
// script format cannot carry or the updater would read otherwise, and
// packages that the updater would refuse. A refused run leaves nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PackSandbox.h"
#include "tools/pack/PackText.h"

namespace velkast::pack::testing {
namespace {

// A description with one block of the files in "new", its lines given from
// line 8 on, and perhaps more.
std::wstring OneBlock(const std::wstring& lines = L"",
                      const std::wstring& mode = L"optional",
                      const std::wstring& more = L"") {
    return L"[package]\n"
           L"include = texts\n"
           L"[block]\n"
           L"key = Software\\Example\\App\n"
           L"mode = " +
           mode +
           L"\n"
           L"folder = files\n"
           L"source = new\n" +
           lines + more;
}

// One parameterised refusal case: what it adds to the sandbox, the description, extra arguments,
// and the expected stderr and status.
struct Refusal {
    const char* name;
    // May be null, as in cases that need only the description; the test calls it only when it is
    // set.
    std::function<void(Sandbox&)> prepare;  // besides texts/Report.txt and new/app.exe
    std::wstring description;
    // These follow the defaults, so a later --output here takes the place of "pkg".
    std::vector<std::wstring> args;  // besides the description and --output pkg; "{S}/" starts a sandbox path
    // The messages, with the sandbox's paths through the sandbox.
    std::function<std::wstring(const Sandbox&)> messages;
    // 2 means refused, and the test then checks that pkg is as it was. 1 (warnings) and 0 both
    // require pkg/Update.up to be written.
    int status = 2;
    // Cases with such names are skipped on Windows, where the file cannot be created.
    bool posixNames = false;  // names that Windows cannot give a file
};

// Lets gtest show a failing parameter by its name rather than dumping the struct's bytes.
void PrintTo(const Refusal& test, std::ostream* out) {
    *out << test.name;
}

// Formats a position in the description as "path:line", the way the messages point at it.
std::wstring Ini(const Sandbox& s, int line) {
    return s.Text(L"pack.ini") + L":" + std::to_wstring(line);
}

// The last line of stderr in every case whose status is 2.
const std::wstring kNothing = L"velkast-pack: nothing written\n";

const std::vector<Refusal> kRefusals = {
    {"MoreThan2048Files",
     [](Sandbox& s) {
         // Files f2 to f2049 make 2048, and with new/app.exe that gives 2049 file lines, one over
         // the limit.
         for (int i = 2; i <= 2049; ++i) {
             s.File(L"new/f" + std::to_wstring(i) + L".dat");
         }
     },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         return s.Text(L"pack.ini") +
                L": error: 2049 file lines can be accepted in one run: the updater takes 2048 at most\n" +
                kNothing;
     }},
    // An exclusive block whose install root is verified ends the pass at the
    // next block: one run takes the lines before it and its own.
    {"ExclusiveBlockAfterOthersCountsWithThem",
     [](Sandbox& s) {
         // Here 1024 files plus app.exe make 1025 lines per block. Both blocks take source "new",
         // so the optional block's 1025 and the exclusive block's 1025 are counted together as
         // 2050.
         for (int i = 2; i <= 1025; ++i) {
             s.File(L"new/f" + std::to_wstring(i) + L".dat");
         }
     },
     OneBlock(L"",
              L"optional",
              L"[block]\nkey = Software\\Example\\Other\ncheck = 1,app.exe\nmode = exclusive\nfolder = "
              L"files\nsource = new\n"),
     {},
     [](const Sandbox& s) {
         return s.Text(L"pack.ini") +
                L": error: 2050 file lines can be accepted in one run: the updater takes 2048 at most\n" +
                kNothing;
     }},
    {"ExclusiveBlocksFirstCountApart",
     [](Sandbox& s) {
         // The same 1025 lines in each block. Since both blocks are exclusive, they are counted
         // apart, no limit is passed, and the run only adds a note about the second header (status
         // 0).
         for (int i = 2; i <= 1025; ++i) {
             s.File(L"new/f" + std::to_wstring(i) + L".dat");
         }
     },
     L"[package]\ninclude = texts\n"
     L"[block]\nkey = Software\\Example\\App\ncheck = 1,app.exe\nmode = exclusive\nfolder = files\nsource = "
     L"new\n"
     L"[block]\nkey = Software\\Example\\Other\ncheck = 1,app.exe\nmode = exclusive\nfolder = files\nsource "
     L"= "
     L"new\n",
     {},
     [](const Sandbox& s) {
         return s.Text(L"pkg/Update.up") +
                L":1035: note: the block at line 1035 is exclusive and its install root is valid: the "
                L"updater "
                L"stops reading at this header and ignores lines 1035 to 2065\n";
     },
     0},
    {"FileNameOutsideCodePage932",
     [](Sandbox& s) { s.File(L"new/café.txt"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         // "é" has no code in code page 932, so the name is refused, not replaced.
         return s.Text(L"new/café.txt") +
                L": error: its file line \"café.txt\" cannot be written as it is: code page 932 cannot "
                L"represent "
                L"\"é\" (U+00E9)\n" +
                kNothing;
     }},
    // Names as macOS writes them are packed in the form that code page 932 holds.
    {"DecomposedNames",
     [](Sandbox& s) { s.File(L"new/\u30CF\u309A\u30C3\u30C1/\u304B\u3099.txt"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         const std::wstring how =
             L": note: its name is decomposed (NFD, as macOS writes names), which code page "
             L"932 cannot represent: it is packed composed (NFC), as ";
         return s.Text(L"new/\u30CF\u309A\u30C3\u30C1") + how + L"\"\u30D1\u30C3\u30C1\"\n" +
                s.Text(L"new/\u30CF\u309A\u30C3\u30C1/\u304B\u3099.txt") + how + L"\"\u304C.txt\"\n";
     },
     0},
    {"YenSignAndWaveDashInAMessage",
     nullptr,
     OneBlock(L"message = \u00A5100\u301C\n"),
     {},
     [](const Sandbox& s) {
         // Both characters have fullwidth forms that code page 932 holds, so each error names its
         // replacement: U+FFE5 for U+00A5 and U+FF5E for U+301C.
         return Ini(s, 8) +
                L": error: the message \"\u00A5100\u301C\" cannot be written as it is: code page 932 cannot "
                L"represent \"\u00A5\" (U+00A5), \"\u301C\" (U+301C): write \"\uFFE5\" (U+FFE5) for "
                L"\"\u00A5\", "
                L"\"\uFF5E\" (U+FF5E) for \"\u301C\"\n" +
                kNothing;
     }},
    {"MessageOutsideCodePage932",
     nullptr,
     OneBlock(L"message = Ünïcode ☃ ✓\n"),
     {},
     [](const Sandbox& s) {
         // Unlike the case above, these characters get no replacement; every one of them is listed
         // in the order met.
         return Ini(s, 8) +
                L": error: the message \"Ünïcode ☃ ✓\" cannot be written as it is: code page 932 cannot "
                L"represent "
                L"\"Ü\" (U+00DC), \"ï\" (U+00EF), \"☃\" (U+2603), \"✓\" (U+2713)\n" +
                kNothing;
     }},
    {"FileLineBeginningWithATab",
     [](Sandbox& s) { s.File(L"new/\tindented.txt"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         // The TAB is shown escaped as "\t" in the quoted name. posixNames is set because Windows
         // cannot create this name.
         return s.Text(L"new/\tindented.txt") +
                L": error: its file line \"\\tindented.txt\" cannot be written as it is: it begins with a "
                L"TAB: the "
                L"updater reads no text from such a line\n" +
                kNothing;
     },
     2,
     true},
    {"FileLineReadAsABlockHeader",
     [](Sandbox& s) { s.File(L"new/sub/x.dat"), s.File(L"new/[SetParamter]"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         return s.Text(L"new/[SetParamter]") +
                L": error: its file line \"[SetParamter]\" would read as a block header\n" + kNothing;
     }},
    {"NameThatWindowsCannotHold",
     [](Sandbox& s) { s.File(L"new/what?.txt"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         // Only a file system that allows "?" can hold this name, so the case is skipped on
         // Windows.
         return s.Text(L"new/what?.txt") +
                L": error: the name \"what?.txt\" cannot be copied to Windows: the character \"?\", which "
                L"Windows "
                L"does not allow in a name\n" +
                kNothing;
     },
     2,
     true},
    {"MessageCutByAComment",
     nullptr,
     OneBlock(L"message = See https://example.com/help\n"),
     {},
     [](const Sandbox& s) {
         // The "//" of the URL is what cuts the message; the updater keeps "See https:".
         return Ini(s, 8) +
                L": error: the message \"See https://example.com/help\" cannot be written as it is: \"//\" "
                L"starts a "
                L"comment in it: the updater reads only \"See https:\"\n" +
                kNothing;
     }},
    {"CheckListSplitByATab",
     nullptr,
     OneBlock(L"check = 1,app.exe\tdata\n"),
     {},
     [](const Sandbox& s) {
         // The TAB is shown escaped in the quoted list, and only the part before it, "1,app.exe",
         // would be read.
         return Ini(s, 8) +
                L": error: the check list \"1,app.exe\\tdata\" cannot be written as it is: a TAB ends the "
                L"updater's "
                L"field in it: the updater reads only \"1,app.exe\"\n" +
                kNothing;
     }},
    {"MessageOver1023Bytes",
     nullptr,
     OneBlock(L"message = " + std::wstring(600, L'あ') + L"\n"),
     {},
     [](const Sandbox& s) {
         // Each "あ" takes 2 bytes in code page 932, so 600 make 1200. The 1023-byte field limit
         // holds 511 of them (1022 bytes), since a 512th would need 1024.
         return Ini(s, 8) + L": error: the message \"" + std::wstring(600, L'あ') +
                L"\" cannot be written as it is: it is too long, 600 characters and 1200 bytes in code page "
                L"932: "
                L"the updater takes at most 1023 characters of a line with its line end and 1023 bytes of a "
                L"field, "
                L"so it reads only the first 511 characters\n" +
                kNothing;
     }},
    {"CheckListOver1023Characters",
     nullptr,
     OneBlock(L"check = 1," + std::wstring(1022, L'x') + L"\n"),
     {},
     [](const Sandbox& s) {
         // "1," plus 1022 x's is 1024 single-byte characters, so the field limit of 1023 cuts off
         // the last one.
         return Ini(s, 8) + L": error: the check list \"1," + std::wstring(1022, L'x') +
                L"\" cannot be written as it is: it is too long, 1024 characters and 1024 bytes in code page "
                L"932: "
                L"the updater takes at most 1023 characters of a line with its line end and 1023 bytes of a "
                L"field, "
                L"so it reads only the first 1023 characters\n" +
                kNothing;
     }},
    // A source path under a package folder of 100 characters (files\ and a
    // name of 154 reach 260), then under one of 99.
    {"SourcePathOf260Characters",
     [](Sandbox& s) { s.File(L"new/" + std::wstring(154, L'n')); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         // A folder of 100 plus "files\" and 154 n's (160) makes 260. At most 259 fit, so 159 are
         // left. With --package-folder-length 99 the total is 259 and the next case passes.
         return s.Text(L"new/" + std::wstring(154, L'n')) +
                L": error: unpacked into a folder of 100 characters (--package-folder-length), its source "
                L"path "
                L"is 260 characters long: the updater opens no path of 260 characters or more; 159 are left "
                L"for \"files\\" +
                std::wstring(154, L'n') + L"\", which has 160\n" + kNothing;
     }},
    {"SourcePathUnderAShorterPackageFolder",
     [](Sandbox& s) { s.File(L"new/" + std::wstring(154, L'n')); },
     OneBlock(),
     {L"--package-folder-length", L"99"},
     [](const Sandbox&) { return std::wstring(); },
     0},
    // A destination under an install root of 64 characters (a name of 196
    // reaches 260), then under one of 63.
    {"InstalledPathOf260Characters",
     [](Sandbox& s) { s.File(L"new/" + std::wstring(196, L'n')); },
     OneBlock(),
     {L"--package-folder-length", L"3"},
     [](const Sandbox& s) {
         // The root of 64 plus a 196-character name makes 260, so 195 are left.
         // --package-folder-length 3 keeps the source path short, so only the installed path is
         // reported.
         return s.Text(L"new/" + std::wstring(196, L'n')) +
                L": error: installed under an install root of 64 characters (--root-length), its path is 260 "
                L"characters long: Windows copies to no path of 260 characters or more; 195 are left for \"" +
                std::wstring(196, L'n') + L"\", which has 196\n" + kNothing;
     }},
    {"InstalledPathUnderAShorterRoot",
     [](Sandbox& s) { s.File(L"new/" + std::wstring(196, L'n')); },
     OneBlock(),
     {L"--root-length", L"63", L"--package-folder-length", L"3"},
     [](const Sandbox&) { return std::wstring(); },
     0},
    {"EmptyFolders",
     [](Sandbox& s) { s.Folder(L"new/empty"), s.Folder(L"new/hollow/inner"), s.Folder(L"texts/unused"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         return s.Text(L"new/empty") +
                L": warning: an empty folder: a script names files only, so the update cannot make it\n" +
                s.Text(L"new/hollow") +
                L": warning: an empty folder: a script names files only, so the update cannot make it\n";
     },
     1},
    // Other formats take these for comments; here they would be part of the value.
    {"CommentsAfterValues",
     nullptr,
     OneBlock(
         L"check = 1,app.exe ; the main program\nmessage = Not installed.\t# the box\ncomment = a ; b\n"),
     {},
     [](const Sandbox& s) {
         const std::wstring why =
             L"\" after a blank: a comment stands only on a line of its own, and here it "
             L"would be part of the value; move it to a line of its own\n";
         return Ini(s, 8) + L": error: the value of \"check\", \"1,app.exe ; the main program\", holds \";" +
                why + Ini(s, 9) +
                L": error: the value of \"message\", \"Not installed.\\t# the box\", holds \"#" + why +
                kNothing;
     }},
    {"RegistryKeysTheRegistryDoesNotTake",
     nullptr,
     L"[package]\ninclude = texts\n"
     L"[block]\nkey = Software/Example/App\nmode = optional\nfolder = files\nsource = new\n"
     L"[block]\nkey = \\Software\\Example\\Other\nmode = optional\nfolder = files\nsource = new\n",
     {},
     [](const Sandbox& s) {
         return Ini(s, 4) +
                L": error: the registry key \"Software/Example/App\" holds \"/\", which the registry takes "
                L"as part "
                L"of a name, not between two: write \"Software\\Example\\App\"\n" +
                Ini(s, 9) +
                L": error: the registry key \"\\Software\\Example\\Other\" begins with \"\\\": the updater "
                L"opens "
                L"it below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, where no key begins so; write "
                L"\"Software\\Example\\Other\"\n" +
                kNothing;
     }},
    {"CheckListNamesThatNoInstallRootHolds",
     nullptr,
     OneBlock(L"check = 1, app.exe,C:\\App\\app.exe,\\data\n"),
     {},
     [](const Sandbox& s) {
         const std::wstring list = L"the check list \"1, app.exe,C:\\App\\app.exe,\\data\" names ";
         const std::wstring absolute =
             L", an absolute path: the updater looks for each name below the install "
             L"root; write it relative to the install root\n";
         return Ini(s, 8) + L": error: " + list +
                L"\" app.exe\" with a space before or after it: the updater looks for the name with its "
                L"spaces; write \"1,app.exe,C:\\App\\app.exe,\\data\"\n" +
                Ini(s, 8) + L": error: " + list + L"\"C:\\App\\app.exe\"" + absolute + Ini(s, 8) +
                L": error: " + list + L"\"\\data\"" + absolute + kNothing;
     }},
    // A required block that never looks for its application would make a
    // removed application's folder again; "check = none" says that it may.
    {"RequiredBlockWithoutACheckList",
     nullptr,
     OneBlock(L"message = Not installed.\n", L"required"),
     {},
     [](const Sandbox& s) {
         return Ini(s, 3) +
                L": error: the block is required and has no check list: the updater copies into whatever "
                L"folder INSTALLDIR names, even that of an application since removed, which it makes again; "
                L"give names that only the application's folder holds (\"check = 1,app.exe\"), or write "
                L"\"check = none\" to take INSTALLDIR as it is\n" +
                kNothing;
     }},
    {"ExclusiveBlockWithCheckNoneWrittenOut",
     nullptr,
     OneBlock(L"check = none\n", L"exclusive"),
     {},
     [](const Sandbox& s) {
         // The same case as a required block without checks, but exclusive with an explicit "none"
         // is only warned about, with status 1.
         return Ini(s, 8) +
                L": warning: the block is exclusive and \"check = none\": the updater copies into whatever "
                L"folder INSTALLDIR names, even that of an application since removed, which it makes again\n";
     },
     1},
    {"DescriptionMistakes",
     nullptr,
     L"[package]\n"
     L"include = texts\n"
     L"launch = readme.txt\n"
     L"title = a]b\n"
     L"[blocks]\n"
     L"[block]\n"
     L"key = HKLM\\Software\\Example\n"
     L"mode = sometimes\n"
     L"mesage = hello\n"
     L"folder = ../files\n"
     L"source = new\n"
     L"[block]\n"
     L"key = Software\\Example\\Other\n"
     L"mode = required\n"
     L"mode = 1\n"
     L"source = new\n",
     {},
     [](const Sandbox& s) {
         return Ini(s, 5) +
                L": error: unknown section \"[blocks]\": the sections are [package], [block] and "
                L"[postprocess]\n" +
                Ini(s, 9) +
                L": error: unknown key \"mesage\" here: this section takes key, check, mode, message, "
                L"folder, "
                L"source and comment\n" +
                Ini(s, 15) + L": error: \"mode\" is given twice in this section (first at line 14)\n" +
                Ini(s, 7) +
                L": error: the registry key \"HKLM\\Software\\Example\" names its hive: the updater looks "
                L"under "
                L"HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE itself, so write the key without it\n" +
                Ini(s, 8) +
                L": error: the mode \"sometimes\" is none of required, exclusive, optional or a number from "
                L"0 to "
                L"255\n" +
                Ini(s, 10) + L": error: the folder \"../files\" climbs out of the package\n" + Ini(s, 12) +
                L": error: the block is required and has no check list: the updater copies into whatever "
                L"folder INSTALLDIR names, even that of an application since removed, which it makes again; "
                L"give names that only the application's folder holds (\"check = 1,app.exe\"), or write "
                L"\"check = none\" to take INSTALLDIR as it is\n" +
                Ini(s, 12) +
                L": error: a required block needs a message: the updater shows it when the application is "
                L"not "
                L"installed\n" +
                Ini(s, 12) +
                L": error: the block has a source but no folder: name the package folder for its files "
                L"(\"folder "
                L"=\" with nothing for the package's own)\n" +
                Ini(s, 3) +
                L": error: the launch document \"readme.txt\" is no file of the package: include it, or name "
                L"one "
                L"that a block ships\n" +
                Ini(s, 3) +
                L": error: the updater would read the launch line \"[a]b]readme.txt\" as naming \"b\": \"]\" "
                L"ends "
                L"the title and the document\n" +
                kNothing;
     }},
    {"PackageNamesTwice",
     [](Sandbox& s) { s.File(L"texts/Update.up"), s.File(L"texts/files/APP.EXE"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         // texts/files/APP.EXE comes first, so new/app.exe, mapped to files\app.exe, is reported
         // as clashing with it.
         return s.Text(L"texts/Update.up") +
                L": error: would be \"Update.up\" in the package, which velkast-pack writes itself\n" +
                s.Text(L"new/app.exe") +
                L": error: would be \"files\\APP.EXE\" in the package, which is already \"" +
                s.Text(L"texts/files/APP.EXE") +
                L"\" (Windows takes \"files\\app.exe\" for the same name)\n" + kNothing;
     }},
    {"NoProgramFile",
     nullptr,
     OneBlock(),
     {L"--velkast", L"{S}/missing/Velkast.exe"},
     [](const Sandbox& s) {
         // "{S}/" is replaced with the sandbox path, so the message names the sandbox's
         // missing/Velkast.exe.
         return s.Text(L"missing/Velkast.exe") +
                L": error: no such program file: give the updater's Velkast.exe with --velkast PATH\n" +
                kNothing;
     }},
    {"PackageInsideItsSource",
     nullptr,
     OneBlock(),
     {L"--output", L"{S}/new/pkg"},
     [](const Sandbox& s) {
         // This --output comes after the default one, and the message shows it is the one taken.
         return s.Text(L"new/pkg") + L": error: the package folder and the folder " + s.Text(L"new") +
                L", whose files it takes, lie one inside the other\n" + kNothing;
     }},
    {"PackageFolderExists",
     [](Sandbox& s) { s.File(L"pkg/old.txt"); },
     OneBlock(),
     {},
     [](const Sandbox& s) {
         // An existing pkg with no velkast-pack.txt and with content is refused. The test then
         // checks that pkg is still there.
         return s.Text(L"pkg") +
                L": error: exists and is no package that velkast-pack wrote (it has no velkast-pack.txt) nor "
                L"an empty folder: velkast-pack replaces no other folder, so that nothing of it is lost; "
                L"give "
                L"--output a new folder\n" +
                kNothing;
     }},
    // The updater itself would refuse these: check mode 0 without names
    // verifies no install root, and a given one lacks a name of the list.
    {"RefusedByTheChecker",
     nullptr,
     OneBlock(L"check = 0\nmessage = Not installed.\n", L"required"),
     {},
     [](const Sandbox& s) {
         const std::wstring script = s.Text(L"pkg/Update.up");
         return script +
                L":5: error: required block without a valid install root (the check list rejects the install "
                L"root C:\\Program Files (x86)\\Assumed root 1__________________________\\: check mode 0 "
                L"without names verifies nothing): the updater shows \"Not installed.\" and stops\n" +
                script +
                L":5: warning: check mode 0 without names never verifies the install root: name a file or "
                L"folder of the application after it, or write \"None\"\n" +
                script +
                L": error: the updater would refuse this package, as the checker's error above says\n" +
                kNothing;
     }},
    {"RefusedByTheCheckerWithAGivenRoot",
     [](Sandbox& s) { s.Folder(L"installed"); },
     OneBlock(L"check = 1,app.exe\nmessage = Not installed.\n", L"required"),
     {L"--installdir", L"software\\example\\app={S}/installed"},
     [](const Sandbox& s) {
         const std::wstring script = s.Text(L"pkg/Update.up");
         // The key is given in lower case and still selects the block's root. The folder is empty,
         // so the "app.exe" check fails.
         return script +
                L":5: error: required block without a valid install root (the check list rejects the install "
                L"root " +
                s.Text(L"installed/") +
                L": \"app.exe\" does not exist): the updater shows \"Not installed.\" " + L"and stops\n" +
                script +
                L": error: the updater would refuse this package, as the checker's error above says\n" +
                kNothing;
     }},
};

// Parameterised over kRefusals; each element is one Refusal.
class Refusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refusals, SayWhyAndLeaveNothingHalfDone) {
    const Refusal& test = GetParam();
#ifdef _WIN32
    if (test.posixNames) {
        GTEST_SKIP() << "Windows cannot give a file this name";
    }
#endif
    Sandbox sandbox;
    sandbox.File(L"texts/Report.txt");
    sandbox.File(L"new/app.exe");
    if (test.prepare) {
        test.prepare(sandbox);
    }
    sandbox.Description(L"pack.ini", test.description);
    std::vector<std::wstring> args = {sandbox.Text(L"pack.ini"), L"--output", sandbox.Text(L"pkg")};
    // Each argument is copied so that it can be rewritten.
    for (std::wstring arg : test.args) {
        if (const std::size_t at = arg.find(L"{S}/"); at != std::wstring::npos) {
            // at + 4 skips the four characters of "{S}/". For example, "{S}/missing/Velkast.exe"
            // becomes sandbox.Text(L"missing/Velkast.exe").
            arg = arg.substr(0, at) + sandbox.Text(arg.substr(at + 4));
        }
        args.push_back(arg);
    }
    // Taken before the run, so that a refusal can be checked to have neither made nor removed pkg.
    const bool existed = sandbox.Exists(L"pkg");
    const CommandResult result = sandbox.Pack(args);
    // On a wrong status, stdout is printed to show what the run did.
    EXPECT_EQ(result.status, test.status) << Utf8(result.out);
    EXPECT_EQ(result.err, test.messages(sandbox));
    // Neither working folder may remain after any outcome, whether refused, warned or written.
    EXPECT_FALSE(sandbox.Exists(L"pkg.velkast-tmp"));
    EXPECT_FALSE(sandbox.Exists(L"pkg.velkast-old"));
    if (test.status == 2) {
        EXPECT_EQ(sandbox.Exists(L"pkg"), existed);
        // A refused run must not report writing anything.
        EXPECT_EQ(result.out.find(L"wrote "), std::wstring::npos);
    } else {
        EXPECT_TRUE(sandbox.Exists(L"pkg/Update.up"));
    }
}

// gtest takes only letters, digits and underscores in these names, and each name in kRefusals
// keeps to that.
INSTANTIATE_TEST_SUITE_P(Pack, Refusals, ::testing::ValuesIn(kRefusals), [](const auto& test) {
    return std::string(test.param.name);
});

// Two files whose names differ in case only, beyond ASCII too, are one file
// on Windows: the second would overwrite the first at the user's machine.
// Only a file system that tells the names apart can hold both.
TEST(PackNames, ThatDifferInCaseOnlyAreOneName) {
#ifdef _WIN32
    // Both names of a pair cannot be created here, so the case cannot be set up.
    GTEST_SKIP() << "Windows holds no two such names in one folder";
#endif
    const struct {
        std::wstring first;  // as velkast-pack meets them
        std::wstring second;
    } pairs[] = {
        {L"ＲＥＡＤＭＥ.txt", L"ｒｅａｄｍｅ.txt"}, {L"ДАННЫЕ", L"данные"}, {L"Ω", L"ω"}, {L"Ⅳ", L"ⅳ"},
        {L"ＤＬＬ/x.dll", L"ｄｌｌ/x.dll"},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(Utf8(pair.second));
        Sandbox sandbox;
        sandbox.File(L"texts/Report.txt");
        // The first name is created first. The expected error reports the second against it.
        sandbox.File(L"new/" + pair.first);
        sandbox.File(L"new/" + pair.second);
        sandbox.Description(L"pack.ini", OneBlock());
        const CommandResult result =
            sandbox.Pack({sandbox.Text(L"pack.ini"), L"--output", sandbox.Text(L"pkg")});
        // Turns a sandbox-relative name into its package form under "files\", with backslashes.
        const auto inPackage = [](std::wstring name) {
            std::replace(name.begin(), name.end(), L'/', L'\\');
            return L"files\\" + name;
        };
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, sandbox.Text(L"new/" + pair.second) + L": error: would be \"" +
                                  inPackage(pair.first) + L"\" in the package, which is already \"" +
                                  sandbox.Text(L"new/" + pair.first) + L"\" (Windows takes \"" +
                                  inPackage(pair.second) + L"\" for the same name)\n" + kNothing);
        // A refused run leaves no package behind.
        EXPECT_FALSE(sandbox.Exists(L"pkg"));
    }
}

}  // namespace
}  // namespace velkast::pack::testing
