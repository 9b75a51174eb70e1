/*
 * Turns animator state machines, stored as names and strings, into the enum values and indices
 * used to walk them. Each Serialize passes only the written fields through an Archive; Resolve
 * derives the rest. It builds parameterIndex_ first, because conditions and states look parameters
 * up through FindParameter, then handles each layer in turn: states, default state, listed
 * transitions, any-state transitions. Problems are logged and the work goes on, with fallback
 * values or with the transition dropped. The indices refer to positions in the vectors, so after
 * parameters, states or transitions are edited Resolve has to run again before they are used.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <map>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(RuntimeAnimatorController);
ENGINE_REGISTER_TYPE(AnimatorController);

void AnimatorParameter::Serialize(Archive& a) {
    a("name", name);
    a("type", type);
    a("default", defaultValue);
}

// parameterIndex and kind are not archived: Resolve works them out from parameter and mode, so
// they hold their defaults until it has run.
void AnimatorCondition::Serialize(Archive& a) {
    a("parameter", parameter);
    a("mode", mode);
    a("threshold", threshold);
}

void AnimatorTransition::Serialize(Archive& a) {
    a("from", from);
    a("to", to);
    a("conditions", conditions);
    a("hasExitTime", hasExitTime);
    a("exitTime", exitTime);
    a("duration", duration);
    a("fixedDuration", fixedDuration);
    a("offset", offset);
    a("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorBlendMotion::Serialize(Archive& a) {
    a("threshold", threshold);
    a("clip", clip);
}

void AnimatorState::Serialize(Archive& a) {
    a("name", name);
    a("clip", clip);
    a("speed", speed);
    a("speedParameter", speedParameter);
    a("blendParameter", blendParameter);
    a("motions", motions);
}

void AnimatorLayer::Serialize(Archive& a) {
    a("name", name);
    a("weight", weight);
    a("blending", blending);
    a("defaultState", defaultState);
    a("states", states);
    a("transitions", transitions);
    a("anyStateTransitions", anyStateTransitions);
}

// Returns the first match, so when two states share a name the later one can't be reached by name.
// -1 means no such state.
int AnimatorLayer::FindState(const std::string& n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Serialize(Archive& a) {
    Super::Serialize(a);
    a("parameters", parameters_);
    a("layers", layers_);
}

// Looks in the index built by Resolve, not in parameters_ itself, so a parameter added through
// mutableParameters is not found until Resolve runs.
int AnimatorController::FindParameter(const std::string& name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindLayer(const std::string& name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Lists clips in order of first appearance and compares them by pointer, so a clip used by two
// states appears once. A state with a null clip adds nothing.
std::vector<const AnimationClip*> AnimatorController::clips() const {
    std::vector<const AnimationClip*> out;
    for (auto& l : layers_)
        for (auto& s : l.states)
            if (auto* c = s.clip.get(); c && std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

// May be run repeatedly on the same controller: derived values are reset before they are filled.
// Dropped transitions are erased from the layer, though, so a later run can't bring them back even
// if the missing state has been added since.
void AnimatorController::Resolve() {
    static const std::map<std::string, AnimatorParameterType> kTypes = {
        {"float", AnimatorParameterType::Float},
        {"int", AnimatorParameterType::Int},
        {"bool", AnimatorParameterType::Bool},
        {"trigger", AnimatorParameterType::Trigger}};
    static const std::map<std::string, AnimatorConditionMode> kModes = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
    // Builds the place shown in log messages, such as the asset path followed by ":
    // /parameters/2/type" for the third parameter.
    auto where = [&](const std::string& p) { return path() + ": " + p; };

    // Without this, a second run would find each name already present and log it as declared
    // twice, and removed parameters would still be found.
    parameterIndex_.clear();
    for (size_t i = 0; i < parameters_.size(); ++i) {
        auto& p = parameters_[i];
        auto t = kTypes.find(p.type);
        if (t == kTypes.end()) {
            Log::Error("{}: expected float, int, bool or trigger",
                       where("/parameters/" + std::to_string(i) + "/type"));
            // The parameter stays in the list as a float rather than being removed, which keeps
            // the positions of the ones after it unchanged.
            p.kind = AnimatorParameterType::Float;
        } else {
            p.kind = t->second;
        }
        // emplace doesn't overwrite, so the first declaration keeps the name. The duplicate
        // remains in parameters_, but FindParameter never returns it.
        if (!parameterIndex_.emplace(p.name, static_cast<int>(i)).second)
            Log::Error("{}: the parameter \"{}\" is declared twice",
                       where("/parameters/" + std::to_string(i)), p.name);
    }

    // Checks every condition instead of stopping at the first bad one, so one run logs all the
    // problems. A false result makes the caller drop the whole transition, not just the failing
    // condition.
    auto resolveConditions = [&](AnimatorTransition& t, const std::string& at) {
        bool ok = true;
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            auto& cond = t.conditions[c];
            std::string cat = at + "/conditions/" + std::to_string(c);
            cond.parameterIndex = FindParameter(cond.parameter);
            auto m = kModes.find(cond.mode);
            if (cond.parameterIndex < 0) {
                Log::Error("{}: no parameter \"{}\"", where(cat + "/parameter"), cond.parameter);
                ok = false;
                // Leaves before the type check below, which would otherwise index parameters_ with
                // -1.
                continue;
            }
            if (m == kModes.end()) {
                Log::Error("{}: expected if, ifNot, greater, less, equals or notEqual", where(cat + "/mode"));
                ok = false;
                continue;
            }
            cond.kind = m->second;
            // Relies on the parameter loop above having set each kind already.
            auto kind = parameters_[static_cast<size_t>(cond.parameterIndex)].kind;
            bool boolish = kind == AnimatorParameterType::Bool || kind == AnimatorParameterType::Trigger;
            // For example, "equals" on a float parameter: boolish is false and the mode is neither
            // If nor IfNot, but the kind isn't Int and the mode is Equals, so fits is false. A
            // condition on a number whose mode stays at its default "if" is rejected too.
            bool fits =
                boolish
                    ? (cond.kind == AnimatorConditionMode::If || cond.kind == AnimatorConditionMode::IfNot)
                    : (cond.kind != AnimatorConditionMode::If && cond.kind != AnimatorConditionMode::IfNot &&
                       (kind == AnimatorParameterType::Int ||
                        (cond.kind != AnimatorConditionMode::Equals &&
                         cond.kind != AnimatorConditionMode::NotEqual)));
            if (!fits) {
                Log::Error("{}: \"{}\" does not apply to the {} parameter \"{}\"", where(cat + "/mode"),
                           cond.mode, parameters_[static_cast<size_t>(cond.parameterIndex)].type,
                           cond.parameter);
                ok = false;
            }
        }
        return ok;
    };

    for (size_t li = 0; li < layers_.size(); ++li) {
        auto& layer = layers_[li];
        std::string lat = "/layers/" + std::to_string(li);
        // Set before the text is examined, so an unknown word is logged and the layer ends up as
        // Override.
        layer.blendingKind = AnimatorLayerBlending::Override;
        if (layer.blending == "additive")
            layer.blendingKind = AnimatorLayerBlending::Additive;
        else if (layer.blending != "override")
            Log::Error("{}: expected override or additive", where(lat + "/blending"));
        for (size_t si = 0; si < layer.states.size(); ++si) {
            auto& s = layer.states[si];
            // The list is appended to further down, so without clearing it a second run would
            // enter each transition twice.
            s.transitions.clear();
            s.speedParameterIndex = -1;
            s.blendParameterIndex = -1;
            // Ascending thresholds put the two motions that enclose a value next to each other.
            // Equal thresholds keep their written order. The sort is in place, so saving
            // afterwards writes the sorted order.
            std::stable_sort(s.motions.begin(), s.motions.end(),
                             [](auto& x, auto& y) { return x.threshold < y.threshold; });
            // The blend parameter matters only when there are motions; without them the name isn't
            // looked up and the index stays -1.
            if (!s.motions.empty()) {
                s.blendParameterIndex = FindParameter(s.blendParameter);
                if (s.blendParameterIndex < 0 ||
                    parameters_[static_cast<size_t>(s.blendParameterIndex)].kind !=
                        AnimatorParameterType::Float) {
                    Log::Error("{}: no float parameter \"{}\"",
                               where(lat + "/states/" + std::to_string(si) + "/blendParameter"),
                               s.blendParameter);
                    // A parameter of another type was found but can't be used. Resetting the index
                    // keeps the rule that a non-negative value refers to a Float parameter.
                    s.blendParameterIndex = -1;
                }
            }
            // An empty name means that no parameter scales the speed, which is not an error.
            if (!s.speedParameter.empty()) {
                s.speedParameterIndex = FindParameter(s.speedParameter);
                if (s.speedParameterIndex < 0 ||
                    parameters_[static_cast<size_t>(s.speedParameterIndex)].kind !=
                        AnimatorParameterType::Float) {
                    Log::Error("{}: no float parameter \"{}\"",
                               where(lat + "/states/" + std::to_string(si) + "/speedParameter"),
                               s.speedParameter);
                    s.speedParameterIndex = -1;
                }
            }
        }
        // No name selects the first state silently; an unknown name is logged and also leaves 0. A
        // layer without states keeps 0 as well, so check that states isn't empty before using the
        // index.
        layer.defaultStateIndex = 0;
        if (!layer.defaultState.empty()) {
            int d = layer.FindState(layer.defaultState);
            if (d < 0)
                Log::Error("{}: no state \"{}\"", where(lat + "/defaultState"), layer.defaultState);
            else
                layer.defaultStateIndex = d;
        }
        if (layer.states.empty()) Log::Error("{}: a layer has at least one state", where(lat + "/states"));
        // Transitions that name missing states or parameters are left out.
        std::vector<AnimatorTransition> kept;
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            auto& t = layer.transitions[ti];
            std::string tat = lat + "/transitions/" + std::to_string(ti);
            t.fromIndex = layer.FindState(t.from);
            t.toIndex = layer.FindState(t.to);
            bool ok = true;
            if (t.fromIndex < 0) {
                Log::Error("{}: no state \"{}\"", where(tat + "/from"), t.from);
                ok = false;
            }
            if (t.toIndex < 0) {
                Log::Error("{}: no state \"{}\"", where(tat + "/to"), t.to);
                ok = false;
            }
            // The call comes first in the test, so bad conditions are logged even when a state is
            // already known to be missing.
            if (!resolveConditions(t, tat)) ok = false;
            if (ok) kept.push_back(t);
        }
        layer.transitions = std::move(kept);
        // Must follow the move, because dropping a transition shifts the later ones: if number 1
        // of 0, 1 and 2 is dropped, the old number 2 is entered in its source state's list as 1.
        for (size_t ti = 0; ti < layer.transitions.size(); ++ti)
            layer.states[static_cast<size_t>(layer.transitions[ti].fromIndex)].transitions.push_back(
                static_cast<int>(ti));
        std::vector<AnimatorTransition> keptAny;
        for (size_t ti = 0; ti < layer.anyStateTransitions.size(); ++ti) {
            auto& t = layer.anyStateTransitions[ti];
            std::string tat = lat + "/anyStateTransitions/" + std::to_string(ti);
            // There is no single source state, so `from` is not looked up and these transitions
            // aren't added to the lists of the states; they are reached through the layer alone.
            t.fromIndex = -1;
            t.toIndex = layer.FindState(t.to);
            bool ok = true;
            if (t.toIndex < 0) {
                Log::Error("{}: no state \"{}\"", where(tat + "/to"), t.to);
                ok = false;
            }
            if (!resolveConditions(t, tat)) ok = false;
            if (ok) keptAny.push_back(t);
        }
        layer.anyStateTransitions = std::move(keptAny);
    }
}

}  // namespace engine
