#pragma once
// A wire box beside a wire door: a hinged cover and up to four wires, each showing a symbol of its
// door's set; the wire carrying the door's wire code opens the door. A cut is judged
// `_waitTime` later: right lights the box green and unlocks the door number; wrong closes the
// cover, and after `_waitTime` sounds the alarm for `_failWaitTime`, the cover unusable meanwhile.
// While a verdict is pending no wire can be cut.
#include <string>
#include <vector>

#include "common/animation/simpler_animation.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/particle_burst.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "world/doors/looping_alarm.h"
#include "world/module_objects/module_object.h"
#include "world/puzzles/wire_box_symbol_database.h"

class Interactable_WireBoxDoor;
class ModuleObject_WireController;

class ModuleObject_WireBox : public ModuleObject {
    ENGINE_TYPE(ModuleObject_WireBox, ModuleObject)
  public:
    using TriggerList = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;
    static constexpr int kMaxWires = 4;

    int _doorNumber = 0;
    TriggerList _eventsToTriggerOnFail;
    engine::Ref<SimplerAnimation> _wireboxDoorSAnim;
    engine::Ref<engine::ui::Text> _doorNumberText;
    engine::Ref<WireBox_SymbolDatabase> _symbolDatabase;
    std::vector<engine::Ref<ModuleObject_WireController>> _wireControllers;
    engine::Ref<engine::ParticleBurst> _alarmFx;
    std::string _cutWireSFXString;
    std::string _successSFXString;
    std::string _failSFXString;
    std::string _doorHingeSFXString;
    std::vector<engine::Ref<engine::Renderer>> _greenLights;
    std::vector<engine::Ref<engine::Renderer>> _redLights;
    glm::vec4 _greenColorOff{0.0f, 0.1f, 0.0f, 1.0f};
    glm::vec4 _greenColorOn{0.0f, 4.0f, 0.0f, 1.0f};
    glm::vec4 _redColorOff{0.1f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _redColorOn{4.0f, 0.0f, 0.0f, 1.0f};
    float _waitTime = 1.0f;
    float _failWaitTime = 6.0f;
    engine::Ref<LoopingAlarm> _loopingAlarm;
    engine::Ref<Interactable_WireBoxDoor> _wireboxDoor;

    int doorNumber() const { return _doorNumber; }
    bool solved() const { return _solved; }
    bool open() const { return _open; }
    bool verdictPending() const { return _wireCutRoutine.running(); }

    // The cover was used: opens or closes it.
    void UseWireBox();
    void OpenBox();
    void CloseBox();
    // After the level's codes are generated: codes and symbols onto the wires.
    void InitWireBox();
    void WireSelected(int wireCode);
    void SetReceiverState(bool unlocked);
    void StartWireCutRoutine(bool success);

    void Awake() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine WireCutRoutine(bool success);
    void PlayOneShot(const std::string& path) const;
    void SetWiresActive(bool state);
    std::string Who() const;

    bool _solved = false;
    bool _open = false;
    // A right wire cut while another verdict was pending, judged after it.
    bool _queuedSuccess = false;
    engine::Coroutine _wireCutRoutine;
};
