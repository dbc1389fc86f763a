/*
 * Hashes an open file's contents with SHA-256 through CNG functions taken from bcrypt.dll at run
 * time. The DLL's functions and one SHA-256 provider are each set up once per process in
 * function-local statics and reused by every later call. Each call creates its own hash object,
 * feeds it fixed-size pieces read from the file's current position, and finishes it into a digest.
 * The provider and hash handles are closed through the loaded functions themselves.
 */
#include "win32/files/FileSha256.h"

#include <bcrypt.h>

#include <vector>

#include "core/base/UniqueResource.h"
#include "win32/system/Owners.h"
#include "win32/window/MessagePump.h"

namespace velkast {
namespace {

// Large enough that the calls cost nothing beside the hashing, small enough
// that windows paint between pieces even on a slow disk.
constexpr DWORD kPieceBytes = 256 * 1024;

// The functions of bcrypt.dll that the digest needs, loaded once for the
// process; all null when the DLL or one of them is missing.
struct Cng {
    UniqueModule module;
    decltype(&BCryptOpenAlgorithmProvider) openAlgorithm = nullptr;
    decltype(&BCryptCloseAlgorithmProvider) closeAlgorithm = nullptr;
    decltype(&BCryptCreateHash) createHash = nullptr;
    decltype(&BCryptHashData) hashData = nullptr;
    decltype(&BCryptFinishHash) finishHash = nullptr;
    decltype(&BCryptDestroyHash) destroyHash = nullptr;

    // The loader returns either every pointer set or an empty Cng, so this one pointer stands for
    // all six.
    bool loaded() const { return destroyHash != nullptr; }
};

template <typename Function>
bool Load(HMODULE module, const char* name, Function& function) {
    // GetProcAddress gives a generic function pointer; it is cast through void* to the exact
    // bcrypt signature held in the field.
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return function != nullptr;
}

const Cng& LoadedCng() {
    // A static local's initialiser runs once, even across threads, so a failed load is remembered
    // as the empty struct and never retried.
    static const Cng cng = [] {
        Cng loaded;
        loaded.module.reset(LoadLibraryExW(L"bcrypt.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
        const HMODULE module = loaded.module.get();
        if (!loaded.module || !Load(module, "BCryptOpenAlgorithmProvider", loaded.openAlgorithm) ||
            !Load(module, "BCryptCloseAlgorithmProvider", loaded.closeAlgorithm) ||
            !Load(module, "BCryptCreateHash", loaded.createHash) ||
            !Load(module, "BCryptHashData", loaded.hashData) ||
            !Load(module, "BCryptFinishHash", loaded.finishHash) ||
            !Load(module, "BCryptDestroyHash", loaded.destroyHash)) {
            // On any missing function the partly filled struct is dropped, so loaded() is false
            // and no pointer from it is ever called.
            return Cng{};
        }
        return loaded;
    }();
    return cng;
}

struct AlgorithmTraits {
    using Value = BCRYPT_ALG_HANDLE;
    static Value Empty() { return nullptr; }
    static bool IsValid(Value value) { return value != nullptr; }
    // An algorithm handle is only ever opened after LoadedCng succeeded, so this pointer is set
    // whenever a handle needs closing; the same holds for destroyHash below.
    static void Close(Value value) { LoadedCng().closeAlgorithm(value, 0); }
};
using UniqueAlgorithm = UniqueResource<AlgorithmTraits>;

struct HashTraits {
    using Value = BCRYPT_HASH_HANDLE;
    static Value Empty() { return nullptr; }
    static bool IsValid(Value value) { return value != nullptr; }
    static void Close(Value value) { LoadedCng().destroyHash(value); }
};
using UniqueHash = UniqueResource<HashTraits>;

// The provider, opened once and kept for the process.
BCRYPT_ALG_HANDLE Sha256Provider() {
    static const UniqueAlgorithm provider = [] {
        UniqueAlgorithm opened;
        const Cng& cng = LoadedCng();
        // Without the functions nothing is opened and the provider stays null; when opening fails,
        // reset drops whatever the call wrote.
        if (cng.loaded() &&
            !BCRYPT_SUCCESS(cng.openAlgorithm(opened.put(), BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
            opened.reset();
        }
        return opened;
    }();
    return provider.get();
}

}  // namespace

std::optional<Sha256Digest> FileSha256(HANDLE file, DWORD& error) {
    const Cng& cng = LoadedCng();
    const BCRYPT_ALG_HANDLE provider = Sha256Provider();
    UniqueHash hash;
    // A null provider covers both a missing DLL and a failed open; either way the caller sees
    // ERROR_NOT_SUPPORTED.
    if (provider == nullptr ||
        !BCRYPT_SUCCESS(cng.createHash(provider, hash.put(), nullptr, 0, nullptr, 0, 0))) {
        error = ERROR_NOT_SUPPORTED;
        return std::nullopt;
    }
    std::vector<UCHAR> piece(kPieceBytes);
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, piece.data(), kPieceBytes, &read, nullptr)) {
            error = GetLastError();
            return std::nullopt;
        }
        // A synchronous read at end of file succeeds with zero bytes. For example, a 600 KiB file
        // is read as 256, 256 and 88 KiB, then a zero read ends the loop.
        if (read == 0) {
            break;
        }
        if (!BCRYPT_SUCCESS(cng.hashData(hash.get(), piece.data(), read, 0))) {
            error = ERROR_INVALID_DATA;
            return std::nullopt;
        }
        // Painting happens only after a piece is hashed, never mid-read.
        PaintPendingWindows();
    }
    Sha256Digest digest{};
    if (!BCRYPT_SUCCESS(cng.finishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0))) {
        error = ERROR_INVALID_DATA;
        return std::nullopt;
    }
    error = ERROR_SUCCESS;
    return digest;
}

}  // namespace velkast
