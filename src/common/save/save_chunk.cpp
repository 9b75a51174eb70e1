/*
 * Helpers that turn stored text into a record and keep damaged text recoverable. ReadRecord
 * separates three results: empty text, text that cannot be a record, and a readable record with a
 * list of per-field complaints. The two Keep functions write the original text to a backup key,
 * which has to happen before the caller saves over the record. On the way out, DropNonFinite
 * adjusts the JSON tree before it is turned into text.
 */
#include "common/save/save_chunk.h"

#include <cmath>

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
        // Leaves problem empty as well, so a caller has to test this flag before treating the
        // record as read.
        out.empty = true;
        return out;
    }
    // With exceptions off, malformed text gives a discarded value instead of throwing.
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
    // Without a running engine the resolver stays null and the archive gets no asset lookup.
    if (engine::Engine::HasCurrent())
        resolver = std::make_unique<engine::AssetResolver>(engine::Engine::Current().assets(), &errors);
    engine::Archive a(j, id, "", resolver.get(), &errors);
    read(a);
    a.ReportUnknownFields();
    // Fields a newer or older build wrote are dropped, as the platform's serializer does; a
    // field of the wrong type or out of its range keeps its default. Errors read
    // "<id>: <path>: <message>".
    const std::string prefix = id + ": ";
    for (auto e : errors) {
        if (e.rfind(prefix, 0) == 0) e.erase(0, prefix.size());
        if (EndsWith(e, kUnknownField)) {
            out.unknownFields.push_back(e.substr(0, e.size() - kUnknownField.size()));
            continue;
        }
        // With the id "profile", "profile: /age: wrong type" has lost its prefix by now and splits
        // at the first ": " into field "/age" and problem "wrong type"; a message without a
        // separator is filed under "/".
        const auto colon = e.find(": ");
        if (colon == std::string::npos)
            out.fieldProblems.push_back({"/", e});
        else
            out.fieldProblems.push_back({e.substr(0, colon), e.substr(colon + 2)});
    }
    return out;
}

void KeepUnreadable(const std::string& id, const std::string& text, const std::string& problem,
                    ISaveSystem& backend) {
    // Each record has one backup key, so a later copy uses the same key as an earlier one.
    const std::string key = BackupKey(id);
    backend.Save(key, text, TimeSpan::zero());
    engine::Log::Error("\"{}\" cannot be read ({}); the stored text is kept under \"{}\"", id, problem, key);
}

void KeepRepaired(const std::string& id, const std::string& text, int fields, ISaveSystem& backend) {
    const std::string key = BackupKey(id);
    backend.Save(key, text, TimeSpan::zero());
    engine::Log::Warning("\"{}\": {} stored field{} took the default; the stored text is kept under \"{}\"",
                         id, fields, fields == 1 ? "" : "s", key);
}

namespace {
// Walks the tree depth first, extending path by a key or index at each level, so a bad number in
// an array is logged as, say, "/stats/2".
void DropNonFiniteIn(const std::string& id, engine::Json& j, const std::string& path) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end();) {
            const std::string field = path + "/" + it.key();
            if (it->is_number_float() && !std::isfinite(it->get<double>())) {
                engine::Log::Error("\"{}\": {} is {}; it is not saved, and loads as its default", id, field,
                                   it->get<double>());
                // erase returns the iterator to the next member, so the loop must not advance
                // again.
                it = j.erase(it);
                continue;
            }
            DropNonFiniteIn(id, *it, field);
            ++it;
        }
    } else if (j.is_array()) {
        // An element cannot be left out without moving the ones after it.
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string field = path + "/" + std::to_string(i);
            if (j[i].is_number_float() && !std::isfinite(j[i].get<double>())) {
                engine::Log::Error("\"{}\": {} is {}; 0 is saved instead", id, field, j[i].get<double>());
                j[i] = 0.0;
                continue;
            }
            DropNonFiniteIn(id, j[i], field);
        }
    }
}
}  // namespace

void DropNonFinite(const std::string& id, engine::Json& record) {
    DropNonFiniteIn(id, record, "");
}

}  // namespace save_chunk_detail
