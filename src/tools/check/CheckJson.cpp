// The check report as JSON.

#include "tools/check/CheckFormat.h"
#include "tools/check/JsonWriter.h"

namespace velkast::check {
namespace {

// The part as the call writes it, or null when the report has none.
template <typename Part, typename Write>
void OrNull(JsonWriter& json, const std::optional<Part>& part, Write write) {
    if (part) {
        write(json, *part);
    } else {
        json.Null();
    }
}

// Each element of the list as the call writes it.
template <typename List, typename Write>
void ArrayOf(JsonWriter& json, const List& list, Write write) {
    json.BeginArray();
    for (const auto& element : list) {
        write(json, element);
    }
    json.EndArray();
}

void LaunchJson(JsonWriter& json, const LaunchReport& launch) {
    json.BeginObject();
    json.Key(L"line").Number(launch.line);
    json.Key(L"text").String(launch.text);
    json.Key(L"document").StringOrNull(launch.document);
    json.EndObject();
}

void BlockJson(JsonWriter& json, const BlockReport& block) {
    json.BeginObject();
    json.Key(L"line").Number(block.line);
    json.Key(L"key").String(block.key);
    if (block.hive) {
        json.Key(L"hive").String(HiveName(*block.hive));
    } else {
        json.Key(L"hive").Null();
    }
    if (block.verdict != PlanObserver::RootVerdict::NotFound) {
        json.Key(L"installRoot").String(block.installRoot);
    } else {
        json.Key(L"installRoot").Null();
    }
    json.Key(L"checkList").String(block.checkList);
    json.Key(L"verdict").String(VerdictName(block.verdict));
    if (block.rootMode) {
        json.Key(L"rootMode").Number(*block.rootMode);
    } else {
        json.Key(L"rootMode").Null();
    }
    json.Key(L"message").String(block.message);
    json.Key(L"sourceFolder").StringOrNull(block.sourceFolder);
    json.Key(L"complete").Bool(block.complete);
    json.EndObject();
}

void FileJson(JsonWriter& json, const CheckReport& report, const FileReport& file) {
    json.BeginObject();
    json.Key(L"line").Number(file.line);
    json.Key(L"blockLine").Number(report.blocks[file.block].line);
    json.Key(L"fileLine").String(file.fileLine);
    json.Key(L"source").String(file.source);
    json.Key(L"destination").String(file.destination);
    json.Key(L"size").Number(file.size);
    json.EndObject();
}

void PostProcessJson(JsonWriter& json, const PostProcessReport& item) {
    json.BeginObject();
    json.Key(L"line").Number(item.line);
    json.Key(L"path").String(item.path);
    json.Key(L"checkedByUpdater").Bool(item.checkedByUpdater);
    json.EndObject();
}

void BoxJson(JsonWriter& json, const PlanBox& box) {
    json.BeginObject();
    json.Key(L"caption").StringOrNull(box.caption);
    json.Key(L"text").String(box.text);
    json.EndObject();
}

void RefusalJson(JsonWriter& json, const RefusalReport& refusal) {
    json.BeginObject();
    json.Key(L"line").Number(refusal.line);
    json.Key(L"code").AsciiString(CodeName(refusal.code));
    if (refusal.systemError.empty()) {
        json.Key(L"systemError").Null();
    } else {
        json.Key(L"systemError").String(refusal.systemError);
    }
    json.Key(L"messages");
    ArrayOf(json, refusal.boxes, BoxJson);
    json.EndObject();
}

void DiagnosticJson(JsonWriter& json, const Diagnostic& diagnostic) {
    json.BeginObject();
    json.Key(L"line").Number(diagnostic.line);
    json.Key(L"severity").String(SeverityName(diagnostic.severity));
    json.Key(L"code").AsciiString(CodeName(diagnostic.code));
    json.Key(L"text").String(diagnostic.text);
    json.EndObject();
}

}  // namespace

std::wstring FormatJson(const CheckReport& report) {
    std::wstring text;
    JsonWriter json(text);
    json.BeginObject();
    json.Key(L"script").String(report.scriptName);
    json.Key(L"result").String(report.accepted ? L"accepted" : L"refused");
    json.Key(L"exitStatus").Number(static_cast<std::uint64_t>(report.ExitStatus()));
    json.Key(L"programFolder").String(report.programFolder);
    json.Key(L"launch");
    OrNull(json, report.launch, LaunchJson);
    json.Key(L"blocks");
    ArrayOf(json, report.blocks, BlockJson);
    json.Key(L"files");
    ArrayOf(json, report.files,
            [&](JsonWriter& out, const FileReport& file) { FileJson(out, report, file); });
    json.Key(L"totalBytes").Number(report.totalBytes);
    json.Key(L"postProcess");
    OrNull(json, report.postProcess, PostProcessJson);
    json.Key(L"refusal");
    OrNull(json, report.refusal, RefusalJson);
    json.Key(L"diagnostics");
    ArrayOf(json, report.diagnostics, DiagnosticJson);
    json.EndObject();
    text.push_back(L'\n');
    return text;
}

}  // namespace velkast::check
