/*
 * Reads, writes and runs the calls that data binds to a UI event. The argument is stored under a
 * key named for its kind, so on reading the key that is present decides the kind. Invoke resolves
 * the target, finds the operation by name and then chooses which argument to pass. A call that
 * cannot be matched returns without running anything, so the calls after it still get their turn.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/core/log.h"

namespace engine::ui {

void PersistentCall::Serialize(Archive& a) {
    a("target", target);
    a("operation", operation);
    if (a.writing()) {
        switch (argument.kind) {
            case ArgumentKind::Bool:
                a("bool", argument.boolValue);
                break;
            case ArgumentKind::Int:
                a("int", argument.intValue);
                break;
            case ArgumentKind::Float:
                a("float", argument.floatValue);
                break;
            case ArgumentKind::String:
                a("string", argument.stringValue);
                break;
            case ArgumentKind::Object: {
                Ref<Asset> asset(dynamic_cast<Asset*>(argument.objectValue.get()));
                a("object", asset);
                break;
            }
            case ArgumentKind::None:
                break;
        }
        return;
    }
    const Json* node = a.readNode();
    if (!node || !node->is_object()) return;
    int given = 0;
    if (node->contains("bool")) {
        a("bool", argument.boolValue);
        argument.kind = ArgumentKind::Bool;
        ++given;
    }
    if (node->contains("int")) {
        a("int", argument.intValue);
        argument.kind = ArgumentKind::Int;
        ++given;
    }
    if (node->contains("float")) {
        a("float", argument.floatValue);
        argument.kind = ArgumentKind::Float;
        ++given;
    }
    if (node->contains("string")) {
        a("string", argument.stringValue);
        argument.kind = ArgumentKind::String;
        ++given;
    }
    if (node->contains("object")) {
        // A string is an asset path and is read through an asset reference; other forms go to the
        // plain object reference.
        if ((*node)["object"].is_string()) {
            Ref<Asset> asset;
            a("object", asset);
            argument.objectValue = asset;
        } else {
            a("object", argument.objectValue);
        }
        argument.kind = ArgumentKind::Object;
        ++given;
    }
    // With several keys the last one checked sets the kind, so "bool" and "float" together leave
    // Float, and the error is recorded while reading goes on.
    if (given > 1) a.AddError(a.path(), "a call takes at most one of bool, int, float, string and object");
    if (operation.empty()) a.AddError(a.path() + "/operation", "a call names its operation");
}

void PersistentCall::Invoke(const OperationArgument* dynamic) const {
    Object* t = target.get();
    if (!t) {
        // A target that was set and is now gone is normal when objects are destroyed, so it stays
        // quiet. One that was never set is a mistake in the data and is logged.
        if (target.assigned()) return;  // its target was destroyed
        Log::Error("UI call \"{}\" has no target", operation);
        return;
    }
    const auto* op = UiOperations::Find(t, operation);
    if (!op) {
        Log::Error("UI call: \"{}\" ({}) has no operation \"{}\"", t->name(), t->typeName(), operation);
        return;
    }
    // The call's own argument comes first, then the event's value, then a default. A slider
    // raising 0.5 passes it to a Float operation bound without an argument, while an Int operation
    // bound the same way gets the default. A call that carries an argument of the wrong kind is
    // not converted, only logged.
    if (op->argument == argument.kind) {
        op->call(t, argument);
    } else if (argument.kind == ArgumentKind::None && dynamic && dynamic->kind == op->argument) {
        op->call(t, *dynamic);
    } else if (argument.kind == ArgumentKind::None) {
        op->call(t, OperationArgument{op->argument});  // the argument's default value
    } else {
        Log::Error("UI call: operation \"{}\" of \"{}\" does not take this argument", operation, t->name());
    }
}

}  // namespace engine::ui
