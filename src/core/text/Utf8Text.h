#pragma once
// Wide text as UTF-8, for the files beside the script that are written in
// it (the package's manifest).

#include <string>
#include <string_view>

namespace velkast {

// As the platform converts it (platform::WideToUtf8): each surrogate pair
// becomes one character; a surrogate without its pair becomes U+FFFD, as no
// UTF-8 text can hold it.
std::string EncodeUtf8(std::wstring_view text);
// Bytes that are no well-formed sequence become U+FFFD.
std::wstring DecodeUtf8(std::string_view text);

}  // namespace velkast
