#pragma once
// Keeps one text in the display language: refreshes on every enable and, from its first run
// until it is destroyed, on every language change (also while disabled).
#include "common/glossa/glossa_assigner_data.h"
#include "engine/core/behaviour.h"

class GlossaAutoAssigner : public engine::Behaviour {
    ENGINE_TYPE(GlossaAutoAssigner, engine::Behaviour)
  public:
    // Fills the text: font and material of the current language's style, normal font style,
    // then the line. Screens call it directly for texts they fill themselves.
    static void UpdateText(const GlossaAssignerData& data);

    void SetGlossaData(Orvak::Glossa::GlossaData* newData);
    // The editor's defaults: the text component of the same object.
    void Reset();
    const GlossaAssignerData& glossaAssigner() const { return _glossaAssigner; }

    void Serialize(engine::Archive& a) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void Refresh();
    GlossaAssignerData _glossaAssigner;
    bool _listening = false;
};
