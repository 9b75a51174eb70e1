// The floor map over the generated house: every floor has a drawn plan, and the marker of a player
// standing in a room lies inside that room's outline on the plan.
#include <gtest/gtest.h>

#include <set>

#include "actors/player/actor_map.h"
#include "ai/house/floor.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/game_house_fixture.h"

namespace {

struct Pixel {
    int x, y;
};

// A plan's pixels, with the map positions of the image it fills.
class Plan {
  public:
    Plan(const engine::ui::Sprite& sprite, glm::vec2 size) : t_(*sprite.texture), size_(size) {}

    Pixel At(glm::vec2 map) const {
        return {static_cast<int>((map.x / size_.x + 0.5f) * t_.width()),
                static_cast<int>((0.5f - map.y / size_.y) * t_.height())};
    }
    glm::vec2 MapOf(float px, float py) const {
        return {(px / t_.width() - 0.5f) * size_.x, (0.5f - py / t_.height()) * size_.y};
    }
    uint32_t Colour(Pixel p) const {
        const uint8_t* c = &t_.pixels()[(static_cast<size_t>(p.y) * t_.width() + p.x) * 4];
        return c[0] << 16 | c[1] << 8 | c[2];
    }
    bool Inside(Pixel p) const { return p.x >= 0 && p.y >= 0 && p.x < t_.width() && p.y < t_.height(); }

    // The bounds of the region of one colour around a pixel, in pixel edges.
    std::array<int, 4> Region(Pixel start) const {
        const uint32_t colour = Colour(start);
        std::vector<char> seen(static_cast<size_t>(t_.width()) * t_.height());
        std::vector<Pixel> todo{start};
        std::array<int, 4> box{start.x, start.y, start.x + 1, start.y + 1};
        while (!todo.empty()) {
            Pixel p = todo.back();
            todo.pop_back();
            if (!Inside(p) || seen[static_cast<size_t>(p.y) * t_.width() + p.x] || Colour(p) != colour)
                continue;
            seen[static_cast<size_t>(p.y) * t_.width() + p.x] = 1;
            box = {std::min(box[0], p.x), std::min(box[1], p.y), std::max(box[2], p.x + 1),
                   std::max(box[3], p.y + 1)};
            todo.insert(todo.end(), {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}});
        }
        return box;
    }

  private:
    const engine::ui::Texture& t_;
    glm::vec2 size_;
};

class FloorMapTest : public quarb_test::GameHouseTest {
  protected:
    void SetUp() override {
        GameHouseTest::SetUp();
        map = Player<Actor_Map>();
        ASSERT_NE(map, nullptr);
        auto plan = engine::ReadJsonFile(quarb_test::SourceData() / "house" / "plan.json");
        ASSERT_TRUE(plan.ok()) << plan.error();
        rooms = (*plan)["rooms"];
    }
    const engine::Json& RoomData(const std::string& id) const {
        for (auto& r : rooms)
            if (r["id"] == id) return r;
        static const engine::Json none;
        ADD_FAILURE() << id << " is not in the plan";
        return none;
    }
    glm::vec2 PlanSize() const {
        return map->mapImage->gameObject()->GetComponent<engine::ui::RectTransform>()->sizeDelta;
    }

    Actor_Map* map = nullptr;
    engine::Json rooms;
};

TEST_F(FloorMapTest, EveryFloorHasADrawnPlan) {
    const auto& floors = RoomNetwork::floors();
    ASSERT_EQ(floors.size(), 4u);
    for (auto& f : floors) {
        SCOPED_TRACE(f->gameObject()->name());
        ASSERT_TRUE(f->mapSprite);
        const auto& t = *f->mapSprite->texture;
        std::map<uint32_t, int> counts;
        for (size_t i = 0; i + 3 < t.pixels().size(); i += 4)
            ++counts[t.pixels()[i] << 16 | t.pixels()[i + 1] << 8 | t.pixels()[i + 2]];
        // Background, floor, walls, doorways and stairs (the attic has no stair of its own).
        EXPECT_GE(counts.size(), 4u);
        int largest = 0;
        for (auto& [c, n] : counts)
            largest = std::max(largest, n);
        EXPECT_LT(largest, t.width() * t.height() * 9 / 10) << "the plan is nearly one colour";
    }
}

TEST_F(FloorMapTest, TheMarkerLiesInsideThePlayersRoom) {
    struct Case {
        const char* room;
        int floor;
    };
    // Rooms without a stair, one per floor, so a room's outline is one region of floor colour.
    const Case cases[] = {{"0_Boiler", 0}, {"1_Kitchen", 1}, {"2_KidsRoom", 2}, {"3_AtticStorage", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        const auto& r = RoomData(c.room);
        const float x0 = r["x"][0], x1 = r["x"][1], z0 = r["z"][0], z1 = r["z"][1];
        const float surface = RoomNetwork::floors()[static_cast<size_t>(c.floor)]->height + 1.0f;
        // Off-centre, so a mirrored or shifted plan would put the marker elsewhere.
        const glm::vec3 at(x0 + 0.3f * (x1 - x0), surface, z0 + 0.7f * (z1 - z0));
        Actor_Player::player->transform()->setPosition(at);
        map->CloseMap();
        map->OpenMap();
        ASSERT_TRUE(map->mapOpen());
        EXPECT_EQ(map->currentFloorIndex(), c.floor);
        EXPECT_TRUE(map->playerImage->gameObject()->activeSelf());
        EXPECT_EQ(map->floorHeader->text,
                  RoomNetwork::floors()[static_cast<size_t>(c.floor)]->gameObject()->name());
        ASSERT_TRUE(map->mapImage->sprite);
        const Plan plan(*map->mapImage->sprite.get(), PlanSize());
        const Pixel marker = plan.At(map->playerImage->anchoredPosition);
        ASSERT_TRUE(plan.Inside(marker));
        // The region under the marker is the room's floor, bounded by its walls: back in world
        // metres it is the room's rectangle (turned by 180 degrees) less the walls.
        const auto box = plan.Region(marker);
        const glm::vec2 a = plan.MapOf(static_cast<float>(box[0]), static_cast<float>(box[1]));
        const glm::vec2 b = plan.MapOf(static_cast<float>(box[2]), static_cast<float>(box[3]));
        const glm::vec2 offset = map->positionOffset;
        const float scale = map->positionScale;
        const glm::vec2 w0 = (offset - a) / scale, w1 = (offset - b) / scale;
        constexpr float kTolerance = 0.35f;  // the wall's half and a pixel
        EXPECT_NEAR(std::min(w0.x, w1.x), x0, kTolerance);
        EXPECT_NEAR(std::max(w0.x, w1.x), x1, kTolerance);
        EXPECT_NEAR(std::min(w0.y, w1.y), z0, kTolerance);
        EXPECT_NEAR(std::max(w0.y, w1.y), z1, kTolerance);
    }
}

}  // namespace
