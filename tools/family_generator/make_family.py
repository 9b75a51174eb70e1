#!/usr/bin/env python3
"""Writes the seven slimed family members' object templates (data/templates/family/<Id>.json),
their slime and skin materials (data/materials/family/) and the burst they come out in.

Each member is a slime blob with the bones the family animations drive ("Body", "Body/Head"),
built from primitives and told apart by shape, size and colour. Every template carries the
same behaviours and wiring; only the look and the tuning in MEMBERS differ. The output is
deterministic, so running it again changes nothing. Usage: make_family.py [DATA_DIR]
"""
import json
import os
import sys


def hex_colour(h):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)]


def shade(rgb, f):
    return [round(min(1.0, c * f), 3) for c in rgb]


# id: colour (the asset's), spawn scale, run speed range, collider size, body parts, head parts.
# A part: (name, mesh, position, scale, rotation or None, material role).
# Roles: "slime" (the member's slime), "skin" (its darker core), "eye", "dark".
MEMBERS = {
    "Pippet": ("#7fd16a", 0.6, [2.2, 4.6], [0.7, 0.8, 0.7],
               [("Blob", "sphere", [0, 0.42, 0], [0.8, 0.8, 0.8], None, "slime"),
                ("Tuft", "capsule", [0, 0.86, 0], [0.12, 0.18, 0.12], [0, 0, 15], "skin")],
               [("Face", "sphere", [0, 0, 0.05], [0.42, 0.42, 0.42], None, "skin"),
                ("EyeL", "sphere", [-0.09, 0.05, 0.22], [0.09, 0.09, 0.09], None, "eye"),
                ("EyeR", "sphere", [0.09, 0.05, 0.22], [0.09, 0.09, 0.09], None, "eye")]),
    "Dorra": ("#e58fd0", 0.95, [2.0, 4.4], [0.6, 1.5, 0.6],
              [("Blob", "capsule", [0, 0.6, 0], [0.55, 0.6, 0.55], None, "slime"),
               ("Skirt", "cylinder", [0, 0.18, 0], [0.7, 0.16, 0.7], None, "slime")],
              [("Face", "sphere", [0, 0, 0], [0.38, 0.4, 0.38], None, "skin"),
               ("Bun", "sphere", [0, 0.24, -0.08], [0.2, 0.2, 0.2], None, "dark"),
               ("EyeL", "sphere", [-0.08, 0.04, 0.17], [0.07, 0.08, 0.07], None, "eye"),
               ("EyeR", "sphere", [0.08, 0.04, 0.17], [0.07, 0.08, 0.07], None, "eye")]),
    "Bastel": ("#f2b640", 0.9, [1.9, 4.2], [0.9, 1.3, 0.9],
               [("Blob", "cube", [0, 0.5, 0], [0.8, 0.85, 0.65], None, "slime"),
                ("Belly", "sphere", [0, 0.4, 0.2], [0.6, 0.55, 0.4], None, "slime")],
               [("Face", "cube", [0, 0, 0], [0.42, 0.36, 0.38], None, "skin"),
                ("Glasses", "cube", [0, 0.04, 0.2], [0.36, 0.08, 0.04], None, "dark"),
                ("EyeL", "sphere", [-0.1, 0.04, 0.2], [0.08, 0.08, 0.05], None, "eye"),
                ("EyeR", "sphere", [0.1, 0.04, 0.2], [0.08, 0.08, 0.05], None, "eye")]),
    "Wuffin": ("#b08050", 0.7, [2.6, 5.2], [0.6, 0.7, 1.0],
               [("Blob", "capsule", [0, 0.35, 0], [0.5, 0.45, 0.5], [90, 0, 0], "slime"),
                ("Tail", "capsule", [0, 0.45, -0.45], [0.1, 0.2, 0.1], [-40, 0, 0], "skin")],
               [("Face", "sphere", [0, 0, 0.1], [0.36, 0.32, 0.4], None, "skin"),
                ("Snout", "sphere", [0, -0.04, 0.3], [0.14, 0.12, 0.16], None, "dark"),
                ("EarL", "capsule", [-0.17, 0.02, 0.05], [0.08, 0.16, 0.05], [0, 0, 25], "dark"),
                ("EarR", "capsule", [0.17, 0.02, 0.05], [0.08, 0.16, 0.05], [0, 0, -25], "dark"),
                ("EyeL", "sphere", [-0.08, 0.06, 0.26], [0.06, 0.06, 0.06], None, "eye"),
                ("EyeR", "sphere", [0.08, 0.06, 0.26], [0.06, 0.06, 0.06], None, "eye")]),
    "Nubbin": ("#8fc8ff", 0.45, [2.4, 4.8], [0.6, 0.7, 0.6],
               [("Blob", "sphere", [0, 0.3, 0], [0.6, 0.55, 0.6], None, "slime")],
               [("Face", "sphere", [0, 0.08, 0], [0.6, 0.6, 0.6], None, "skin"),
                ("Dummy", "cylinder", [0, -0.05, 0.3], [0.12, 0.03, 0.12], [90, 0, 0], "dark"),
                ("EyeL", "sphere", [-0.12, 0.14, 0.26], [0.12, 0.12, 0.1], None, "eye"),
                ("EyeR", "sphere", [0.12, 0.14, 0.26], [0.12, 0.12, 0.1], None, "eye")]),
    "Rulo": ("#ff7a5c", 0.85, [2.0, 4.3], [1.0, 1.2, 1.0],
             [("Blob", "sphere", [0, 0.45, 0], [1.0, 0.9, 1.0], None, "slime")],
             [("Face", "sphere", [0, 0, 0.05], [0.4, 0.36, 0.38], None, "skin"),
              ("Hat", "cylinder", [0, 0.24, 0], [0.3, 0.14, 0.3], None, "dark"),
              ("Brim", "cylinder", [0, 0.16, 0], [0.48, 0.02, 0.48], None, "dark"),
              ("EyeL", "sphere", [-0.09, 0.03, 0.2], [0.07, 0.07, 0.07], None, "eye"),
              ("EyeR", "sphere", [0.09, 0.03, 0.2], [0.07, 0.07, 0.07], None, "eye")]),
    "Jorvi": ("#a98cf0", 1.0, [1.8, 4.0], [0.6, 1.6, 0.6],
              [("Blob", "cylinder", [0, 0.55, 0], [0.5, 0.55, 0.5], None, "slime"),
               ("Cane", "cylinder", [0.32, 0.4, 0.1], [0.04, 0.4, 0.04], [0, 0, -8], "dark")],
              [("Face", "sphere", [0, 0, 0], [0.36, 0.36, 0.36], None, "skin"),
               ("Beard", "capsule", [0, -0.14, 0.12], [0.22, 0.2, 0.14], None, "dark"),
               ("EyeL", "sphere", [-0.08, 0.05, 0.16], [0.06, 0.05, 0.06], None, "eye"),
               ("EyeR", "sphere", [0.08, 0.05, 0.16], [0.06, 0.05, 0.06], None, "eye")]),
}

# Where the head sits on the body of each member (the "Body/Head" bone).
HEAD_HEIGHT = {"Pippet": 0.62, "Dorra": 1.2, "Bastel": 1.05, "Wuffin": 0.55, "Nubbin": 0.72, "Rulo": 0.95,
               "Jorvi": 1.32}
HEAD_FORWARD = {"Wuffin": 0.35}


def materials(member_id, colour):
    rgb = hex_colour(colour)
    key = member_id.lower()
    return {
        "slime": ("materials/family/%s_slime.json" % key,
                  {"shader": "Slime", "colors": {"_Color": rgb + [1.0], "_EmissionColor": shade(rgb, 0.35) + [1.0]},
                   "floats": {"_Glossiness": 0.8}}),
        "skin": ("materials/family/%s_skin.json" % key,
                 {"shader": "Standard", "colors": {"_Color": shade(rgb, 0.7) + [1.0]}}),
        "eye": ("materials/family/eye.json",
                {"shader": "Standard", "colors": {"_Color": [1.0, 0.95, 0.6, 1.0], "_EmissionColor": [0.8, 0.7, 0.2, 1.0]}}),
        "dark": ("materials/family/dark.json", {"shader": "Standard", "colors": {"_Color": [0.16, 0.13, 0.12, 1.0]}}),
    }


def part(ident, name, mesh, pos, scale, rot, material):
    o = {"id": ident, "name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": material}]}
    if rot:
        o["rotation"] = rot
    return o


def template(member_id):
    colour, scale, speeds, box, body_parts, head_parts = MEMBERS[member_id]
    mats = materials(member_id, colour)
    slime_rgb = hex_colour(colour)
    ids = iter(range(200, 400))
    body = [part(next(ids), n, m, p, s, r, mats[role][0]) for n, m, p, s, r, role in body_parts]
    head = [part(next(ids), n, m, p, s, r, mats[role][0]) for n, m, p, s, r, role in head_parts]
    root = {
        "id": 1,
        "name": member_id,
        "layer": "Family",
        "components": [
            {"type": "Actor", "id": 2, "actorBehaviours": [3, 4, 5, 6, 7, 8]},
            {"type": "Actor_FamilyMember", "id": 3, "_familyMember": "assets/family/%s.json" % member_id},
            {"type": "Actor_FamilyAI", "id": 4, "_navMeshAgent": 11, "_mesh": 20, "_vacuumable": 51,
             "_spawnHeightCurve": {"keys": [[0, 0, 0, 4], [0.5, 1, 0, 0], [1, 0, -4, 0]]},
             "_spawnScaleCurve": {"keys": [[0, 0, 0, 2], [0.6, 1.1, 0, 0], [1, 1, 0, 0]]},
             "_spawnScale": [scale, scale, scale], "_speedRange": speeds, "_spawnLength": 0.5, "_screamLength": 2.0},
            {"type": "Actor_CollectFamily", "id": 5, "_vacuumable": 51, "_toolParentTransform": 70,
             "_nozzleTransform": 71, "_tankTransform": 72, "_nozzleAnimationScale": [0.12, 0.12, 0.12],
             "_collectTravelAnimationDuration": 0.4, "_collectWaitAnimationDuration": 0.25,
             "_collectAnimationScaleCurve": {"keys": [[0, 0, 0, 0], [1, 1, 2, 0]]},
             "_collectAnimationMotionCurve": {"keys": [[0, 0, 0, 0], [1, 1, 2, 0]]}},
            {"type": "Actor_FamilyAnimation", "id": 6, "_animator": 21, "_weightChangeDuration": 0.3,
             "_vacuumable": 51},
            {"type": "Actor_FamilyEffects", "id": 7, "_trailFX": 61, "_panicFX": 63,
             "_slimeTransformPrefab": "templates/family/FamilyBurst.json"},
            {"type": "Actor_FamilySound", "id": 8, "_screamEvent": "event:/SFX/Family/Scream",
             "_pantEvent": "event:/SFX/Family/Pant", "_suckUpEvent": "event:/SFX/Family/SuckUp",
             "_walkEvent": "event:/SFX/Family/Walk", "_slitherFalloffDistance": 30.0,
             "_slitherFalloffCurve": {"keys": [[0, 0, 0, 0], [1, 1, 2, 0]]}},
        ],
        "children": [
            {"id": 10, "name": "Agent", "components": [
                {"type": "NavMeshAgent", "id": 11, "speed": speeds[0], "acceleration": 20, "angularSpeed": 720,
                 "stoppingDistance": 0.3, "radius": 0.25, "height": round(box[1], 2), "autoBraking": True,
                 "updateRotation": False, "autoTraverseOffMeshLink": False}]},
            {"id": 20, "name": "Mesh", "active": False,
             "components": [{"type": "Animator", "id": 21, "controller": "animation/family/Family.json"}],
             "children": [
                 {"id": 22, "name": "Body", "children": body + [
                     {"id": 23, "name": "Head", "position": [0, HEAD_HEIGHT[member_id], HEAD_FORWARD.get(member_id, 0)],
                      "children": head}]}]},
            {"id": 50, "name": "SuckUp", "layer": "Interactable", "components": [
                {"type": "Vacuumable_SlimeFam", "id": 51, "timeToVacuum": 2.0},
                {"type": "BoxCollider", "center": [0, round(box[1] * scale / 2, 3), 0],
                 "size": [round(v * scale, 3) for v in box], "isTrigger": True}]},
            {"id": 60, "name": "Trail", "position": [0, 0.03, 0], "components": [
                {"type": "TrailRenderer", "id": 61, "time": 1.5, "minVertexDistance": 0.1,
                 "startWidth": round(0.5 * scale, 3), "endWidth": 0.05, "startColor": slime_rgb + [0.9],
                 "endColor": shade(slime_rgb, 0.7) + [0.0], "emitting": False}]},
            {"id": 62, "name": "PanicFX", "position": [0, round(1.1 * scale, 3), 0], "components": [
                {"type": "ParticleBurst", "id": 63, "enabled": False, "count": 6, "lifetime": 0.6, "speed": 1.2,
                 "size": 0.05, "gravity": 3, "spread": 0.8, "rateOverTime": 10, "startColor": slime_rgb + [1],
                 "endColor": shade(slime_rgb, 0.6) + [0]}]},
            # Moved onto the multitool's nozzle during the collection flight.
            {"id": 70, "name": "ToolParent", "children": [
                {"id": 71, "name": "Nozzle", "position": [0, 0, 0.06]},
                {"id": 72, "name": "Tank", "position": [0, 0.02, -0.12]}]},
        ],
    }
    return {"objects": [root]}, mats


BURST = {"objects": [{"id": 1, "name": "FamilyBurst", "components": [
    {"type": "ParticleBurst", "count": 24, "lifetime": 1.0, "speed": 2.2, "size": 0.06, "gravity": 6, "spread": 1,
     "startColor": [0.35, 0.85, 0.2, 1], "endColor": [0.2, 0.5, 0.1, 0], "playOnEnable": True}]}]}


def write(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(obj, f, indent=1)
        f.write("\n")


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    for member_id in MEMBERS:
        t, mats = template(member_id)
        write(os.path.join(data, "templates", "family", member_id + ".json"), t)
        for path, material in mats.values():
            write(os.path.join(data, path), material)
    write(os.path.join(data, "templates", "family", "FamilyBurst.json"), BURST)


if __name__ == "__main__":
    main()
