/*
 * Hands UTF-8 encoding and decoding straight to the platform's conversions, adding no handling of
 * its own.
 */
#include "core/text/Utf8Text.h"

#include "core/platform/Platform.h"

namespace velkast {

std::string EncodeUtf8(std::wstring_view text) {
    return platform::WideToUtf8(text);
}

std::wstring DecodeUtf8(std::string_view text) {
    return platform::Utf8ToWide(text);
}

}  // namespace velkast
