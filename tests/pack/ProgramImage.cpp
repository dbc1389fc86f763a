/*
 * Builds small PE program files in memory: an MZ header pointing to a PE signature, a COFF and
 * optional header, and, when strings are given, one resource section holding a single version
 * resource. VersionInfo nests blocks made by VersionBlock, ResourceSection wraps the result in a
 * three-level resource directory, and ProgramImage places that section at file offset
 * kSectionOffset and address kSectionAddress. A signed image gets a certificate entry after
 * everything else, named in the security directory.
 */
#include "ProgramImage.h"

#include <cstdint>

namespace velkast::pack::testing {
namespace {

// The address the section is given; the data entry's address inside it is computed from this.
constexpr std::uint32_t kSectionAddress = 0x1000;
constexpr std::size_t kSectionOffset = 0x200;

// Writes value little-endian into size bytes at offset, growing the string with zeros first; bits
// beyond size bytes are dropped.
void Put(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t size) {
    if (bytes.size() < offset + size) {
        bytes.resize(offset + size, '\0');
    }
    for (std::size_t i = 0; i < size; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// Pads with zeros to a multiple of four: 13 bytes become 16, 16 stays 16.
void Align(std::string& bytes) {
    bytes.resize((bytes.size() + 3) & ~std::size_t{3}, '\0');
}

// Each character as its low 16 bits, little-endian, then a two-byte terminator: L"ab" gives six
// bytes.
std::string Utf16(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text) {
        Put(bytes, bytes.size(), static_cast<std::uint32_t>(c), 2);
    }
    Put(bytes, bytes.size(), 0, 2);
    return bytes;
}

// A VS_VERSION_INFO block: length, value length, type, key, value, children.
std::string VersionBlock(const std::wstring& key,
                         const std::string& value,
                         std::size_t valueLength,
                         bool text,
                         const std::vector<std::string>& children) {
    // The six header bytes are left zero until the full length, children included, is known.
    std::string block(6, '\0');
    block += Utf16(key);
    Align(block);
    block += value;
    for (const std::string& child : children) {
        Align(block);
        block += child;
    }
    // The length covers key, value and every child, with no padding after the last one.
    Put(block, 0, static_cast<std::uint32_t>(block.size()), 2);
    Put(block, 2, static_cast<std::uint32_t>(valueLength), 2);
    Put(block, 4, text ? 1 : 0, 2);
    return block;
}

std::string VersionInfo(const std::vector<std::pair<std::wstring, std::wstring>>& strings) {
    std::vector<std::string> values;
    for (const auto& [key, value] : strings) {
        // A string's value length counts characters with the terminator, not bytes.
        values.push_back(VersionBlock(key, Utf16(value), value.size() + 1, true, {}));
    }
    const std::string table = VersionBlock(L"040904b0", "", 0, true, values);
    const std::string fileInfo = VersionBlock(L"StringFileInfo", "", 0, true, {table});
    std::string translation;
    Put(translation, 0, 0x04B00409, 4);
    const std::string varInfo =
        VersionBlock(L"VarFileInfo", "", 0, true, {VersionBlock(L"Translation", translation, 4, false, {})});
    std::string fixed(52, '\0');
    Put(fixed, 0, 0xFEEF04BD, 4);
    // The fixed part is the root's value; VarFileInfo and StringFileInfo follow as its children.
    return VersionBlock(L"VS_VERSION_INFO", fixed, fixed.size(), false, {varInfo, fileInfo});
}

// The resource section: type 16 (version), name 1, language 0, then its data.
std::string ResourceSection(const std::string& info) {
    std::string section;
    // Each table is a 16-byte header with one id entry (id, target) after it, 24 bytes in all, so
    // the tables sit 0x18 apart.
    const auto directory = [&](std::size_t at, std::uint32_t id, std::uint32_t target) {
        Put(section, at + 14, 1, 2);  // one entry with an id
        Put(section, at + 16, id, 4);
        Put(section, at + 20, target, 4);
    };
    // The high bit marks a target that is another table: type, then name, then language, which
    // points at the data entry at 0x48.
    directory(0x00, 16, 0x80000000u | 0x18);
    directory(0x18, 1, 0x80000000u | 0x30);
    directory(0x30, 0, 0x48);
    // The section is placed at 0x1000 and the data starts 0x58 into it, so its address is 0x1058.
    Put(section, 0x48, kSectionAddress + 0x58, 4);
    Put(section, 0x4C, static_cast<std::uint32_t>(info.size()), 4);
    // Brings the section to the end of the 16-byte data entry, whose last fields stay zero.
    section.resize(0x58, '\0');
    return section + info;
}

}  // namespace

std::string ProgramImage(const ProgramImageSpec& spec) {
    std::string bytes;
    Put(bytes, 0, 0x5A4D, 2);  // "MZ"
    // The value at 0x3C points to the signature at 0x40, so the COFF header starts at 0x44 and the
    // optional header at 0x58.
    Put(bytes, 0x3C, 0x40, 4);
    Put(bytes, 0x40, 0x00004550, 4);  // "PE\0\0"
    const std::size_t coff = 0x44;
    const std::size_t optional = coff + 20;
    const std::size_t optionalSize = spec.pe32Plus ? 240 : 224;
    // For 64-bit, the data directories start at 0xC8 and the section header follows the 240-byte
    // optional header at 0x148; for 32-bit these are 0xB8 and 0x138, both well before 0x200.
    const std::size_t directories = optional + (spec.pe32Plus ? 112 : 96);
    Put(bytes, coff, spec.pe32Plus ? 0x8664 : 0x14C, 2);
    // One section only when there are strings, matching the section added below.
    Put(bytes, coff + 2, spec.strings.empty() ? 0 : 1, 2);
    Put(bytes, coff + 16, static_cast<std::uint32_t>(optionalSize), 2);
    Put(bytes, optional, spec.pe32Plus ? 0x20B : 0x10B, 2);
    // Sixteen data directories, eight bytes each.
    Put(bytes, optional + (spec.pe32Plus ? 108 : 92), 16, 4);
    // Headers are padded with zeros to 0x200, where the section's bytes begin.
    bytes.resize(kSectionOffset, '\0');
    std::string section;
    if (!spec.strings.empty()) {
        section = ResourceSection(VersionInfo(spec.strings));
        // Directory entry 2 gives the resource section's address and size.
        Put(bytes, directories + 2 * 8, kSectionAddress, 4);
        Put(bytes, directories + 2 * 8 + 4, static_cast<std::uint32_t>(section.size()), 4);
        const std::size_t header = optional + optionalSize;
        bytes.replace(header, 8, std::string(".rsrc\0\0\0", 8));
        Put(bytes, header + 8, static_cast<std::uint32_t>(section.size()), 4);
        Put(bytes, header + 12, kSectionAddress, 4);
        Put(bytes, header + 16, static_cast<std::uint32_t>(section.size()), 4);
        Put(bytes, header + 20, kSectionOffset, 4);
    }
    bytes += section;
    if (spec.isSigned) {
        // A certificate table entry: its length, revision 2, PKCS #7 signed data.
        const std::size_t at = (bytes.size() + 7) & ~std::size_t{7};
        Put(bytes, at, 16, 4);
        Put(bytes, at + 4, 0x0200, 2);
        Put(bytes, at + 6, 0x0002, 2);
        // This one-byte zero only grows the file to the entry's full 16 bytes.
        Put(bytes, at + 15, 0, 1);
        // Directory entry 4 holds the entry's file offset, not an address.
        Put(bytes, directories + 4 * 8, static_cast<std::uint32_t>(at), 4);
        Put(bytes, directories + 4 * 8 + 4, 16, 4);
    }
    return bytes;
}

std::string VelkastImage(bool isSigned) {
    // The image used as Sandbox::kProgram: four version strings, unsigned unless asked.
    return ProgramImage({{{L"FileDescription", L"Velkast updater"},
                          {L"OriginalFilename", L"Velkast.exe"},
                          {L"ProductName", L"Velkast"},
                          {L"ProductVersion", L"9.8.7"}},
                         isSigned});
}

}  // namespace velkast::pack::testing
