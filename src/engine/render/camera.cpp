/*
 * Turns a camera's transform and lens settings into matrices, and converts points between world,
 * viewport and screen space. Viewport space runs from 0 to 1 across the image and is the common
 * middle step: the screen functions only scale by the Screen size and leave the rest to their
 * viewport counterparts. Enabled cameras list themselves in RenderRegistry, which main and
 * allCameras search.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"

namespace engine {

ENGINE_REGISTER_TYPE(Camera);

// Accepts three forms. -1 sets all 32 bits; a list sets one bit per name, so layers 3 and 5 give 8
// + 32 = 40, and an empty list gives 0, which sees no layer. One unknown name fails the whole
// mask.
Result<Camera::CullingMask> Camera::CullingMask::FromJson(const Json& j) {
    CullingMask m;
    if (j.is_number_integer()) {
        m.bits = static_cast<uint32_t>(j.get<int64_t>());
        return m;
    }
    if (j.is_array()) {
        m.bits = 0;
        for (auto& e : j) {
            if (!e.is_string()) return Error{"expected layer names"};
            int layer = Layers::NameToLayer(e.get<std::string>());
            if (layer < 0) return Error{"unknown layer \"" + e.get<std::string>() + "\""};
            m.bits |= 1u << layer;
        }
        return m;
    }
    return Error{"expected -1, a layer mask or a list of layer names"};
}

Json Camera::CullingMask::ToJson() const {
    // Goes through a signed 32-bit value so that a full mask is written as -1 rather than
    // 4294967295.
    return static_cast<int64_t>(static_cast<int32_t>(bits));
}

Camera* Camera::main() {
    for (Camera* c : RenderRegistry::Get().cameras.items())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderRegistry::Get().cameras.items())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in registry order.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

// Removes the camera here too, so the registry is not left with a dangling pointer if OnDisable
// did not run first.
Camera::~Camera() {
    RenderRegistry::Get().cameras.Remove(this);
}
void Camera::OnEnable() {
    RenderRegistry::Get().cameras.Add(this);
}
void Camera::OnDisable() {
    RenderRegistry::Get().cameras.Remove(this);
}

int Camera::pixelWidth() const {
    // Width and height fall back to the render size separately, each when its own override is 0 or
    // less.
    return targetWidth_ > 0 ? targetWidth_ : Screen::renderSize().x;
}
int Camera::pixelHeight() const {
    return targetHeight_ > 0 ? targetHeight_ : Screen::renderSize().y;
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(1, pixelHeight()));
}
void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = width;
    targetHeight_ = height;
}

// Built from position and rotation only: the transform's scale is left out, so scaling a parent
// does not distort the view.
glm::mat4 Camera::worldToCameraMatrix() const {
    auto* t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // Mirror Z: our +Z forward becomes GL's -Z forward.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * eye;
    // A point level with the camera has w of 0; the tiny divisor avoids a division by zero and
    // throws the point far off the image.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // Eye space looks down -Z, so the sign is flipped to make distances in front positive. Points
    // behind come out with a negative z, which callers must test, as their x and y can still fall
    // inside the image.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

// Reverses WorldToViewportPoint without inverting a matrix. At field of view 60 and z 10, the top
// middle (0.5, 1) lies 10 * tan(30°) = 5.77 above the view axis. The point stays in the
// transform's own +Z-forward space, so no mirroring is needed.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // Eye-space point at distance z along the view direction.
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float z = viewport.z;
    glm::vec3 eye((viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * z,
                  (viewport.y * 2.0f - 1.0f) * tanHalf * z, z);
    return transform()->position() + transform()->rotation() * eye;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(std::max(1, Screen::width())),
                                 screen.y / static_cast<float>(std::max(1, Screen::height())), screen.z});
}

// The ray starts on the near plane, not at the camera. Its direction comes from a second point one
// unit deeper, which keeps it independent of farClipPlane.
Camera::Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::vec3 nearP = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    glm::vec3 farP = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearP, glm::normalize(farP - nearP)};
}

Camera::Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(std::max(1, Screen::width())),
                               screen.y / static_cast<float>(std::max(1, Screen::height()))});
}

void Camera::Serialize(Archive& a) {
    Super::Serialize(a);
    a("fieldOfView", fieldOfView);
    a("nearClipPlane", nearClipPlane);
    a("farClipPlane", farClipPlane);
    a("clearColor", clearColor);
    a("clearFlags", clearFlags);
    a("cullingMask", cullingMask);
    a("depth", depth);
}

}  // namespace engine
