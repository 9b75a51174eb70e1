/*
 * Turns a path into a shared sprite, either a whole image or one named entry of a JSON sheet, and
 * converts sprite fields to and from JSON. A path is looked up in the cache first, then handled
 * according to whether it holds a '#', and either branch stores its result under the full path.
 * The cache holds weak pointers, so a sprite lives only while something outside holds it and is
 * built anew after that. A failed load returns an error and leaves the cache unchanged.
 */
#include "engine/ui/sprite.h"

#include <map>

#include "engine/core/json.h"
#include "engine/core/resources.h"

namespace engine::ui {

namespace {
std::map<std::string, std::weak_ptr<const Sprite>>& Cache() {
    static std::map<std::string, std::weak_ptr<const Sprite>> cache;
    return cache;
}

Result<Rect> ReadRect(const Json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 4) return Error{where + ": expected [x, y, width, height]"};
    for (auto& v : j)
        if (!v.is_number()) return Error{where + ": expected numbers"};
    return Rect{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}
}  // namespace

glm::vec4 Sprite::uv() const {
    // The full range stands in when there is no size to divide by. Otherwise a rect of {32, 0, 32,
    // 16} in a 64 by 32 texture gives {0.5, 0, 1, 0.5}.
    if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->path = texture->path();
    // The move comes last because the lines above still read the size and path through this
    // pointer.
    s->texture = std::move(texture);
    return s;
}

Result<std::shared_ptr<const Sprite>> Sprite::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end())
        if (auto s = it->second.lock()) return s;
    auto hash = path.find('#');
    if (hash == std::string::npos) {
        auto t = Texture::Load(path);
        if (!t) return Error{t.error()};
        // "ui/icons/coin.png" gives "coin.png" here and the name "coin" below. Without a slash,
        // npos + 1 wraps to 0 and the whole path is kept.
        auto base = path.substr(path.find_last_of('/') + 1);
        auto s = std::const_pointer_cast<Sprite>(FromTexture(*t, base.substr(0, base.rfind('.'))));
        s->path = path;
        cache[path] = s;
        return std::shared_ptr<const Sprite>(s);
    }
    auto sheetPath = path.substr(0, hash);
    auto name = path.substr(hash + 1);
    auto text = Resources::ReadText(sheetPath);
    if (!text) return Error{text.error()};
    auto j = ParseJson(*text, sheetPath);
    if (!j) return Error{j.error()};
    if (!j->is_object() || !(*j).contains("texture") || !(*j)["texture"].is_string())
        return Error{sheetPath + ": /texture: a sprite sheet names its PNG image"};
    auto& sprites = (*j)["sprites"];
    if (!sprites.is_object() || !sprites.contains(name))
        return Error{sheetPath + ": /sprites: no sprite \"" + name + "\""};
    auto& e = sprites[name];
    auto t = Texture::Load((*j)["texture"].get<std::string>());
    if (!t) return Error{sheetPath + ": /texture: " + t.error()};
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->path = path;
    s->texture = *t;
    std::string where = sheetPath + ": /sprites/" + name;
    if (e.contains("rect")) {
        auto r = ReadRect(e["rect"], where + "/rect");
        if (!r) return Error{r.error()};
        s->rect = *r;
    } else {
        s->rect = {0, 0, static_cast<float>((*t)->width()), static_cast<float>((*t)->height())};
    }
    if (e.contains("border")) {
        auto r = ReadRect(e["border"], where + "/border");
        if (!r) return Error{r.error()};
        // ReadRect only checks for four numbers, so its x, y, width and height carry left, bottom,
        // right and top here.
        s->border = {r->x, r->y, r->width, r->height};
    }
    // A value that is not a number is ignored and the default stays, while a malformed rect or
    // border fails the load.
    if (e.contains("pixelsPerUnit") && e["pixelsPerUnit"].is_number())
        s->pixelsPerUnit = e["pixelsPerUnit"].get<float>();
    cache[path] = s;
    return std::shared_ptr<const Sprite>(s);
}

Result<SpriteRef> SpriteRef::FromJson(const Json& j) {
    if (j.is_null()) return SpriteRef();
    if (!j.is_string())
        return Error{"expected a sprite path (\"ui/x.png\" or \"ui/sheet.json#name\") or null"};
    auto p = j.get<std::string>();
    if (p.empty()) return SpriteRef();
    auto s = Sprite::Load(p);
    if (!s) return Error{s.error()};
    return SpriteRef(*s);
}

Json SpriteRef::ToJson() const {
    // A sprite without a path, such as one made from a texture built in code, has nothing to be
    // found by again and is written as null.
    if (!sprite_ || sprite_->path.empty()) return nullptr;
    return sprite_->path;
}

}  // namespace engine::ui
