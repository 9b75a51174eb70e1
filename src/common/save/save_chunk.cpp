#include "common/save/save_chunk.h"

#include "engine/core/asset_database.h"
#include "engine/core/engine.h"

namespace save_chunk_detail {

namespace {
constexpr std::string_view kUnknownField = ": unknown field";

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

std::string BackupKey(const std::string& id) {
    return id + ".corrupt";
}

ReadOutcome ReadRecord(const std::string& id, const std::string& text,
                       const std::function<void(engine::Archive&)>& read) {
    ReadOutcome out;
    if (text.empty()) {
        out.empty = true;
        return out;
    }
    engine::Json j = engine::Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        out.problem = "the text is not valid JSON";
        return out;
    }
    if (!j.is_object()) {
        out.problem = "the text is not a JSON object";
        return out;
    }
    std::vector<std::string> errors;
    // Records may name data assets by path.
    std::unique_ptr<engine::AssetResolver> resolver;
    if (engine::Engine::HasCurrent())
        resolver = std::make_unique<engine::AssetResolver>(engine::Engine::Current().assets(), &errors);
    engine::Archive a(j, id, "", resolver.get(), &errors);
    read(a);
    a.ReportUnknownFields();
    // Fields a newer or older build wrote are dropped, as the platform's serializer does; a
    // field of the wrong type makes the whole record unreadable.
    const std::string prefix = id + ": ";
    for (auto e : errors) {
        if (e.rfind(prefix, 0) == 0) e.erase(0, prefix.size());
        if (EndsWith(e, kUnknownField))
            out.unknownFields.push_back(e.substr(0, e.size() - kUnknownField.size()));
        else
            out.problem += (out.problem.empty() ? "" : "; ") + e;
    }
    return out;
}

void KeepUnreadable(const std::string& id, const std::string& text, const std::string& problem,
                    ISaveSystem& backend) {
    const std::string key = BackupKey(id);
    backend.Save(key, text, TimeSpan::zero());
    engine::Log::Error("\"{}\" cannot be read ({}); the stored text is kept under \"{}\"", id, problem, key);
}

}  // namespace save_chunk_detail
