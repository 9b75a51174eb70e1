#pragma once
// What the log has said, for the script commands that wait for a line (`waitfor log`) or check
// that one was written (`expect`). It listens from the first script's load to the end of the
// process.
#include <mutex>
#include <string>

namespace engine {

class ScriptLog {
  public:
    // Starts listening (once; later calls do nothing).
    static void Start();
    // Whether any line since Start contains `text`; if so, the word after it in the first such
    // line becomes LastWord (a script learns where the level hid something).
    static bool Said(const std::string& text);
    // The first line written after the last match of TakeNext that contains `text`; true and
    // moves past it when there is one. Consecutive waits thus see lines in the order written.
    static bool TakeNext(const std::string& text);
    // The first word after the text in the line TakeNext or Said last found ("4821" of
    // "code K 4821" for the text "code K "); empty before any.
    static std::string LastWord();
    // `text` with every "{log}" replaced by LastWord (a code read from a note, typed or looked
    // up in a later line).
    static std::string Substitute(std::string text);
    // Forgets the lines (tests).
    static void Clear();

  private:
    static ScriptLog& Get();
    void KeepWordAfter(size_t at);  // under mutex_
    std::mutex mutex_;
    std::string text_;   // every line, each ending in '\n'
    size_t cursor_ = 0;  // TakeNext searches from here
    std::string lastWord_;
    int listener_ = 0;
};

}  // namespace engine
