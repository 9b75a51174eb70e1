#pragma once
// The presents chapter: hides the presents at locations of shuffled groups, and when the monster
// is vacuumed shows the victory overlay and ends the run. In any other chapter it removes itself.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class ChapterData;
class PresentLocation;
class PresentsTree;
namespace engine {
class GameObject;
class Template;
}  // namespace engine

class PresentsMode : public engine::Behaviour {
    ENGINE_TYPE(PresentsMode, engine::Behaviour)
  public:
    struct PresentLocationGroup {
        std::string groupID;
        std::vector<engine::Ref<PresentLocation>> locations;
        void Serialize(engine::Archive& a);
    };

    static inline engine::Ref<PresentsMode> instance;

    int _presentsNeeded = 7;
    engine::Ref<ChapterData> _presentsModeData;
    engine::Ref<PresentsTree> _tree;
    std::vector<engine::Ref<engine::Template>> _presentPrefabs;
    std::vector<engine::Ref<engine::Template>> _slimePresentPrefabs;
    std::vector<engine::Ref<engine::Template>> _lockPresentPrefabs;
    std::vector<PresentLocationGroup> _locationGroups;
    engine::Ref<engine::Template> _victoryScreen;

    int presentsNeeded() const { return _presentsNeeded; }
    PresentsTree* tree() const { return _tree.get(); }
    const std::vector<engine::Ref<engine::GameObject>>& spawnedPresents() const { return _spawnedPresents; }

    void PlacePresents();
    void Victory();
    void ClearPresents();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine VictoryRoutine();

    std::vector<engine::Ref<engine::GameObject>> _spawnedPresents;
    engine::Coroutine _victoryRoutine;
};
