// The check report as JSON, written by nlohmann's library: keys in the
// order given, two spaces a level, no line break but the last.

#include <nlohmann/json.hpp>

#include "tools/check/CheckFormat.h"
#include "tools/front/Utf8.h"

namespace velkast::check {
namespace {

using Json = nlohmann::ordered_json;

Json Text(const std::wstring& text) {
    return front::ToUtf8(text);
}

Json TextOrNull(const std::optional<std::wstring>& text) {
    return text ? Text(*text) : Json(nullptr);
}

// The part as the call makes it, or null when the report has none.
template <typename Part, typename Make>
Json OrNull(const std::optional<Part>& part, Make make) {
    return part ? make(*part) : Json(nullptr);
}

// Each element of the list as the call makes it.
template <typename List, typename Make>
Json ArrayOf(const List& list, Make make) {
    Json array = Json::array();
    for (const auto& element : list) {
        array.push_back(make(element));
    }
    return array;
}

Json LaunchJson(const LaunchReport& launch) {
    return Json{
        {"line", launch.line}, {"text", Text(launch.text)}, {"document", TextOrNull(launch.document)}};
}

Json BlockJson(const BlockReport& block) {
    const bool found = block.verdict != PlanObserver::RootVerdict::NotFound;
    return Json{
        {"line", block.line},
        {"key", Text(block.key)},
        {"hive", block.hive ? Text(HiveName(*block.hive)) : Json(nullptr)},
        {"installRoot", found ? Text(block.installRoot) : Json(nullptr)},
        {"checkList", Text(block.checkList)},
        {"verdict", Text(VerdictName(block.verdict))},
        {"rootMode", block.rootMode ? Json(static_cast<unsigned>(*block.rootMode)) : Json(nullptr)},
        {"message", Text(block.message)},
        {"sourceFolder", TextOrNull(block.sourceFolder)},
        {"complete", block.complete},
    };
}

Json FileJson(const CheckReport& report, const FileReport& file) {
    return Json{
        {"line", file.line},
        {"blockLine", report.blocks[file.block].line},
        {"fileLine", Text(file.fileLine)},
        {"source", Text(file.source)},
        {"destination", Text(file.destination)},
        {"size", file.size},
    };
}

Json PostProcessJson(const PostProcessReport& item) {
    return Json{{"line", item.line}, {"path", Text(item.path)}, {"checkedByUpdater", item.checkedByUpdater}};
}

Json BoxJson(const PlanBox& box) {
    return Json{{"caption", TextOrNull(box.caption)}, {"text", Text(box.text)}};
}

Json RefusalJson(const RefusalReport& refusal) {
    return Json{
        {"line", refusal.line},
        {"code", std::string(CodeName(refusal.code))},
        {"systemError", refusal.systemError.empty() ? Json(nullptr) : Text(refusal.systemError)},
        {"messages", ArrayOf(refusal.boxes, BoxJson)},
    };
}

Json DiagnosticJson(const Diagnostic& diagnostic) {
    return Json{
        {"line", diagnostic.line},
        {"severity", Text(SeverityName(diagnostic.severity))},
        {"code", std::string(CodeName(diagnostic.code))},
        {"text", Text(diagnostic.text)},
    };
}

// The library writes U+0008 and U+000C as "\b" and "\f"; the report writes
// them as "\u0008" and "\u000c", as it writes every other control character
// but line breaks and TABs. A backslash in JSON text always begins an escape.
std::string WithControlsAsCodes(const std::string& json) {
    std::string out;
    out.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        out.push_back(json[i]);
        if (json[i] == '\\') {
            const char letter = json[++i];
            out += letter == 'b' ? "u0008" : letter == 'f' ? "u000c" : std::string(1, letter);
        }
    }
    return out;
}

}  // namespace

std::wstring FormatJson(const CheckReport& report) {
    const Json json{
        {"script", Text(report.scriptName)},
        {"result", report.accepted ? "accepted" : "refused"},
        {"exitStatus", report.ExitStatus()},
        {"programFolder", Text(report.programFolder)},
        {"launch", OrNull(report.launch, LaunchJson)},
        {"blocks", ArrayOf(report.blocks, BlockJson)},
        {"files", ArrayOf(report.files, [&](const FileReport& file) { return FileJson(report, file); })},
        {"totalBytes", report.totalBytes},
        {"postProcess", OrNull(report.postProcess, PostProcessJson)},
        {"refusal", OrNull(report.refusal, RefusalJson)},
        {"diagnostics", ArrayOf(report.diagnostics, DiagnosticJson)},
    };
    return front::FromUtf8(WithControlsAsCodes(json.dump(2)) + "\n");
}

}  // namespace velkast::check
