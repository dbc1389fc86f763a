/*
 * Gives each test a fresh folder under the system's temporary folder, with the program image
 * already at tool/Velkast.exe, and deletes it with everything in it when the Sandbox is destroyed.
 * Every accessor takes a path relative to that root, written with "/", and turns it into a full
 * native path through Path, so File, Read, Exists, Files and Pack all name the same places.
 * Contents makes repeatable binary file bodies for the tests that compare copies byte for byte.
 */
#include "PackSandbox.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "ProgramImage.h"
#include "tools/pack/PackText.h"

namespace fs = std::filesystem;

namespace velkast::pack::testing {

const std::string Sandbox::kProgram = VelkastImage();

Sandbox::Sandbox() {
    // Shared by every sandbox in the process, so two sandboxes made within one clock tick still
    // get different names.
    static std::atomic<unsigned> count{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // A blank and Japanese in the name, as in a user's folders.
    root_ = fs::temp_directory_path() /
            PathOf(L"velkast-pack テスト " + std::to_wstring(stamp) + L"-" + std::to_wstring(count++));
    fs::create_directories(root_);
    // Each sandbox starts with the program file in tool, the folder Pack runs the tool from.
    File(L"tool/Velkast.exe", kProgram);
}

Sandbox::~Sandbox() {
    std::error_code error;
    // Files that a test made read-only must go too.
    for (auto it = fs::recursive_directory_iterator(root_, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Adds owner rights before removal so read-only files, and folders a test locked, can be
        // deleted; the error_code overloads keep the destructor from throwing, and an error simply
        // ends the loop.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(root_, error);
}

fs::path Sandbox::Path(const std::wstring& relative) const {
    // make_preferred turns the "/" of the relative name into the build's own separator.
    return (root_ / PathOf(relative)).make_preferred();
}

std::wstring Sandbox::Text(const std::wstring& relative) const {
    return TextOf(Path(relative));
}

void Sandbox::File(const std::wstring& relative, const std::string& bytes) {
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so this also catches a file that could not be opened at all.
    if (!out) {
        throw std::runtime_error("cannot write " + Utf8(relative));
    }
}

void Sandbox::Folder(const std::wstring& relative) {
    fs::create_directories(Path(relative));
}

void Sandbox::Description(const std::wstring& relative, const std::wstring& text) {
    File(relative, Utf8(text));
}

std::string Sandbox::Read(const std::wstring& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    if (!in) {
        // A missing file reads as this marker, so a comparison with expected bytes fails and shows
        // it.
        return "<missing>";
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Sandbox::Exists(const std::wstring& relative) const {
    std::error_code error;
    return fs::exists(Path(relative), error);
}

std::vector<std::wstring> Sandbox::Files(const std::wstring& relative) const {
    std::vector<std::wstring> files;
    const fs::path folder = Path(relative);
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) {
            // generic_u8string keeps "/" between names on every platform; its UTF-8 bytes are
            // handed to Wide.
            const std::u8string name = it->path().lexically_relative(folder).generic_u8string();
            files.push_back(Wide(std::string(name.begin(), name.end())));
        }
    }
    // Sorted by code unit, so names starting with capitals come before lowercase ones.
    std::sort(files.begin(), files.end());
    return files;
}

CommandResult Sandbox::Pack(const std::vector<std::wstring>& args) const {
    return RunPackCommand(args, Path(L"tool"));
}

std::string Contents(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    // The seed is spread by one multiplication before the multiply-add steps below; the same size
    // and seed always give the same bytes.
    unsigned value = seed * 2654435761u + 1;
    for (char& c : bytes) {
        value = value * 1103515245u + 12345u;
        c = static_cast<char>(value >> 16);
    }
    if (size >= 4) {
        // A file of at least four bytes starts with CR, LF, NUL and a 0x5C byte, so each such file
        // holds a line break, a NUL and a backslash byte.
        bytes.replace(0, 4, std::string("\r\n\0\x5C", 4));
    }
    return bytes;
}

}  // namespace velkast::pack::testing
