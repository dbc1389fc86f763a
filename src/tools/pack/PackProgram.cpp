/*
 * Reads a Windows program file from its bytes alone, so the same checks run on Linux and on
 * Windows. ReadImage walks the headers to the section table and to two data directories, and
 * Image::Offset turns their addresses into file offsets. Entry descends the resource tree from the
 * version type through its first name and language, and ReadBlock and ReadStrings then walk the
 * version blocks and collect each string into ProgramFile::strings. Every read goes through Bytes,
 * which gives 0 past the end, so a short or damaged file ends a walk early instead of reading
 * outside the buffer. CheckUpdaterProgram and UpdaterLine turn the result into report text.
 */
#include "tools/pack/PackProgram.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "VelkastVersion.h"
#include "tools/pack/PackText.h"

namespace fs = std::filesystem;

namespace velkast::pack {
namespace {

constexpr std::uint32_t kVersionResource = 16;  // RT_VERSION
// The high bit of an entry's offset marks a subdirectory; the other bits are the offset from the
// resource root.
constexpr std::uint32_t kSubdirectory = 0x80000000u;
// Indexes into the data directory array, whose entries are 8 bytes each: an address, then a size.
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kSecurityDirectory = 4;

// Little-endian numbers of the file, 0 past its end.
class Bytes {
public:
    explicit Bytes(const std::string& bytes) : bytes_(bytes) {}

    bool Has(std::size_t offset, std::size_t size) const {
        // Testing the offset first keeps size() - offset from wrapping below zero; a range that
        // ends exactly at the end of the file counts as present.
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint32_t Number(std::size_t offset, std::size_t size) const {
        std::uint32_t value = 0;
        // Walks from the highest byte down and shifts each one in, so the bytes 34 12 at the
        // offset give 0x1234; when the whole range is not present, the loop never runs and the
        // result is 0.
        for (std::size_t i = size; Has(offset, size) && i-- > 0;) {
            value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
        }
        return value;
    }
    std::uint32_t U16(std::size_t offset) const { return Number(offset, 2); }
    std::uint32_t U32(std::size_t offset) const { return Number(offset, 4); }

private:
    // Holds a reference, so the string must outlive the Bytes; here each Bytes lives within one
    // call on the caller's string.
    const std::string& bytes_;
};

struct Section {
    std::uint32_t address, size, offset;
};

// The PE's sections, resource and security directories.
struct Image {
    std::vector<Section> sections;
    std::uint32_t resource = 0;  // its address
    std::uint32_t securitySize = 0;

    // The file offset of an address, or none.
    std::optional<std::size_t> Offset(std::uint32_t address) const {
        for (const Section& section : sections) {
            // Subtracting before comparing keeps the end test from overflowing; with a section at
            // address 0x1000 and file offset 0x400, address 0x1234 maps to offset 0x634.
            if (address >= section.address && address - section.address < section.size) {
                return std::size_t{section.offset} + (address - section.address);
            }
        }
        return std::nullopt;
    }
};

std::optional<Image> ReadImage(const Bytes& in) {
    const std::size_t pe = in.U32(0x3C);
    // Checks the signatures at offset 0 and at the offset stored at 0x3C; Has(pe, 24) also ensures
    // that the file header read next lies inside the file.
    if (in.U16(0) != 0x5A4D || !in.Has(pe, 24) || in.U32(pe) != 0x00004550) {
        return std::nullopt;
    }
    const std::size_t sectionCount = in.U16(pe + 6);
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = in.U16(pe + 20);
    const std::uint32_t magic = in.U16(optional);
    if (magic != 0x10B && magic != 0x20B) {
        return std::nullopt;
    }
    // The two accepted magics lay out the optional header differently: the data directories begin
    // 96 or 112 bytes in, and their count sits 4 bytes before them.
    const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
    const std::size_t directoryCount = in.U32(optional + (magic == 0x20B ? 108 : 92));
    Image image;
    // A directory past the stated count is not read, which leaves the resource address or the
    // signature size at 0.
    if (directoryCount > kResourceDirectory) {
        image.resource = in.U32(directories + 8 * kResourceDirectory);
    }
    if (directoryCount > kSecurityDirectory) {
        image.securitySize = in.U32(directories + 8 * kSecurityDirectory + 4);
    }
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t header = optional + optionalSize + 40 * i;
        const std::uint32_t virtualSize = in.U32(header + 8);
        const std::uint32_t rawSize = in.U32(header + 16);
        image.sections.push_back(
            Section{in.U32(header + 12), std::max(virtualSize, rawSize), in.U32(header + 20)});
    }
    return image;
}

// What the entry with the id (or the first, when the id is none) of the
// resource directory at the offset points to: a subdirectory (with the high
// bit) or a data entry, as an offset from the resource directory's root.
std::optional<std::uint32_t> Entry(const Bytes& in, std::size_t directory, std::optional<std::uint32_t> id) {
    // Named and id entries follow one another in a single array of 8-byte entries after a 16-byte
    // header, so the two counts are added; with no id, the first entry is taken, named or not.
    const std::size_t count = in.U16(directory + 12) + in.U16(directory + 14);
    for (std::size_t i = 0; i < count && in.Has(directory + 16 + 8 * i, 8); ++i) {
        const std::size_t entry = directory + 16 + 8 * i;
        if (!id || in.U32(entry) == *id) {
            return in.U32(entry + 4);
        }
    }
    return std::nullopt;
}

// A VS_VERSION_INFO block: its key, its value and its children.
struct Block {
    std::u16string key;
    std::size_t value = 0;        // offset
    std::size_t valueLength = 0;  // as written: characters for text, bytes otherwise
    std::size_t children = 0;     // offset
    std::size_t end = 0;
};

std::size_t Aligned(std::size_t offset) {
    // Rounds up to a multiple of 4: 5, 6 and 7 give 8, and 8 stays 8.
    return (offset + 3) & ~std::size_t{3};
}

std::optional<Block> ReadBlock(const Bytes& in, std::size_t offset, std::size_t limit) {
    const std::size_t length = in.U16(offset);
    // Six bytes is the smallest block, holding only its length, value length and type words; a
    // block must also end inside its parent.
    if (length < 6 || offset + length > limit || !in.Has(offset, length)) {
        return std::nullopt;
    }
    Block block;
    block.end = offset + length;
    block.valueLength = in.U16(offset + 2);
    const bool text = in.U16(offset + 4) == 1;
    std::size_t at = offset + 6;
    for (; at + 2 <= block.end && in.U16(at) != 0; at += 2) {
        block.key.push_back(static_cast<char16_t>(in.U16(at)));
    }
    // The key's terminating NUL takes 2 bytes before the alignment: for VS_VERSION_INFO at offset
    // 0, its 15 units run from 6 to 36, the NUL ends at 38, and the value starts at 40.
    block.value = Aligned(at + 2);
    block.children = Aligned(block.value + block.valueLength * (text ? 2 : 1));
    return block;
}

// Every "key: value" string of the version resource between the offsets.
void ReadStrings(const Bytes& in, std::size_t offset, std::size_t end, int depth, ProgramFile& program) {
    while (offset < end) {
        const std::optional<Block> block = ReadBlock(in, offset, end);
        if (!block) {
            return;
        }
        // Depth 0 is the children of VS_VERSION_INFO, where only StringFileInfo is entered; depth
        // 1 is its tables, each entered whatever its key; depth 2 holds the strings.
        if (depth == 2) {
            std::wstring key(block->key.begin(), block->key.end());
            std::wstring value;
            // The value is read up to its NUL or to the block's end, without using valueLength.
            for (std::size_t at = block->value; at + 2 <= block->end && in.U16(at) != 0; at += 2) {
                value.push_back(static_cast<wchar_t>(in.U16(at)));
            }
            // emplace keeps the first value of a key, so when several tables hold the same key,
            // the earliest table wins.
            program.strings.emplace(key, value);
        } else if (depth == 1 || block->key == u"StringFileInfo") {
            ReadStrings(in, block->children, block->end, depth + 1, program);
        }
        // Siblings start on a 4-byte boundary; a block that fails to read ends this level and
        // keeps what was collected before it.
        offset = Aligned(block->end);
    }
}

}  // namespace

ProgramFile ReadProgramFile(const std::string& bytes) {
    const Bytes in(bytes);
    ProgramFile program;
    const std::optional<Image> image = ReadImage(in);
    if (!image) {
        return program;
    }
    program.isProgram = true;
    // Only the size of the security directory is tested; its contents are not examined.
    program.isSigned = image->securitySize != 0;
    const std::optional<std::size_t> root = image->Offset(image->resource);
    // A resource address of 0 means the file has no resources; the file still counts as a program.
    if (image->resource == 0 || !root) {
        return program;
    }
    // Type, name, language: the first name and language of the version type.
    std::optional<std::uint32_t> next = Entry(in, *root, kVersionResource);
    // Each subdirectory step takes the first entry, first the name and then the language; a deeper
    // tree, or a missing entry, leaves no strings read.
    for (int level = 0; level < 2 && next && (*next & kSubdirectory); ++level) {
        next = Entry(in, *root + (*next & ~kSubdirectory), std::nullopt);
    }
    if (!next || (*next & kSubdirectory)) {
        return program;
    }
    // A data entry's offset is relative to the resource root, like a subdirectory's; the entry
    // holds the data's address followed by its size.
    const std::size_t data = *root + *next;
    const std::optional<std::size_t> info = image->Offset(in.U32(data));
    const std::size_t size = in.U32(data + 4);
    if (!info || !in.Has(*info, size)) {
        return program;
    }
    // The block is bounded by the resource's stated size, so a length word that reaches past it is
    // refused.
    if (const std::optional<Block> version = ReadBlock(in, *info, *info + size)) {
        if (version->key == u"VS_VERSION_INFO") {
            ReadStrings(in, version->children, version->end, 0, program);
        }
    }
    return program;
}

ProgramFile CheckUpdaterProgram(const fs::path& path, Report& report) {
    const std::wstring where = TextOf(path);
    std::error_code error;
    // With the error_code form, a path that cannot be examined is reported like a missing one
    // instead of throwing.
    if (!fs::is_regular_file(path, error)) {
        report.Error(where, L"no such program file: give the updater's Velkast.exe with --velkast PATH");
        return ProgramFile();
    }
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be read leaves the bytes empty, which then reads as not a program.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ProgramFile program = ReadProgramFile(bytes);
    const auto product = program.strings.find(L"ProductName");
    const std::wstring velkast = L"" VELKAST_PRODUCT_NAME;
    // At most one problem is reported, the first that applies; the program is returned in every
    // case so the caller can still describe the file.
    if (!program.isProgram) {
        report.Error(where, L"is not a Windows program file");
    } else if (product == program.strings.end()) {
        report.Error(where, L"has no version resource that names its product, as every build of " + velkast +
                                L" has: give the updater's Velkast.exe with --velkast PATH");
    } else if (product->second != velkast) {
        report.Error(where, L"is not " + velkast + L": its version resource names the product " +
                                OneLineQuoted(product->second) +
                                L"; give the updater's Velkast.exe with --velkast PATH");
    }
    return program;
}

std::wstring UpdaterLine(const fs::path& path, const ProgramFile& program) {
    const auto version = program.strings.find(L"ProductVersion");
    // A missing ProductVersion gives "(no version)" in its place; the line ends in a newline, like
    // each problem line of Report::Text.
    return L"updater: " + TextOf(path) +
           L": "
           L"" VELKAST_PRODUCT_NAME L" " +
           (version == program.strings.end() ? std::wstring(L"(no version)") : version->second) +
           (program.isSigned ? L", signed (Authenticode)" : L", not signed") + L"\n";
}

}  // namespace velkast::pack
