/*
 * Turns a controller's states, transitions and curves into local transforms and float properties
 * on the objects below this one. Parameter setters and Play only change runtime values; Advance
 * does the work, moving each layer's time, firing events, choosing transitions, and then writing
 * one blended pose. Curves reach the scene through channels, indexes into parallel float arrays
 * that hold the rest value, the layer sums and the pose. EnsureReady must succeed before code that
 * reads the bound controller runs, because it sizes the parameter and layer arrays to match that
 * controller. Channels outlive a controller change, while states, parameters and curve bindings
 * are rebuilt.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/animated_float_target.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event_registry.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace engine {

ENGINE_REGISTER_TYPE(Animator);

namespace {
// A clip of no length still plays as one frame.
constexpr float kMinClipLength = 1.0f / 60.0f;

// Maps an angle into (-180, 180], so 270 becomes -90 and -180 becomes 180. Rest angles are blended
// per axis as plain numbers: halfway from 359 to 0 would pass through 179.5, whereas halfway from
// -1 to 0 is -0.5.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180.0f) a -= 360.0f;
    if (a <= -180.0f) a += 360.0f;
    return a;
}
}  // namespace

// The list is built on first use, so it does not depend on the initialisation order of other
// statics. Leavers become null slots instead of being erased, which keeps indexes steady for a
// pass that is walking the list.
std::vector<Ref<Animator>>& Animator::enabledAnimators() {
    static std::vector<Ref<Animator>> list;
    return list;
}

Animator::~Animator() {
    auto& list = enabledAnimators();
    std::replace(list.begin(), list.end(), Ref<Animator>(this), Ref<Animator>());
}

void Animator::OnEnable() {
    auto& list = enabledAnimators();
    // The search prevents a second entry, which would advance the animator twice a frame. A
    // disabled animator has lost its slot, so enabling it again puts it at the end of the order.
    if (std::find(list.begin(), list.end(), Ref<Animator>(this)) == list.end()) list.push_back(this);
}

void Animator::OnDisable() {
    auto& list = enabledAnimators();
    std::replace(list.begin(), list.end(), Ref<Animator>(this), Ref<Animator>());
}

// Only the controller and the speed are stored; parameters, layer states and channels are rebuilt
// by the next binding.
void Animator::Serialize(Archive& a) {
    Super::Serialize(a);
    a("controller", controller_);
    a("speed", speed_);
}

void Animator::setRuntimeAnimatorController(RuntimeAnimatorController* controller) {
    controller_ = controller;
    // Forgetting the bound pointers makes EnsureReady rebind even when the same controller is
    // installed again, so this call also works as a full reset.
    boundRuntime_ = nullptr;
    boundController_ = nullptr;
    EnsureReady();
}

const AnimatorController* Animator::BaseController() const {
    auto* rc = controller_.get();
    return rc ? rc->controller() : nullptr;
}

// Brings the runtime arrays in line with the installed controller and returns false when there is
// none. The setters, Play and Advance call it first; the const getters cannot, so before the first
// binding GetFloat finds no parameter and returns 0.
bool Animator::EnsureReady() {
    const RuntimeAnimatorController* rc = controller_.get();
    const AnimatorController* c = rc ? rc->controller() : nullptr;
    if (!c) {
        boundRuntime_ = nullptr;
        boundController_ = nullptr;
        layers_.clear();
        parameters_.clear();
        return false;
    }
    // Both pointers are compared because the runtime controller can stay the same while the base
    // controller it reports changes.
    if (rc != boundRuntime_ || c != boundController_) {
        boundRuntime_ = rc;
        boundController_ = c;
        Rebind();
    }
    return true;
}

// Restarts everything from the controller's defaults. Both bound pointers must already be set and
// non-null.
void Animator::Rebind() {
    const AnimatorController* c = boundController_;
    parameters_.assign(c->parameters().size(), {});
    for (size_t i = 0; i < parameters_.size(); ++i) {
        auto& p = c->parameters()[i];
        // The default fills all three slots, whatever the kind: 2.7 gives the float 2.7, the
        // integer 2 and the flag true. A trigger is the exception for the flag and starts unset.
        parameters_[i].f = p.defaultValue;
        parameters_[i].i = static_cast<int>(p.defaultValue);
        parameters_[i].b = p.kind != AnimatorParameterType::Trigger && p.defaultValue != 0.0f;
    }
    // The rest pose stays that of the first binding: tracks are kept across controllers.
    bindings_.clear();
    layers_.assign(c->layers().size(), {});
    for (size_t i = 0; i < layers_.size(); ++i) {
        auto& l = c->layers()[i];
        // A layer without states gets -1, which AdvanceLayer and EvaluatePose take as a sign to
        // skip it.
        layers_[i].state = l.states.empty() ? -1 : l.defaultStateIndex;
        layers_[i].weight = i == 0 ? 1.0f : l.weight;
    }
    // Binding every clip up front records rest values before the first pose is written. The
    // original and its replacement are both bound; a replacement installed later is bound when it
    // is first sampled.
    for (auto* clip : c->clips()) {
        BindingsOf(clip);
        if (auto* o = boundRuntime_->Resolve(clip); o != clip) BindingsOf(o);
    }
}

int Animator::ParameterIndex(const std::string& name, const char* op) const {
    const AnimatorController* c = BaseController();
    int i = c ? c->FindParameter(name) : -1;
    // The index is also checked against the bound array, since a const getter may run before the
    // current controller has been bound. The warning is given once per parameter name, whichever
    // operation asked for it.
    if (i < 0 || static_cast<size_t>(i) >= parameters_.size()) {
        if (c && warned_.insert("p:" + name).second)
            Log::Warning("Animator on \"{}\": {}: no parameter \"{}\"",
                         gameObject() ? gameObject()->name() : "", op, name);
        return -1;
    }
    return i;
}

// The flag stays set until a transition that tests it is taken or ResetTrigger clears it, so a
// trigger may be set well before a state can use it.
void Animator::SetTrigger(const std::string& name) {
    EnsureReady();
    if (int i = ParameterIndex(name, "SetTrigger"); i >= 0) parameters_[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    EnsureReady();
    if (int i = ParameterIndex(name, "ResetTrigger"); i >= 0) parameters_[static_cast<size_t>(i)].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
    EnsureReady();
    if (int i = ParameterIndex(name, "SetBool"); i >= 0) parameters_[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(const std::string& name) const {
    int i = ParameterIndex(name, "GetBool");
    return i >= 0 && parameters_[static_cast<size_t>(i)].b;
}
// Each setter writes only its own slot. A condition on an Int parameter reads the integer slot, so
// a value stored here does not reach it.
void Animator::SetFloat(const std::string& name, float value) {
    EnsureReady();
    if (int i = ParameterIndex(name, "SetFloat"); i >= 0) parameters_[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(const std::string& name) const {
    int i = ParameterIndex(name, "GetFloat");
    return i >= 0 ? parameters_[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    EnsureReady();
    if (int i = ParameterIndex(name, "SetInteger"); i >= 0) parameters_[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(const std::string& name) const {
    int i = ParameterIndex(name, "GetInteger");
    return i >= 0 ? parameters_[static_cast<size_t>(i)].i : 0;
}
bool Animator::HasParameter(const std::string& name) const {
    const AnimatorController* c = BaseController();
    return c && c->FindParameter(name) >= 0;
}

int Animator::layerCount() const {
    const AnimatorController* c = BaseController();
    return c ? static_cast<int>(c->layers().size()) : 0;
}
int Animator::GetLayerIndex(const std::string& layerName) const {
    const AnimatorController* c = BaseController();
    return c ? c->FindLayer(layerName) : -1;
}
std::string Animator::GetLayerName(int layer) const {
    const AnimatorController* c = BaseController();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers().size())) return {};
    return c->layers()[static_cast<size_t>(layer)].name;
}
float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
    return layers_[static_cast<size_t>(layer)].weight;
}
void Animator::SetLayerWeight(int layer, float weight) {
    EnsureReady();
    if (layer <= 0 || layer >= static_cast<int>(layers_.size())) return;  // the base layer is always whole
    // The weight is stored unclamped and GetLayerWeight returns it as given; EvaluatePose limits
    // it to 0..1. NaN and infinity become 0, since NaN would pass through the clamp into the pose.
    layers_[static_cast<size_t>(layer)].weight = std::isfinite(weight) ? weight : 0.0f;
}

// Picks the two motions whose thresholds enclose the blend parameter and weights them linearly.
// With thresholds 0, 2 and 6 and a parameter of 3, the second and third clips get 0.75 and 0.25.
// Thresholds must be in ascending order. Outside their range the end clip plays alone.
Animator::Motions Animator::MotionsOf(int layer, int state) const {
    auto& s = boundController_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    Motions m;
    // The override is looked up on every call, so a swapped clip takes effect without a rebind and
    // the state keeps its time.
    auto resolve = [&](const AnimationClip* c) { return c ? boundRuntime_->Resolve(c) : nullptr; };
    if (s.motions.empty()) {
        m.clip[0] = resolve(s.clip.get());
        m.weight[0] = 1.0f;
        return m;
    }
    // Without a blend parameter the first threshold stands in for it, which selects the first
    // motion alone.
    float p = s.blendParameterIndex >= 0 ? parameters_[static_cast<size_t>(s.blendParameterIndex)].f
                                         : s.motions.front().threshold;
    size_t n = s.motions.size();
    if (n == 1 || p <= s.motions.front().threshold) {
        m.clip[0] = resolve(s.motions.front().clip.get());
        m.weight[0] = 1.0f;
        return m;
    }
    if (p >= s.motions.back().threshold) {
        m.clip[0] = resolve(s.motions.back().clip.get());
        m.weight[0] = 1.0f;
        return m;
    }
    size_t i = 0;
    // Stopping at the last but one motion keeps i + 1 a valid index.
    while (i + 2 < n && p > s.motions[i + 1].threshold)
        ++i;
    float t0 = s.motions[i].threshold, t1 = s.motions[i + 1].threshold;
    // Two equal thresholds would divide by zero; the lower motion then takes the full weight.
    float w = t1 > t0 ? (p - t0) / (t1 - t0) : 0.0f;
    m.clip[0] = resolve(s.motions[i].clip.get());
    m.clip[1] = resolve(s.motions[i + 1].clip.get());
    m.weight[0] = 1.0f - w;
    m.weight[1] = w;
    return m;
}

// On a tie the lower motion wins. The result is null when the chosen motion has no clip.
const AnimationClip* Animator::ClipOf(int layer, int state) const {
    Motions m = MotionsOf(layer, state);
    return m.weight[1] > m.weight[0] ? m.clip[1] : m.clip[0];
}

// Averages the clip lengths by weight: 1.0 s at 0.75 and 0.6 s at 0.25 give 0.9 s. Missing clips
// are left out of the average, and with none at all the length is 1 s. The result is always above
// zero, which callers rely on when they divide by it.
float Animator::LengthOf(int layer, int state) const {
    Motions m = MotionsOf(layer, state);
    float len = 0.0f, weight = 0.0f;
    for (int i = 0; i < 2; ++i)
        if (m.clip[i] && m.weight[i] > 0.0f) {
            len += m.weight[i] * std::max(m.clip[i]->length(), kMinClipLength);
            weight += m.weight[i];
        }
    return weight > 0.0f ? len / weight : 1.0f;
}

// The parameter multiplies the state's own speed rather than replacing it. A negative product runs
// the state backwards.
float Animator::SpeedOf(int layer, int state) const {
    auto& s = boundController_->layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    float v = s.speed;
    if (s.speedParameterIndex >= 0) v *= parameters_[static_cast<size_t>(s.speedParameterIndex)].f;
    return v;
}

AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
    AnimatorStateInfo info;
    // A negative state returns the default info, whose valid flag is false.
    if (!boundController_ || state < 0) return info;
    auto& l = boundController_->layers()[static_cast<size_t>(layer)];
    info.valid = true;
    info.name = l.states[static_cast<size_t>(state)].name;
    info.layerName = l.name;
    info.length = LengthOf(layer, state);
    info.normalizedTime = time / info.length;
    info.speed = SpeedOf(layer, state);
    const AnimationClip* clip = ClipOf(layer, state);
    info.loop = clip && clip->loop();
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    auto& l = layers_[static_cast<size_t>(layer)];
    return InfoOf(layer, l.state, l.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    auto& l = layers_[static_cast<size_t>(layer)];
    return l.next >= 0 ? InfoOf(layer, l.next, l.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
    return layers_[static_cast<size_t>(layer)].next >= 0;
}

// Layers are searched in order and only the first match changes. Any running transition on that
// layer is dropped, and naming the state already playing restarts it.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!EnsureReady()) return;
    auto& layersData = boundController_->layers();
    for (size_t li = 0; li < layersData.size(); ++li) {
        if (layer >= 0 && static_cast<int>(li) != layer) continue;
        int s = layersData[li].FindState(stateName);
        if (s < 0) continue;
        auto& l = layers_[li];
        l.state = s;
        // Layer time is kept in seconds, so 0.5 in a state 2 s long is stored as 1.0.
        l.time = normalizedTime * LengthOf(static_cast<int>(li), s);
        l.fresh = true;
        l.next = -1;
        return;
    }
    if (warned_.insert("s:" + stateName).second)
        Log::Warning("Animator on \"{}\": Play: no state \"{}\"", gameObject() ? gameObject()->name() : "",
                     stateName);
}

// All conditions must hold, so an empty list is true.
bool Animator::ConditionsHold(const std::vector<AnimatorCondition>& conditions) const {
    for (auto& c : conditions) {
        auto& v = parameters_[static_cast<size_t>(c.parameterIndex)];
        auto kind = boundController_->parameters()[static_cast<size_t>(c.parameterIndex)].kind;
        float number = kind == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
        bool ok = true;
        switch (c.kind) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is a float, so it is rounded before the integer comparison: 2.9999
                // counts as 3.
                ok = v.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears only the triggers named by the transition that was taken. Layers advance in order, so a
// trigger used by one layer is already unset when the next layer tests it.
void Animator::ConsumeTriggers(const std::vector<AnimatorCondition>& conditions) {
    for (auto& c : conditions)
        if (boundController_->parameters()[static_cast<size_t>(c.parameterIndex)].kind ==
            AnimatorParameterType::Trigger)
            parameters_[static_cast<size_t>(c.parameterIndex)].b = false;
}

// Fires the events whose time lies in the window (from, to]. Leaving out the start keeps an event
// on a frame boundary from firing in both frames; inclusiveStart lets a state just entered fire an
// event at its very first moment.
void Animator::FireEvents(int layer, int state, float fromNorm, float toNorm, bool inclusiveStart) {
    const AnimationClip* clip = ClipOf(layer, state);
    if (!clip || clip->events().empty() || !gameObject()) return;
    // The state's normalised time is turned into seconds of this clip, whose length may differ
    // from the blended length. The minimum matches the one in LengthOf.
    float len = std::max(clip->length(), kMinClipLength);
    float from = fromNorm * len, to = toNorm * len;
    if (to < from) std::swap(from, to);  // played backwards
    for (auto& e : clip->events()) {
        // Each pass over the event's time fires it once; a loop passes it every cycle.
        int firstPass = 0, lastPass = 0;
        if (clip->loop()) {
            // Passes are whole cycles. For an event at 0.25 in a 1 s clip, moving from 0.9 to 2.3
            // gives passes 1 to 2, so it fires twice.
            firstPass = static_cast<int>(std::floor((from - e.time) / len)) + 1;
            lastPass = static_cast<int>(std::floor((to - e.time) / len));
            // When the window starts exactly on the event, the + 1 above has skipped that pass,
            // and this takes it back in.
            if (inclusiveStart && std::fmod(from - e.time, len) == 0.0f) --firstPass;
            // Limits one event to 65 calls in a step, so a long step over a very short clip cannot
            // stall the frame.
            lastPass = std::min(lastPass, firstPass + 64);
        } else {
            // Time keeps growing past the end of a clip that does not loop, but the window has
            // then left the event behind, so it does not repeat.
            bool hit = (inclusiveStart ? from <= e.time : from < e.time) && e.time <= to;
            if (!hit) continue;
        }
        for (int pass = firstPass; pass <= lastPass; ++pass) {
            AnimationEvent ev;
            ev.functionName = e.function;
            ev.time = e.time;
            ev.stringParameter = e.stringParameter;
            ev.floatParameter = e.floatParameter;
            ev.intParameter = e.intParameter;
            ev.clip = clip;
            // A result of 0 means nothing handled the event. The warning is given once per clip
            // and function.
            if (AnimationEventRegistry::Dispatch(*gameObject(), ev) == 0 &&
                warned_.insert("e:" + clip->name() + "/" + e.function).second)
                Log::Warning("Animator on \"{}\": the event \"{}\" of clip \"{}\" has no receiver",
                             gameObject()->name(), e.function, clip->name());
        }
    }
}

// Moves one layer by a step already scaled by the animator's speed. Time and events come first;
// then a running transition is carried on, or a new one is sought.
void Animator::AdvanceLayer(int index, float step) {
    auto& l = layers_[static_cast<size_t>(index)];
    if (l.state < 0) return;
    auto& data = boundController_->layers()[static_cast<size_t>(index)];

    float before = l.time;
    l.time += step * SpeedOf(index, l.state);
    float len = LengthOf(index, l.state);
    FireEvents(index, l.state, before / len, l.time / len, l.fresh);
    l.fresh = false;

    if (l.next >= 0) {
        float nb = l.nextTime;
        l.nextTime += step * SpeedOf(index, l.next);
        float nlen = LengthOf(index, l.next);
        FireEvents(index, l.next, nb / nlen, l.nextTime / nlen, l.nextFresh);
        l.nextFresh = false;
        // The fade runs on the size of the step, so it also completes when the animator plays
        // backwards. The speeds of the two states do not affect it.
        l.elapsed += std::abs(step);
        if (l.elapsed >= l.duration) {
            // The target keeps the time it reached during the fade. Its start events have already
            // had their chance, and the layer's fresh flag is false by now, so they do not fire
            // again.
            l.state = l.next;
            l.time = l.nextTime;
            l.next = -1;
        }
        return;  // a running transition is not interrupted
    }

    float prevNorm = before / len, norm = l.time / len;
    // An exit time of 1 or more stays reached, so conditions may come true later. Below 1 it is
    // reached only in the step that crosses it: with 0.75, going from 1.7 to 1.8 crosses, while
    // 1.8 to 1.9 does not.
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime) return true;
        if (t.exitTime >= 1.0f) return norm >= t.exitTime;
        // Below 1 the exit point comes round again every cycle.
        return norm >= t.exitTime && std::floor(norm - t.exitTime) != std::floor(prevNorm - t.exitTime);
    };
    const AnimatorTransition* taken = nullptr;
    // Transitions from any state are tried before the state's own, and the first match in list
    // order wins. Skipping the current state stops a condition that stays true from restarting it
    // over and over.
    for (auto& t : data.anyStateTransitions) {
        if (t.toIndex == l.state && !t.canTransitionToSelf) continue;
        if (exitReached(t) && ConditionsHold(t.conditions)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (int ti : data.states[static_cast<size_t>(l.state)].transitions) {
            auto& t = data.transitions[static_cast<size_t>(ti)];
            if (t.conditions.empty() && !t.hasExitTime) continue;  // would fire every frame
            if (exitReached(t) && ConditionsHold(t.conditions)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return;
    // Triggers are used up when the transition starts, not when it ends, so the same one cannot
    // start another afterwards.
    ConsumeTriggers(taken->conditions);
    // A relative duration is a fraction of the source state's length: 0.25 of 2 s fades for 0.5 s.
    // The offset is a fraction of the target's length.
    float duration = taken->fixedDuration ? taken->duration : taken->duration * len;
    float start = taken->offset * LengthOf(index, taken->toIndex);
    // With no duration the layer switches at once, and the target's start events fire in the next
    // step.
    if (duration <= 0.0f) {
        l.state = taken->toIndex;
        l.time = start;
        l.fresh = true;
        return;
    }
    l.next = taken->toIndex;
    l.nextTime = start;
    l.nextFresh = true;
    // With nothing elapsed the blend is 0, so this frame still shows the source state; the target
    // starts to move in the next step.
    l.elapsed = 0.0f;
    l.duration = duration;
}

// Finds the channel for one animated property, or creates it with the property's present value as
// its rest value. Returns -1 when the path leads to no transform, and the caller then leaves that
// curve out.
int Animator::ChannelFor(const std::string& path, int kind, int axis, const std::string& floatName,
                         const AnimationClip* clip) {
    Transform* target = path.empty() ? transform() : transform()->Find(path);
    if (!target) {
        if (warned_.insert("b:" + clip->name() + "/" + path).second)
            Log::Warning("Animator on \"{}\": clip \"{}\" animates \"{}\", which is not under it",
                         gameObject()->name(), clip->name(), path);
        return -1;
    }
    // The five arrays share one index, so they must grow together. A stamp of 0 marks a channel as
    // not yet sampled, because the counter is raised before each layer.
    auto grow = [&](float def) {
        defaults_.push_back(def);
        pose_.push_back(def);
        layerValue_.push_back(0.0f);
        layerWeight_.push_back(0.0f);
        stamp_.push_back(0);
        return static_cast<int>(defaults_.size() - 1);
    };
    if (kind == static_cast<int>(AnimatedProperty::Float)) {
        // The object's id and the property name form the key, so clips that animate the same float
        // share one channel and can blend.
        std::string key = std::to_string(target->gameObject()->instanceId()) + "/" + floatName;
        auto it = floatChannelOf_.find(key);
        if (it != floatChannelOf_.end()) return it->second;
        float def = 0.0f;
        // The first component that knows the property supplies the rest value; if none does, it is
        // 0.
        for (auto& c : target->gameObject()->components())
            if (auto* f = dynamic_cast<IAnimatedFloatTarget*>(c.get());
                f && f->GetAnimatedFloat(floatName, def))
                break;
        int ch = grow(def);
        floats_.push_back({target->gameObject(), floatName, ch});
        floatChannelOf_[key] = ch;
        return ch;
    }
    int track;
    auto it = trackOfTransform_.find(target->instanceId());
    if (it != trackOfTransform_.end()) {
        track = it->second;
    } else {
        TransformTrack t;
        t.transform = target;
        // All nine values are captured even if a clip animates one axis, because position,
        // rotation and scale are written back as whole vectors and the other axes need their rest
        // values.
        glm::vec3 p = target->localPosition(), s = target->localScale();
        glm::vec3 r = Quat::EulerAngles(target->localRotation());
        // The remaining eight channels follow this one directly, and the offsets below and in
        // EvaluatePose depend on this exact order.
        t.base = grow(p.x);
        grow(p.y);
        grow(p.z);
        grow(SignedAngle(r.x));
        grow(SignedAngle(r.y));
        grow(SignedAngle(r.z));
        grow(s.x);
        grow(s.y);
        grow(s.z);
        transforms_.push_back(t);
        track = static_cast<int>(transforms_.size() - 1);
        trackOfTransform_[target->instanceId()] = track;
    }
    // The flags set here tell EvaluatePose which groups to write; a group that no clip animates is
    // left to other code.
    auto& t = transforms_[static_cast<size_t>(track)];
    switch (static_cast<AnimatedProperty>(kind)) {
        case AnimatedProperty::Position:
            t.position = true;
            return t.base + axis;
        case AnimatedProperty::Rotation:
            t.rotation = true;
            // With a base of 9, the y rotation is channel 9 + 3 + 1 = 13.
            return t.base + 3 + axis;
        case AnimatedProperty::Scale:
            t.scale = true;
            return t.base + 6 + axis;
        case AnimatedProperty::Float:
            break;
    }
    return -1;
}

// Matches a clip's curves to channels once and caches the result until the next Rebind. Curves
// without a target are dropped, so they cost nothing per frame but are not tried again before
// then.
const std::vector<Animator::Binding>& Animator::BindingsOf(const AnimationClip* clip) {
    auto it = bindings_.find(clip->instanceId());
    if (it != bindings_.end()) return it->second;
    std::vector<Binding> out;
    auto& curves = clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        int ch = ChannelFor(curves[i].path, static_cast<int>(curves[i].kind), curves[i].axis,
                            curves[i].floatName, clip);
        if (ch >= 0) out.push_back({static_cast<int>(i), ch});
    }
    return bindings_.emplace(clip->instanceId(), std::move(out)).first->second;
}

// Adds one clip's weighted values to the current layer's sums, so the clips of a blend and both
// sides of a fade can pile up in the same channels.
void Animator::SampleInto(const AnimationClip* clip, float time, float weight, bool additive) {
    if (!clip || weight <= 0.0f) return;
    float len = clip->length();
    // At 2.5 s a looping 1 s clip is sampled at 0.5 and another at its end, 1.0. A clip of no
    // length is sampled at 0.
    float t = len <= 0.0f ? 0.0f : clip->loop() ? Mathf::Repeat(time, len) : std::clamp(time, 0.0f, len);
    for (auto& b : BindingsOf(clip)) {
        auto& curve = clip->curves()[static_cast<size_t>(b.curve)].curve;
        auto ch = static_cast<size_t>(b.channel);
        // The first touch within a layer clears the channel and lists it. This avoids resetting
        // every channel for every layer and keeps duplicates out of the touched list.
        if (stamp_[ch] != stampCounter_) {
            stamp_[ch] = stampCounter_;
            layerValue_[ch] = 0.0f;
            layerWeight_[ch] = 0.0f;
            touched_.push_back(b.channel);
        }
        float v = curve.Evaluate(t);
        // An additive layer contributes the change from the clip's start, so a curve that goes
        // from 10 to 12 adds 2.
        if (additive) v -= curve.Evaluate(0.0f);
        layerValue_[ch] += weight * v;
        layerWeight_[ch] += weight;
    }
}

// Both clips are sampled at the same fraction of their length, which keeps blended cycles in step.
// Halfway through a 0.9 s state, clips of 1.0 s and 0.6 s are read at 0.5 s and 0.3 s.
void Animator::SampleState(int layer, int state, float time, float weight, bool additive) {
    Motions m = MotionsOf(layer, state);
    float norm = time / LengthOf(layer, state);
    for (int i = 0; i < 2; ++i)
        if (m.clip[i])
            SampleInto(m.clip[i], norm * std::max(m.clip[i]->length(), kMinClipLength), weight * m.weight[i],
                       additive);
}

// Builds the pose from the rest values upwards, layer by layer, so a later layer works on the
// result of those before it. The scene is written once, at the end.
void Animator::EvaluatePose() {
    // A channel first bound during sampling below is not covered by this copy, but it enters the
    // pose array with its rest value already set.
    std::copy(defaults_.begin(), defaults_.end(), pose_.begin());
    auto& layersData = boundController_->layers();
    for (size_t li = 0; li < layers_.size(); ++li) {
        auto& l = layers_[li];
        if (l.state < 0) continue;
        float w = li == 0 ? 1.0f : std::clamp(l.weight, 0.0f, 1.0f);
        if (w <= 0.0f) continue;
        bool additive = layersData[li].blendingKind == AnimatorLayerBlending::Additive;
        ++stampCounter_;
        touched_.clear();
        float blend =
            l.next >= 0 && l.duration > 0.0f ? std::clamp(l.elapsed / l.duration, 0.0f, 1.0f) : 0.0f;
        SampleState(static_cast<int>(li), l.state, l.time, 1.0f - blend, additive);
        if (l.next >= 0) SampleState(static_cast<int>(li), l.next, l.nextTime, blend, additive);
        // For an override layer, halfway through a fade where one side gives 8, the other nothing
        // and the rest value is 2, the sum 4 plus half of 2 gives 5. An additive layer needs no
        // such filling, since a missing side simply adds nothing.
        for (int c : touched_) {
            auto ch = static_cast<size_t>(c);
            if (additive) {
                pose_[ch] += w * layerValue_[ch];
            } else {
                // Where one side of a cross-fade leaves a property alone, it holds its rest pose.
                float v = layerValue_[ch] + (1.0f - std::min(layerWeight_[ch], 1.0f)) * defaults_[ch];
                // Moves the pose towards the layer's value by its weight: from 10 towards 20 at
                // 0.5 gives 15.
                pose_[ch] += (v - pose_[ch]) * w;
            }
        }
    }
    for (auto& t : transforms_) {
        Transform* tr = t.transform.get();
        // The target may be gone since it was bound. Its track stays in the list, because channel
        // numbers and track indexes must not shift.
        if (!tr) continue;
        const float* p = &pose_[static_cast<size_t>(t.base)];
        if (t.position) tr->setLocalPosition(glm::vec3(p[0], p[1], p[2]));
        if (t.rotation) tr->setLocalRotation(Quat::Euler(p[3], p[4], p[5]));
        if (t.scale) tr->setLocalScale(glm::vec3(p[6], p[7], p[8]));
    }
    for (auto& f : floats_) {
        GameObject* go = f.object.get();
        if (!go) continue;
        // Every component that accepts animated floats is offered the value, not only the one that
        // supplied the rest value.
        for (auto& c : go->components())
            if (auto* target = dynamic_cast<IAnimatedFloatTarget*>(c.get()))
                target->SetAnimatedFloat(f.property, pose_[static_cast<size_t>(f.channel)]);
    }
}

// All layers advance before the pose is built, so event handlers run while the scene still holds
// the previous pose. A step of zero still writes the pose, which restores bones that other code
// has moved.
void Animator::Advance(float deltaTime) {
    if (!EnsureReady() || !gameObject()) return;
    float step = deltaTime * speed_;
    for (size_t i = 0; i < layers_.size(); ++i)
        AdvanceLayer(static_cast<int>(i), step);
    // Events may have swapped the controller.
    if (!EnsureReady()) return;
    EvaluatePose();
}

}  // namespace engine
