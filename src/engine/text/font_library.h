#pragma once
// FreeType and the system's fonts. Font files are named by file name only and found under
// /usr/share/fonts (Debian's font packages); no other path is ever opened. Faces are shared by
// every font asset that names them and freed when none uses them any more.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/result.h"
#include "engine/text/font_face.h"

namespace engine::text {

class FontLibrary {
  public:
    static FontLibrary& Get();

    // The face `faceIndex` of the font file `fileName` (e.g. "NotoSans-Regular.ttf").
    Result<std::shared_ptr<FontFace>> OpenFace(const std::string& fileName, int faceIndex);
    // Full path of a font file under the fonts root; empty when not installed.
    std::string FindFontFile(const std::string& fileName);
    // Closes faces no font asset holds any more.
    size_t UnloadUnused();
    size_t openFaceCount() const { return faces_.size(); }

    static constexpr const char* kFontsRoot = "/usr/share/fonts";

  private:
    FontLibrary();
    ~FontLibrary();
    void ScanFonts();

    FT_Library ft_ = nullptr;
    bool scanned_ = false;
    std::map<std::string, std::string> files_;  // file name -> full path
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces_;
};

}  // namespace engine::text
