// What Velkast.exe imports: the loader resolves its import table from the
// program's own folder first, before any code of the program runs, so a DLL
// that is not a known system DLL must never be in it. Such DLLs are loaded
// from the system folder by name at run time instead.

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/AsciiText.h"
#include "support/win32/TempFolder.h"
#include "VelkastResources.h"

namespace velkast {
namespace {

// The names of the DLLs in the import table of the PE file, in lowercase.
std::set<std::string> ImportedDlls(const std::string& image) {
    std::set<std::string> names;
    const auto at = [&](std::size_t offset, std::size_t size) {
        return offset + size <= image.size() ? image.data() + offset : nullptr;
    };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
    if (dos == nullptr) {
        return names;
    }
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS64*>(at(dos->e_lfanew, sizeof(IMAGE_NT_HEADERS64)));
    if (nt == nullptr) {
        return names;
    }
    const auto* sections = IMAGE_FIRST_SECTION(nt);
    // The file offset of an address of the loaded image.
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& section = sections[i];
            if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData) {
                return rva - section.VirtualAddress + section.PointerToRawData;
            }
        }
        return image.size();
    };
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (std::size_t offset = offsetOf(imports.VirtualAddress);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry =
            reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(offset, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (entry == nullptr || entry->Name == 0) {
            break;
        }
        const std::size_t name = offsetOf(entry->Name);
        if (name < image.size()) {
            std::string text(image.c_str() + name);
            for (char& c : text) {
                c = AsciiLower(c);
            }
            names.insert(text);
        }
    }
    return names;
}

TEST(Imports, NoDllThatThePackageFolderCouldPlant) {
    const std::set<std::string> dlls = ImportedDlls(testing::ReadFileBytes(testing::VelkastExePath()));
    ASSERT_TRUE(dlls.count("kernel32.dll")) << "no import table read";
    EXPECT_FALSE(dlls.count("bcrypt.dll"));
    EXPECT_FALSE(dlls.count("comctl32.dll"));
}

}  // namespace
}  // namespace velkast
