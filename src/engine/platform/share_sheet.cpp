/*
 * Stands in for the share sheet by writing a share into the profile's outbox as a numbered text
 * file, with any attachment copied beside it. Open returns the path of that text file, or an error
 * naming the step that failed.
 */
#include "engine/platform/share_sheet.h"

#include <fstream>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {

std::filesystem::path ShareSheet::outbox() {
    return std::filesystem::path(Application::persistentDataPath()) / "outbox";
}

Result<std::filesystem::path> ShareSheet::Open(const Share& share) {
    namespace fs = std::filesystem;
    // Without a profile directory the outbox would land in whatever directory the game runs in.
    if (Application::persistentDataPath().empty()) return Error{"share sheet: no profile directory"};
    std::error_code ec;
    fs::path dir = outbox();
    fs::create_directories(dir, ec);
    if (ec) return Error{"share sheet: cannot create " + dir.string() + ": " + ec.message()};
    // Takes the lowest number whose .txt is free: with share-1.txt and share-3.txt present, the
    // next is share-2.
    int n = 1;
    while (fs::exists(dir / ("share-" + std::to_string(n) + ".txt"), ec))
        ++n;
    std::string stem = "share-" + std::to_string(n);
    std::string attached;
    // The copy comes before the text file, so a failed copy leaves the number unused. The next
    // share may then take the same stem, and overwrite_existing lets it replace a leftover
    // attachment of the same name.
    if (!share.filePath.empty()) {
        fs::path from(share.filePath);
        attached = stem + "-" + from.filename().string();
        fs::copy_file(from, dir / attached, fs::copy_options::overwrite_existing, ec);
        if (ec) return Error{"share sheet: cannot attach " + from.string() + ": " + ec.message()};
    }
    fs::path file = dir / (stem + ".txt");
    {
        std::ofstream out(file);
        out << "subject: " << share.subject << "\n"
            << "file: " << attached << "\n"
            << "text: " << share.text << "\n";
        if (!out) return Error{"share sheet: cannot write " + file.string()};
    }
    Log::Info("ShareSheet (local stand-in): shared to {}; result: success, target: outbox", file.string());
    return file;
}

}  // namespace engine
