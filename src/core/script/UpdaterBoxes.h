#pragma once
// Boxes of the updater whose texts the script checker names too, besides
// the plan builder's own boxes without icon.

namespace velkast {

// Start-up's box when the update script cannot be read or has no line with
// content.
constexpr wchar_t kScriptMissingCaption[] = L"テキストデータ取得エラー";
constexpr wchar_t kScriptMissingText[] = L"Update.upファイルが見つかりません";

// The caption of the box with the system's text about a file that cannot be
// opened for reading.
constexpr wchar_t kOpenFailureCaption[] = L"エラー";

// The plan builder's box about a package that its manifest does not vouch
// for: the text names the file (or the manifest), the icon is the error's.
constexpr wchar_t kDamagedPackageCaption[] = L"ファイル破損エラー";

}  // namespace velkast
