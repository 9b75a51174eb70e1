/*
 * Collects every log line into one string and searches it for script commands. Said looks through
 * the whole text, while TakeNext moves a cursor forward, and both store the word that follows the
 * match for Substitute. One mutex guards all of this, as lines may arrive from other threads.
 */
#include "engine/input/script_log.h"

#include <cctype>

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace engine {
namespace {
const StaticResetRegistrar g_reset("ScriptLog", [] { ScriptLog::Clear(); });
}  // namespace

ScriptLog& ScriptLog::Get() {
    static ScriptLog log;
    return log;
}

void ScriptLog::Start() {
    auto& g = Get();
    {
        std::lock_guard lock(g.mutex_);
        if (g.listener_) return;
        // Claiming the slot under the lock makes a second Start return early. The lock is released
        // before calling into Log, since the listener takes it as well.
        g.listener_ = -1;  // claimed; the id follows
    }
    int id = Log::AddListener([](LogLevel, std::string_view line) {
        auto& l = Get();
        std::lock_guard lock(l.mutex_);
        l.text_.append(line);
        l.text_ += '\n';
    });
    std::lock_guard lock(g.mutex_);
    g.listener_ = id;
}

bool ScriptLog::Said(const std::string& text) {
    auto& g = Get();
    std::lock_guard lock(g.mutex_);
    // Searches from the beginning and leaves the cursor alone, so checks do not disturb the waits.
    auto at = g.text_.find(text);
    if (at == std::string::npos) return false;
    g.KeepWordAfter(at + text.size());
    return true;
}

bool ScriptLog::TakeNext(const std::string& text) {
    auto& g = Get();
    std::lock_guard lock(g.mutex_);
    auto at = g.text_.find(text, g.cursor_);
    if (at == std::string::npos) return false;
    auto end = g.text_.find('\n', at);
    // Skips the rest of the line, so one line satisfies one wait: in "a\nb\n", finding "a" puts
    // the cursor at 2.
    g.cursor_ = end == std::string::npos ? g.text_.size() : end + 1;
    g.KeepWordAfter(at + text.size());
    return true;
}

// Only spaces are skipped, not line breaks, so a match at the end of a line gives an empty word
// instead of one from the next line.
void ScriptLog::KeepWordAfter(size_t word) {
    while (word < text_.size() && text_[word] == ' ')
        ++word;
    size_t wordEnd = word;
    while (wordEnd < text_.size() && !std::isspace(static_cast<unsigned char>(text_[wordEnd])))
        ++wordEnd;
    lastWord_ = text_.substr(word, wordEnd - word);
}

std::string ScriptLog::LastWord() {
    auto& g = Get();
    std::lock_guard lock(g.mutex_);
    return g.lastWord_;
}

std::string ScriptLog::Substitute(std::string text) {
    const std::string word = LastWord();
    // Stepping past the inserted word keeps a word that itself contains "{log}" from being
    // replaced endlessly.
    for (size_t at = 0; (at = text.find("{log}", at)) != std::string::npos; at += word.size())
        text.replace(at, 5, word);
    return text;
}

// The listener stays registered, so lines written afterwards are still collected.
void ScriptLog::Clear() {
    auto& g = Get();
    std::lock_guard lock(g.mutex_);
    g.text_.clear();
    g.cursor_ = 0;
    g.lastWord_.clear();
}

}  // namespace engine
