#pragma once
// The family members the player has vacuumed up in this run, in the order of collection, each
// at most once; each collected member lights its figure on the multitool. Not saved: the list
// starts empty with every load of the game scene.
#include <string>
#include <vector>

#include "actors/family/family_member_data.h"
#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}
class Actor_MultiTool;

class Actor_StoreFamily : public ActorBehaviour {
    ENGINE_TYPE(Actor_StoreFamily, ActorBehaviour)
  public:
    static constexpr int kFamilySize = 7;
    // The ids that have a figure on the multitool.
    static const std::vector<std::string>& FigureIds();

    // In the order of collection, each at most once.
    std::vector<engine::Ref<FamilyMemberData>> collectedFamilyMembers;
    engine::Ref<Actor_MultiTool> multitool;

    // Stores `data` once and lights its figure; a member outside the seven has no figure.
    void CollectFamilyMember(FamilyMemberData* data);
    bool HasFamilyMember(const FamilyMemberData* data) const;
    int collectedCount() const { return static_cast<int>(collectedFamilyMembers.size()); }
    // The count of the player's store; 0 without a player or a store.
    static int PlayerCollectedCount();

    // Listener of the game event `collectFamilyEvent`.
    void CollectFamilyReceived(const Orvak::Common::GameEvents::GameEventInfo& info);

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;

  private:
    // The multitool's figure object named `id`; null without a tool, a skin or that figure.
    engine::GameObject* Figure(const std::string& id) const;
};
