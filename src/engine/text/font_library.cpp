/*
 * Finds installed font files by bare file name, opens each as a FreeType face paired with a
 * HarfBuzz font over the same file, and renders single glyphs to coverage bitmaps. OpenFace
 * answers from its cache of shared faces first, then resolves the name through FindFontFile, which
 * indexes the fonts root on its first lookup. The cache holds one reference per file and face
 * index, so UnloadUnused can tell an idle face by its reference count. FreeType has to be running
 * before a face is opened and must still be running when that face is destroyed.
 */
#include "engine/text/font_library.h"

#include <filesystem>

#include FT_SYNTHESIS_H
#include <hb-ot.h>

#include "engine/core/log.h"

namespace engine::text {

// Runs for half-built faces too: when OpenFace fails, the handles it has not filled are still null
// and are skipped. Handles are released in the reverse of the order in which OpenFace acquires
// them.
FontFace::~FontFace() {
    if (hbFont_) hb_font_destroy(hbFont_);
    if (hbFace_) hb_face_destroy(hbFace_);
    if (blob_) hb_blob_destroy(blob_);
    if (ftFace_) FT_Done_Face(ftFace_);
}

// Glyph 0 is the font's "missing glyph" box, so a mapping to 0 counts as not having the character.
bool FontFace::HasGlyph(char32_t codepoint) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(hbFont_, codepoint, &g) && g != 0;
}

uint32_t FontFace::GlyphIndex(char32_t codepoint) const {
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(hbFont_, codepoint, &g) ? g : 0;
}

// Sizes are whole pixels. The FreeType face holds one current size, shared by every user of this
// face, so currentPixelSize_ saves setting it again for consecutive glyphs of one size; it changes
// only after FreeType accepts the new size. On failure the result is false and out keeps its
// previous content.
bool FontFace::Render(uint32_t glyph, int pixelSize, bool bold, GlyphBitmap& out) {
    if (pixelSize != currentPixelSize_) {
        if (FT_Set_Pixel_Sizes(ftFace_, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
        currentPixelSize_ = pixelSize;
    }
    // Embedded bitmaps are ignored so that the glyph comes from its outline, which emboldening
    // then thickens before it is rasterised.
    if (FT_Load_Glyph(ftFace_, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    if (bold) FT_GlyphSlot_Embolden(ftFace_->glyph);
    if (FT_Render_Glyph(ftFace_->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = ftFace_->glyph->bitmap;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = ftFace_->glyph->bitmap_left;
    out.top = ftFace_->glyph->bitmap_top;
    out.pixels.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        // Rows in the FreeType bitmap are pitch bytes apart, which can differ from the width, so
        // they are copied one by one into the tightly packed output.
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return true;
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary lib;
    return lib;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&ft_) != 0) {
        Log::Error("cannot start FreeType: no text will be drawn");
        ft_ = nullptr;
    }
}

FontLibrary::~FontLibrary() {
    // Cached faces go first, because FT_Done_Face in their destructor needs the library that
    // FT_Done_FreeType shuts down.
    faces_.clear();
    if (ft_) FT_Done_FreeType(ft_);
}

void FontLibrary::ScanFonts() {
    // Set before the directory check, so a missing fonts root is reported once. The index is not
    // rebuilt later, so fonts installed while the program runs are not found.
    scanned_ = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(kFontsRoot, ec)) {
        Log::Error(
            "no fonts installed under {}: install fonts-noto-core, fonts-noto-cjk and fonts-dejavu-core",
            kFontsRoot);
        return;
    }
    // The error_code overloads keep file system errors from throwing; an error while advancing
    // ends the scan with the files found so far.
    for (auto it = std::filesystem::recursive_directory_iterator(
             kFontsRoot, std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        auto name = it->path().filename().string();
        files_.emplace(name, it->path().string());  // first one found wins
    }
}

std::string FontLibrary::FindFontFile(const std::string& fileName) {
    // The index is keyed by bare file names, so a name with a path separator is refused here
    // before any scan.
    if (fileName.empty() || fileName.find('/') != std::string::npos ||
        fileName.find('\\') != std::string::npos || fileName == "." || fileName == "..")
        return {};
    if (!scanned_) ScanFonts();
    auto it = files_.find(fileName);
    return it == files_.end() ? std::string() : it->second;
}

// The key is the pair of name and index, so two faces of one collection file are separate entries.
// Failures are not cached: a later call tries again.
Result<std::shared_ptr<FontFace>> FontLibrary::OpenFace(const std::string& fileName, int faceIndex) {
    auto key = std::make_pair(fileName, faceIndex);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    if (!ft_) return Error{"FreeType is not available"};
    auto path = FindFontFile(fileName);
    if (path.empty())
        return Error{"font file \"" + fileName + "\" is not installed under " + kFontsRoot +
                     " (fonts are named by file name only)"};
    std::shared_ptr<FontFace> face(new FontFace());
    face->file_ = fileName;
    face->faceIndex_ = faceIndex;
    // The handle is reset on failure so that the destructor does not pass it to FT_Done_Face.
    if (FT_New_Face(ft_, path.c_str(), faceIndex, &face->ftFace_) != 0) {
        face->ftFace_ = nullptr;
        return Error{"cannot open face " + std::to_string(faceIndex) + " of \"" + path + "\""};
    }
    face->family_ = face->ftFace_->family_name ? face->ftFace_->family_name : "";
    face->blob_ = hb_blob_create_from_file(path.c_str());
    face->hbFace_ = hb_face_create(face->blob_, static_cast<unsigned>(faceIndex));
    face->hbFont_ = hb_font_create(face->hbFace_);
    hb_ot_font_set_funcs(face->hbFont_);
    face->upem_ = static_cast<int>(hb_face_get_upem(face->hbFace_));
    // Layout divides by this value, so it must stay above zero.
    if (face->upem_ <= 0) face->upem_ = 1000;
    // With the scale equal to the units per em, shaping reports design units. An advance of 600 in
    // a face of 1000 units becomes 600 * 36 / 1000 = 21.6 at size 36.
    hb_font_set_scale(face->hbFont_, face->upem_, face->upem_);
    hb_font_extents_t ext{};
    if (hb_font_get_h_extents(face->hbFont_, &ext)) {
        face->ascender_ = ext.ascender;
        face->descender_ = ext.descender;
        face->lineGap_ = ext.line_gap;
    } else {
        // Without horizontal metrics, a face of 1000 units gets an ascender of 800 and a descender
        // of -200, with no line gap.
        face->ascender_ = face->upem_ * 8 / 10;
        face->descender_ = -face->upem_ * 2 / 10;
    }
    faces_[key] = face;
    return face;
}

size_t FontLibrary::UnloadUnused() {
    size_t n = 0;
    for (auto it = faces_.begin(); it != faces_.end();) {
        // A count of 1 means that only this map still holds the face, so erasing the entry closes
        // it.
        if (it->second.use_count() == 1) {
            it = faces_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

}  // namespace engine::text
