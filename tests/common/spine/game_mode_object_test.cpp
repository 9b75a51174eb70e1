/*
 * Checks that GameModeObject switches an object on or off by whether the current chapter is in its
 * list. Each check builds a new object, fills in the component's fields, runs one frame and reads
 * the active flag. The current chapter is set beforehand, because the component decides in that
 * frame.
 */
#include "common/spine/game_mode_object.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/profile/save_info.h"
#include "systems/profile_fixture.h"

namespace {

using Mode = GameModeObject::ObjectMode;

class GameModeObjectTest : public quarb_test::ProfileTest {
  protected:
    // Whether the switched object is active after the component's first frame.
    bool ActiveAfterStart(Mode mode, std::vector<const char*> chapters, bool separateTarget) {
        auto* holder = engine::GameObject::Create("Decoration");
        // Without a separate target the component is left with no _object and has to switch the
        // object it sits on.
        auto* target = separateTarget ? engine::GameObject::Create("Garland") : holder;
        auto* c = holder->AddComponent<GameModeObject>();
        // The fields are filled in after AddComponent but before the first frame, which is when
        // the component reads them.
        c->_objectMode = mode;
        if (separateTarget) c->_object = target;
        for (auto* id : chapters)
            c->_modes.push_back(ChapterDatabase::GetChapterByID(id));
        eng().RunFrame();
        return target->activeSelf();
    }
};

TEST_F(GameModeObjectTest, SwitchesByTheCurrentChapter) {
    StartUp();
    SaveInfo::SetCurrentChapter(ChapterDatabase::GetChapterByID("gamemode_presents"));
    struct Case {
        const char* name;
        Mode mode;
        std::vector<const char*> chapters;
        bool active;
    };
    // The current chapter is "gamemode_presents". An empty list matches no chapter, so
    // EnableInModes switches the object off and DisableInModes leaves it on.
    const Case cases[] = {
        {"enabled in its chapter", Mode::EnableInModes, {"gamemode_farmhouse", "gamemode_presents"}, true},
        {"enabled elsewhere only", Mode::EnableInModes, {"gamemode_farmhouse"}, false},
        {"disabled in its chapter", Mode::DisableInModes, {"gamemode_presents"}, false},
        {"disabled elsewhere only", Mode::DisableInModes, {"gamemode_farmhouse"}, true},
        {"no chapters, enabled in none", Mode::EnableInModes, {}, false},
        {"no chapters, disabled in none", Mode::DisableInModes, {}, true},
    };
    for (auto& c : cases)
        for (bool separate : {false, true})
            EXPECT_EQ(ActiveAfterStart(c.mode, c.chapters, separate), c.active) << c.name << separate;
}

TEST_F(GameModeObjectTest, NoChapterChosenMatchesNone) {
    // No current chapter is set after this, and that must count as being in none of the listed
    // ones, not as a match.
    StartUp();
    EXPECT_FALSE(ActiveAfterStart(Mode::EnableInModes, {"gamemode_farmhouse"}, true));
    EXPECT_TRUE(ActiveAfterStart(Mode::DisableInModes, {"gamemode_farmhouse"}, true));
}

}  // namespace
