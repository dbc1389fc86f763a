/*
 * Runs Velkast.exe with a thread of this object as its debugger, and exposes what that thread
 * sees. The constructor creates three manual-reset events and starts DebugThread, then returns
 * only once startedEvent_ is set. By then CreateProcessW has either succeeded (id_ and process_
 * set) or failed (error_ set and exitedEvent_ already set). DebugThread hands each debug event to
 * HandleEvent, which records thread handles, debug output and the exit code under mutex_, arms the
 * optional breakpoint at the loader's break and serves its hit. Arm, WaitForBreakpoint and
 * ReleaseHeldThreads let the calling thread use one breakpoint at a time.
 */
#include "VelkastProcess.h"

#include <cstring>

namespace velkast::e2e {
namespace {

// The x86 int3 opcode: when the program executes it, an EXCEPTION_BREAKPOINT is raised at its
// address.
constexpr BYTE kBreakInstruction = 0xCC;

// WaitForDebugEventEx hands OutputDebugStringW's text over as it was written;
// the older call converts it to the ANSI code page first.
using WaitFunction = BOOL(WINAPI*)(LPDEBUG_EVENT, DWORD);

// Looked up at run time, so the call still works where kernel32 does not export
// WaitForDebugEventEx.
WaitFunction DebugWaitFunction() {
    if (const HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
        if (const FARPROC ex = GetProcAddress(kernel, "WaitForDebugEventEx")) {
            return reinterpret_cast<WaitFunction>(reinterpret_cast<void*>(ex));
        }
    }
    return &WaitForDebugEvent;
}

// Two passes: the first asks for the length in wide characters, the second converts into a string
// of that length; empty input gives an empty result.
std::wstring FromAnsi(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// Resolves the function in this test process, and the DLL stays loaded here. Arm then relies on
// that DLL lying at the same address in the program.
BYTE* FunctionAddress(const Breakpoint& breakpoint) {
    const HMODULE module = LoadLibraryW(breakpoint.module);
    if (module == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<BYTE*>(reinterpret_cast<void*>(GetProcAddress(module, breakpoint.function)));
}

}  // namespace

VelkastProcess::VelkastProcess(Options options) : options_(std::move(options)) {
    // Manual-reset and initially unset: once set, an event stays set, so every later wait sees it.
    startedEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    exitedEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    breakEvent_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_ = std::thread([this] { DebugThread(); });
    // Blocks until DebugThread has either started the program or given up, so started(), id() and
    // error() are settled on return.
    WaitForSingleObject(startedEvent_.get(), INFINITE);
}

VelkastProcess::~VelkastProcess() {
    // id_ is 0 only when the program never started; its debug thread has then already returned,
    // and only the join remains.
    if (id_ != 0) {
        ReleaseHeldThreads();
        if (WaitForSingleObject(exitedEvent_.get(), 0) != WAIT_OBJECT_0) {
            // A scenario that failed half-way: the program goes with it.
            TerminateProcess(process_.get(), 1);
        }
    }
    if (thread_.joinable()) {
        // The join returns once the debug loop has ended and the process handle has signalled.
        thread_.join();
    }
}

bool VelkastProcess::running() const {
    return id_ != 0 && WaitForSingleObject(exitedEvent_.get(), 0) != WAIT_OBJECT_0;
}

std::optional<DWORD> VelkastProcess::WaitForExit(DWORD milliseconds) {
    // Nullopt both for a program that never started and for one still running at the timeout; if
    // the loop ended without an exit event, exitCode_ is empty too.
    if (id_ == 0 || WaitForSingleObject(exitedEvent_.get(), milliseconds) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    return exitCode_;
}

std::vector<std::wstring> VelkastProcess::debugOutput() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return output_;
}

// A software breakpoint on the first byte of the function. System DLLs lie at
// the same address in every process of a Wine server (as they do on Windows
// within one boot); the comparison of the code bytes confirms it before
// anything is written.
bool VelkastProcess::Arm(Breakpoint breakpoint) {
    // Fails when the module or export is missing, or when no program was started.
    BYTE* address = FunctionAddress(breakpoint);
    if (address == nullptr || !process_) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    // One breakpoint at a time: a second Arm while one is pending fails without touching the
    // program.
    if (breakAddress_ != nullptr) {
        return false;
    }
    BYTE theirs[16] = {};
    SIZE_T read = 0;
    // The program's first 16 bytes at the address must equal this process's bytes; on a mismatch
    // nothing is written.
    if (!ReadProcessMemory(process_.get(), address, theirs, sizeof(theirs), &read) ||
        read != sizeof(theirs) || std::memcmp(theirs, address, sizeof(theirs)) != 0) {
        return false;
    }
    SIZE_T written = 0;
    if (!WriteProcessMemory(process_.get(), address, &kBreakInstruction, 1, &written) || written != 1) {
        return false;
    }
    // Flushed so the processor does not run the instruction bytes from before the write.
    FlushInstructionCache(process_.get(), address, 1);
    // Reset before breakAddress_ is set, so a later WaitForBreakpoint waits for this hit and not
    // an earlier one.
    ResetEvent(breakEvent_.get());
    breakAddress_ = address;
    // theirs[0] is the program's own first byte, which HandleBreakpoint writes back.
    originalByte_ = theirs[0];
    armed_ = std::move(breakpoint);
    return true;
}

bool VelkastProcess::WaitForBreakpoint(DWORD milliseconds) const {
    const HANDLE events[] = {breakEvent_.get(), exitedEvent_.get()};
    // Only WAIT_OBJECT_0 counts. If the program exits first, the result is WAIT_OBJECT_0 + 1 and
    // so false, as it is on a timeout.
    return WaitForMultipleObjects(2, events, FALSE, milliseconds) == WAIT_OBJECT_0;
}

bool VelkastProcess::Kill() {
    if (id_ == 0) {
        return false;
    }
    // Held threads do not stop TerminateProcess; exitedEvent_ is set only after the debug loop
    // sees the exit.
    TerminateProcess(process_.get(), 1);
    return WaitForSingleObject(exitedEvent_.get(), 20000) == WAIT_OBJECT_0;
}

void VelkastProcess::ReleaseHeldThreads() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const HANDLE thread : held_) {
        // Each ResumeThread undoes the single SuspendThread that HandleBreakpoint made.
        ResumeThread(thread);
    }
    held_.clear();
}

void VelkastProcess::DebugThread() {
    // The exe is quoted so that spaces in its path keep it one argument.
    std::wstring commandLine = L"\"" + options_.exe + L"\"";
    if (!options_.arguments.empty()) {
        commandLine += L" " + options_.arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // With DEBUG_ONLY_THIS_PROCESS, only the thread that created the process receives and
    // continues its debug events, which is why the loop runs on this thread.
    if (!CreateProcessW(options_.exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DEBUG_ONLY_THIS_PROCESS, nullptr,
                        options_.folder.empty() ? nullptr : options_.folder.c_str(), &startup, &info)) {
        error_ = L"CreateProcessW failed with error " + std::to_wstring(GetLastError());
        // exitedEvent_ is set before startedEvent_, so waits on the exit after the constructor
        // returns end at once instead of timing out.
        SetEvent(exitedEvent_.get());
        SetEvent(startedEvent_.get());
        return;
    }
    const UniqueHandle mainThread(info.hThread);  // the debug events give the threads' own handles
    process_.reset(info.hProcess);
    id_ = info.dwProcessId;
    SetEvent(startedEvent_.get());

    const WaitFunction wait = DebugWaitFunction();
    for (;;) {
        DEBUG_EVENT event{};
        // A failed wait ends the loop without an exit code; exitedEvent_ is still set below.
        if (!wait(&event, INFINITE)) {
            break;
        }
        DWORD continueStatus = DBG_CONTINUE;
        HandleEvent(event, continueStatus);
        // Decided before ContinueDebugEvent, which is called for every event, the last included;
        // without it the program stays frozen.
        const bool ended = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
        if (ended) {
            break;
        }
    }
    // Waits for the process object itself, so exitedEvent_ is set only after the process has
    // ended.
    WaitForSingleObject(process_.get(), INFINITE);
    SetEvent(exitedEvent_.get());
}

void VelkastProcess::HandleEvent(const DEBUG_EVENT& event, DWORD& continueStatus) {
    switch (event.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT: {
            // The image file handle goes into a UniqueFile, which owns it only until the end of
            // this case.
            const UniqueFile image(event.u.CreateProcessInfo.hFile);
            const std::lock_guard<std::mutex> lock(mutex_);
            // The main thread's handle comes with the process event and never with a CREATE_THREAD
            // event, so it is recorded here.
            threads_[event.dwThreadId] = event.u.CreateProcessInfo.hThread;
            break;
        }
        case CREATE_THREAD_DEBUG_EVENT: {
            const std::lock_guard<std::mutex> lock(mutex_);
            threads_[event.dwThreadId] = event.u.CreateThread.hThread;
            break;
        }
        case EXIT_THREAD_DEBUG_EVENT: {
            // The system closes the handle once this event is continued.
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto found = threads_.find(event.dwThreadId);
            if (found != threads_.end()) {
                // The handle also leaves held_, so ReleaseHeldThreads never resumes a handle the
                // system has closed.
                std::erase(held_, found->second);
                threads_.erase(found);
            }
            break;
        }
        case LOAD_DLL_DEBUG_EVENT: {
            const UniqueFile image(event.u.LoadDll.hFile);
            break;
        }
        case OUTPUT_DEBUG_STRING_EVENT: {
            std::wstring text = ReadDebugString(event.u.DebugString);
            const std::lock_guard<std::mutex> lock(mutex_);
            output_.push_back(std::move(text));
            break;
        }
        case EXCEPTION_DEBUG_EVENT:
            // Other exceptions are passed back unhandled, so the program's own handlers see them
            // as they would without a debugger.
            if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
                continueStatus = DBG_EXCEPTION_NOT_HANDLED;
            } else if (!HandleBreakpoint(event) && !loaderBreakSeen_) {
                // The loader's breakpoint: every imported DLL is there now.
                loaderBreakSeen_ = true;
                // Arm's result is dropped: if the function is not found, nothing is armed, and
                // WaitForBreakpoint then ends on its timeout or the program's exit.
                if (options_.breakpoint) {
                    Arm(*options_.breakpoint);
                }
            }
            break;
        case EXIT_PROCESS_DEBUG_EVENT: {
            const std::lock_guard<std::mutex> lock(mutex_);
            // threads_ and held_ are emptied because the system closes those handles once this
            // event is continued.
            exitCode_ = event.u.ExitProcess.dwExitCode;
            threads_.clear();
            held_.clear();
            break;
        }
        default:
            break;
    }
}

std::wstring VelkastProcess::ReadDebugString(const OUTPUT_DEBUG_STRING_INFO& info) const {
    const std::size_t count = info.nDebugStringLength;
    // An empty or null report gives an empty text without reading the program's memory.
    if (count == 0 || info.lpDebugStringData == nullptr) {
        return std::wstring();
    }
    SIZE_T read = 0;
    if (info.fUnicode) {
        std::wstring text(count, L'\0');
        ReadProcessMemory(process_.get(), info.lpDebugStringData, text.data(), count * sizeof(wchar_t),
                          &read);
        // Only what was read is kept, and the text stops at its first null, so a count that
        // includes the terminator leaves it off.
        text.resize(read / sizeof(wchar_t));
        text.resize(std::wcslen(text.c_str()));
        return text;
    }
    std::string text(count, '\0');
    ReadProcessMemory(process_.get(), info.lpDebugStringData, text.data(), count, &read);
    text.resize(read);
    text.resize(std::strlen(text.c_str()));
    // Narrow output is converted from the ANSI code page.
    return FromAnsi(text);
}

bool VelkastProcess::HandleBreakpoint(const DEBUG_EVENT& event) {
    std::optional<Breakpoint> hit;
    HANDLE thread = nullptr;
    BYTE* address = nullptr;
    BYTE original = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Any breakpoint at another address, the loader's included, returns false here so that
        // HandleEvent handles it.
        if (breakAddress_ == nullptr || event.u.Exception.ExceptionRecord.ExceptionAddress != breakAddress_) {
            return false;
        }
        // armed_ is moved out and reset so the check runs at most once; the byte restored below
        // keeps the same address from breaking again.
        hit = std::move(armed_);
        armed_.reset();
        address = breakAddress_;
        original = originalByte_;
        const auto found = threads_.find(event.dwThreadId);
        thread = found == threads_.end() ? nullptr : found->second;
    }
    // atHit runs outside the lock, so it can call debugOutput(); an Arm from here fails because
    // breakAddress_ is still set.
    if (hit->atHit) {
        hit->atHit(id_);
    }
    // Put the first byte back and let the thread run the function from its start.
    SIZE_T written = 0;
    WriteProcessMemory(process_.get(), address, &original, 1, &written);
    FlushInstructionCache(process_.get(), address, 1);
    CONTEXT context{};
    context.ContextFlags = CONTEXT_CONTROL;
    // After int3, Rip points one byte past the address, so it is moved back: a break at 0x1000
    // leaves Rip at 0x1001, which is reset to 0x1000.
    if (thread != nullptr && GetThreadContext(thread, &context)) {
        context.Rip = reinterpret_cast<DWORD64>(address);
        SetThreadContext(thread, &context);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    // The thread is frozen by the pending event and stays suspended after it is continued, until
    // ReleaseHeldThreads; a failed suspend returns (DWORD)-1 and nothing is held.
    if (hit->holdThread && thread != nullptr && SuspendThread(thread) != static_cast<DWORD>(-1)) {
        held_.push_back(thread);
    }
    // Cleared before the event is set, so a waiter that wakes can Arm again at once.
    breakAddress_ = nullptr;
    SetEvent(breakEvent_.get());
    return true;
}

}  // namespace velkast::e2e
