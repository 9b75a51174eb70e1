#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

// Named physics layer masks, built from the project's layer names on every read.
class LayerMaskDatabase {
  public:
    static int32_t ground() { return Mask({"Ground"}); }
    static int32_t soundFloor() { return Mask({"SFXFloor"}); }
    static int32_t actor() { return Mask({"Actor"}); }
    static int32_t interactable() { return Mask({"Interactable"}); }
    static int32_t groundActor() { return Mask({"Ground", "Actor"}); }
    static int32_t groundInteractable() { return Mask({"Ground", "Interactable"}); }
    static int32_t groundDoor() { return Mask({"Ground", "Door"}); }

    // An unknown name is layer -1, which the masking with 31 turns into bit 31.
    static int32_t Mask(std::initializer_list<std::string> names);
};
