#pragma once
// An engine service driven by the frame loop (input, physics, audio, renderer...).
namespace engine {

class Subsystem {
  public:
    virtual ~Subsystem() = default;
    virtual const char* name() const = 0;
    // Order of the frame: poll input, fixed steps, update, late update, render, end of frame.
    virtual void PollInput() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void LateFrame() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // The active scene or the set of loaded scenes changed.
    virtual void ScenesChanged() {}
    // The application quits: after the game's quit listeners, before anything is torn down.
    virtual void ApplicationQuit() {}
};

}  // namespace engine
