#pragma once
// The system share sheet: a local stand-in that writes what would be shared into the profile's
// outbox folder, one numbered text file per share (text, subject and the attached file's name)
// and a copy of the attached file beside it.
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

class ShareSheet {
  public:
    struct Share {
        std::string text;
        std::string subject;
        std::string filePath;  // empty: nothing attached
    };

    // The path of the text file written. The result and the "chosen target" are logged.
    static Result<std::filesystem::path> Open(const Share& share);
    static std::filesystem::path outbox();
};

}  // namespace engine
