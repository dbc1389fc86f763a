#pragma once
// The steps of start-up: one instance at a time, the update script from the
// program folder, the launch document, the wait dialog, the copy dialog, and
// the teardown. Each says what it must with the run's voice.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/copy/CopyJob.h"
#include "core/platform/HeapBlock.h"
#include "core/script/PackageManifest.h"
#include "core/text/TextLine.h"
#include "win32/app/VelkastDlg.h"
#include "win32/system/Owners.h"
#include "win32/ui/RunVoice.h"

namespace velkast {

// The folder of this program's file with its trailing backslash, normalised
// (and placed in the install-root buffer); empty when the file name cannot be
// had or was cut.
std::wstring ProgramFolder();

// Reads Update.up from the program folder into the script store; false when
// the folder is unknown (empty), or the script is missing, unreadable, empty
// or has no line with content.
bool LoadScript(const std::wstring& programFolder, CTextLine& script);

// Reads the file whole into a block of the private heap. False, with no
// block, when it cannot be opened or read, is empty, or is too large for the
// script store.
bool ReadScriptFile(const std::wstring& path, HeapBlock& block, std::uint32_t& size);

// Reads the package's manifest (Update.sha256) from the program folder, once,
// before the plan is built. None when the folder has no such file (nor is
// known): the package is then not checked. A manifest that is there but
// cannot be read, or is too large to be one, is a reading without a manifest.
std::optional<ManifestReading> LoadManifest(const std::wstring& programFolder);

enum class InstanceCheck { Taken, AnotherInstance, Failed };

// Takes the single-instance mutex into the owner. When another instance
// holds it, or it cannot be made, that is reported with ReportError (a box
// and an error trace) and the owner stays empty.
InstanceCheck TakeInstance(const RunVoice& voice, OwnedMutex& mutex);

// The box of a missing, empty or content-free Update.up.
void ReportMissingScript(const RunVoice& voice);

// Opens the document that the launch line names, from the program folder.
void OpenLaunchDocument(const RunVoice& voice, CTextLine& script, const std::wstring& programFolder);

// Shows the wait dialog, then runs the copy dialog until it ends and its
// worker, if any, has ended too; both are gone when it returns.
void ShowDialogs(HINSTANCE instance,
                 CTextLine& script,
                 CopyJob& job,
                 const RunVoice& voice,
                 const CopyDialogOptions& options);

}  // namespace velkast
