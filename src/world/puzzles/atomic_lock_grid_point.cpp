/*
 * Draws one grid cell: its start, end and gate markers and the piece of chain that crosses it. The
 * chain piece takes two calls in order: Select stores the coordinate the chain came from and shows
 * a provisional start sprite, then ConnectGridPoint joins that stored coordinate with the next one
 * to choose a straight or corner piece. The gate's opacity lives in one canvas group, which
 * SetGPType sets at once and the fade and flash coroutines change frame by frame. Missing image,
 * group or rectangle references are skipped, so a partly wired point still keeps its chain state.
 */
#include "world/puzzles/atomic_lock_grid_point.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(AtomicLock_GridPoint);

void AtomicLock_GridPoint::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gridPointImg", _gridPointImg);
    a("_startImg", _startImg);
    a("_endImg", _endImg);
    a("_gateImg", _gateImg);
    a("_gateCanvasGroup", _gateCanvasGroup);
    a("_flashCurve", _flashCurve);
    a("_endSprite_Unlocked", _endSprite_Unlocked);
    a("_idleSprite", _idleSprite);
    a("_straightSprite", _straightSprite);
    a("_cornerSprite", _cornerSprite);
    a("_startSprite", _startSprite);
    a("_gateFadeTime", _gateFadeTime);
    a("_gateFlashTime", _gateFlashTime);
}

// Names and places the point and leaves it showing the idle sprite. With a spacing of 120,
// coordinate (2, 3) lands at anchored position (240, 360).
void AtomicLock_GridPoint::Init(GridCoord coordinate, float gridSpacing) {
    gridPos = coordinate;
    gameObject()->setName(fmt::format("GridPoint_{}_{}", coordinate.x, coordinate.y));
    SetPosition(gridSpacing);
    SetSprite(_idleSprite, 0.0f);
}

void AtomicLock_GridPoint::SetPosition(float spacing) {
    if (auto* rect = ReturnRectT()) rect->anchoredPosition = {gridPos.x * spacing, gridPos.y * spacing};
}

void AtomicLock_GridPoint::SetGPType(GridPointType type) {
    _type = type;
    SetStartIndicatorState(type == GridPointType::start);
    SetEndIndicatorState(type == GridPointType::end);
    SetGateAlpha(type == GridPointType::gate ? 1.0f : 0.0f);
}

void AtomicLock_GridPoint::SetStartIndicatorState(bool state) {
    if (auto* img = _startImg.get()) img->gameObject()->SetActive(state);
}

void AtomicLock_GridPoint::SetEndIndicatorState(bool state) {
    if (auto* img = _endImg.get()) img->gameObject()->SetActive(state);
}

void AtomicLock_GridPoint::SetGateAlpha(float alpha) {
    if (auto* group = _gateCanvasGroup.get()) group->alpha = alpha;
}

float AtomicLock_GridPoint::gateAlpha() const {
    const auto* group = _gateCanvasGroup.get();
    return group ? group->alpha : 0.0f;
}

// With `fade` set, `state` is ignored: the gate goes from full opacity to hidden whatever was
// asked.
void AtomicLock_GridPoint::SetGateIndicatorState(bool state, bool fade) {
    if (fade) {
        FadeGate();
        return;
    }
    SetGateAlpha(state ? 1.0f : 0.0f);
}

void AtomicLock_GridPoint::Unlock() {
    if (auto* img = _endImg.get()) img->sprite = _endSprite_Unlocked;
}

// Null is turned away first, since an empty neighbour reference would otherwise compare equal to
// it.
bool AtomicLock_GridPoint::IsNeighbor(const AtomicLock_GridPoint* point) const {
    return point && std::any_of(_neighbors.begin(), _neighbors.end(),
                                [point](const auto& n) { return n.get() == point; });
}

// A different column decides east or west whatever the rows are; only within one column does y
// count, growing northward. Equal coordinates come out as south.
Direction AtomicLock_GridPoint::DetermineTargetDirection(GridCoord from, GridCoord target) {
    if (from.x == target.x) return target.y > from.y ? Direction::north : Direction::south;
    return target.x > from.x ? Direction::east : Direction::west;
}

AtomicLock_GridPoint::SpriteChoice AtomicLock_GridPoint::ChainSprite(Direction previous, Direction next,
                                                                     const engine::ui::SpriteRef& straight,
                                                                     const engine::ui::SpriteRef& corner) {
    using D = Direction;
    // Order does not matter for these pairs, as a piece looks the same whichever end the chain
    // enters by.
    auto either = [&](D a, D b) { return (previous == a && next == b) || (previous == b && next == a); };
    if (either(D::north, D::south)) return {straight, 90.0f};
    // A point the chain runs straight through east-west: also the start entered from the west
    // and left westward, and the end reached from the east (its exit is east).
    if (either(D::east, D::west) || (previous == D::west && next == D::west) ||
        (previous == D::east && next == D::east))
        return {straight, 0.0f};
    // The unturned corner joins north and west, and each further 90 degrees moves both ends one
    // side on: west and south at 90, south and east at 180, east and north at 270.
    if (either(D::north, D::east)) return {corner, 270.0f};
    if (either(D::north, D::west)) return {corner, 0.0f};
    if (either(D::south, D::east)) return {corner, 180.0f};
    if (either(D::south, D::west)) return {corner, 90.0f};
    // North-north and south-south cannot happen: a chain never folds back onto its last point.
    return {straight, 90.0f};
}

// Both directions are taken outward from this point, so the first is the side the chain enters by.
// At (1, 1), coming from (0, 1) and leaving to (1, 2), they are west and north, which gives the
// corner at 0 degrees.
void AtomicLock_GridPoint::ConnectGridPoint(GridCoord next) {
    const Direction a = DetermineTargetDirection(gridPos, _previousGridPointPos);
    const Direction b = DetermineTargetDirection(gridPos, next);
    const SpriteChoice choice = ChainSprite(a, b, _straightSprite, _cornerSprite);
    SetSprite(choice.sprite, choice.rotation);
}

void AtomicLock_GridPoint::SetSprite(const engine::ui::SpriteRef& sprite, float rotation) {
    _chainSprite = sprite;
    _spriteRotation = rotation;
    if (auto* img = _gridPointImg.get()) {
        img->sprite = sprite;
        img->transform()->setLocalEulerAngles({0.0f, 0.0f, rotation});
    }
}

// Turns the start sprite by the side the chain came from: 0 from below, 180 from above, 90 from
// the right, 270 from the left. Coming from (0, 1) to (1, 1) gives 270.
void AtomicLock_GridPoint::Select(GridCoord previous) {
    _previousGridPointPos = previous;
    float rotation = 0.0f;
    if (previous.x == gridPos.x)
        rotation = previous.y > gridPos.y ? 180.0f : 0.0f;
    else
        rotation = previous.x > gridPos.x ? 90.0f : 270.0f;
    SetSprite(_startSprite, rotation);
    _selected = true;
}

void AtomicLock_GridPoint::DeSelect() {
    SetSprite(_idleSprite, 0.0f);
    _selected = false;
}

void AtomicLock_GridPoint::FadeGate() {
    // Stops an earlier fade, so that two of them never write different opacities in the same
    // frame.
    if (_fadeGateRoutine) StopCoroutine(_fadeGateRoutine);
    _fadeGateRoutine = StartCoroutine(FadeGateRoutine());
}

void AtomicLock_GridPoint::FlashGate() {
    if (_flashGateRoutine) StopCoroutine(_flashGateRoutine);
    _flashGateRoutine = StartCoroutine(FlashGateRoutine());
}

engine::Routine AtomicLock_GridPoint::FadeGateRoutine() {
    if (_gateFadeTime <= 0.0f) {
        SetGateAlpha(0.0f);
        co_return;
    }
    for (float t = 0.0f; t < _gateFadeTime; t += engine::Time::deltaTime()) {
        SetGateAlpha(1.0f - t / _gateFadeTime);
        co_await engine::WaitNextFrame{};
    }
    // The loop stops before it writes zero: with a 1 s fade its last step may still leave a few
    // percent showing, which this removes.
    SetGateAlpha(0.0f);
}

engine::Routine AtomicLock_GridPoint::FlashGateRoutine() {
    if (_gateFlashTime > 0.0f)
        for (float t = 0.0f; t < _gateFlashTime; t += engine::Time::deltaTime()) {
            SetGateAlpha(_flashCurve.Evaluate(t / _gateFlashTime));
            co_await engine::WaitNextFrame{};
        }
    // The curve's end value stays on the gate after the flash, so the curve decides whether the
    // gate ends up visible or hidden.
    SetGateAlpha(_flashCurve.Evaluate(1.0f));
}
