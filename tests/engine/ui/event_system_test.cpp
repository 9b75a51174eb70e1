/*
 * Drives the user interface with made-up pointer, text and key events and checks which element
 * reacts. Most tests build a small tree of rectangles in code, call UpdateLayout so that screen
 * rectangles are current, and then feed events straight into the event system. The later tests
 * load the tree from JSON, where handlers are named by target and operation. Expected numbers
 * follow from the rectangles: the helpers place things so that canvas units equal screen units.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test_util.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::RT;

namespace {

// The listener keeps a pointer to this object, so it must stay in place for as long as its button
// can be clicked.
struct Clicks {
    int count = 0;
    void Hook(Button* b) {
        b->onClick.AddListener([this] { ++count; });
    }
};

// Anchors and pivot all sit in the lower corner, so pos and size read directly as screen
// coordinates: {100, 100} with {200, 200} covers 100 to 300 on both axes. The image gives the
// pointer something to hit.
Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 pos, glm::vec2 size) {
    auto* go = MakeRect(name, parent, {0, 0}, {0, 0}, pos, size, {0, 0});
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
}

// Press and release at one point, with no layout pass in between. A test that moves or adds
// objects has to call UpdateLayout before tapping.
void Tap(EventSystem& es, glm::vec2 p, int finger = 0) {
    es.ProcessPointer(finger, p, PointerPhase::Began);
    es.ProcessPointer(finger, p, PointerPhase::Ended);
}

class EventRouting : public ::testing::Test {
  protected:
    uitest::UiEngine env;
    // This refers into env, so it has to be declared after it: members are initialised in the
    // order of declaration.
    EventSystem& es = env.ui->events();
};

TEST_F(EventRouting, TheTopMostTargetGetsTheClick) {
    auto* low = MakeCanvas("Hud", CanvasOrder::Hud);
    auto* high = MakeCanvas("Screens", CanvasOrder::Screens);
    Clicks lowClicks, highClicks, siblingClicks;
    lowClicks.Hook(MakeButton("Below", low, {100, 100}, {200, 200}));
    highClicks.Hook(MakeButton("Above", high, {150, 150}, {200, 200}));
    // Later siblings draw over earlier ones.
    auto* first = MakeButton("First", high, {600, 100}, {100, 100});
    siblingClicks.Hook(MakeButton("Second", high, {650, 100}, {100, 100}));
    Clicks firstClicks;
    firstClicks.Hook(first);
    env.ui->UpdateLayout();

    // "Below" covers 100 to 300 and "Above" 150 to 350, so this point lies in both and only the
    // canvas with the higher order may react.
    Tap(es, {200, 200});
    EXPECT_EQ(highClicks.count, 1);
    EXPECT_EQ(lowClicks.count, 0);
    Tap(es, {120, 120});  // only the low canvas is there
    EXPECT_EQ(lowClicks.count, 1);
    // "First" ends at 700 and "Second" begins at 650, so 675 is in both.
    Tap(es, {675, 150});
    EXPECT_EQ(siblingClicks.count, 1);
    EXPECT_EQ(firstClicks.count, 0);
    Tap(es, {1500, 900});  // nothing
    // The total is still the three clicks counted so far, so the last tap reached nobody.
    EXPECT_EQ(lowClicks.count + highClicks.count + siblingClicks.count + firstClicks.count, 3);
}

TEST_F(EventRouting, AModalPanelBlocksWhatIsBehindIt) {
    auto* screens = MakeCanvas("Screens", CanvasOrder::Screens);
    Clicks behind, confirm;
    behind.Hook(MakeButton("Behind", screens, {100, 100}, {200, 200}));
    // Anchors from 0 to 1 with no extra size stretch the popup over the whole canvas, so its image
    // covers the button behind it, see-through or not.
    auto* popup = MakeRect("Popup", screens, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    popup->AddComponent<Image>()->color = {0, 0, 0, 0.5f};  // the backdrop
    popup->AddComponent<CanvasGroup>();
    confirm.Hook(MakeButton("Confirm", popup, {900, 500}, {100, 50}));
    env.ui->UpdateLayout();

    Tap(es, {150, 150});
    EXPECT_EQ(behind.count, 0);
    Tap(es, {950, 520});
    EXPECT_EQ(confirm.count, 1);
    // A group that lets the pointer through unblocks what is behind.
    popup->GetComponent<CanvasGroup>()->blocksRaycasts = false;
    env.ui->UpdateLayout();
    Tap(es, {150, 150});
    EXPECT_EQ(behind.count, 1);
    // The group's setting also covers its children: the popup's own button is no longer hit, and
    // its count stays at 1.
    Tap(es, {950, 520});
    EXPECT_EQ(confirm.count, 1);
    popup->SetActive(false);
    env.ui->UpdateLayout();
    Tap(es, {150, 150});
    EXPECT_EQ(behind.count, 2);
}

TEST_F(EventRouting, ADisabledButtonGetsNothing) {
    auto* c = MakeCanvas("Canvas", 0);
    Clicks clicks;
    auto* b = MakeButton("B", c, {0, 0}, {100, 100});
    clicks.Hook(b);
    env.ui->UpdateLayout();

    // Three separate switches are tried in turn: the button's own flag, the flag of a group on its
    // object, and the component being enabled. Each is put back before the next, and no layout
    // pass is needed for a change to count.
    b->interactable = false;
    Tap(es, {50, 50});
    EXPECT_EQ(clicks.count, 0);
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);

    b->interactable = true;
    b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(es, {50, 50});
    EXPECT_EQ(clicks.count, 0);

    b->GetComponent<CanvasGroup>()->interactable = true;
    b->setEnabled(false);
    Tap(es, {50, 50});
    EXPECT_EQ(clicks.count, 0);

    // With all three restored the button works again, so the misses above were due to the switches
    // and not to a wrong position.
    b->setEnabled(true);
    Tap(es, {50, 50});
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventRouting, AClickNeedsTheReleaseOnTheSameButton) {
    auto* c = MakeCanvas("Canvas", 0);
    Clicks a, b;
    a.Hook(MakeButton("A", c, {0, 0}, {100, 100}));
    b.Hook(MakeButton("B", c, {200, 0}, {100, 100}));
    env.ui->UpdateLayout();
    es.ProcessPointer(EventSystem::kMousePointerId, {50, 50}, PointerPhase::Began);
    // The pointer leaves A while pressed and is released over B. A lacks the release and B lacks
    // the press, so neither counts a click.
    es.ProcessPointer(EventSystem::kMousePointerId, {250, 50}, PointerPhase::Moved);
    es.ProcessPointer(EventSystem::kMousePointerId, {250, 50}, PointerPhase::Ended);
    EXPECT_EQ(a.count + b.count, 0);
    // Two fingers at once each press their own button.
    es.ProcessPointer(1, {50, 50}, PointerPhase::Began);
    es.ProcessPointer(2, {250, 50}, PointerPhase::Began);
    // The second finger lifts first, while the first is still down, so the press has to be
    // remembered for each pointer separately.
    es.ProcessPointer(2, {250, 50}, PointerPhase::Ended);
    es.ProcessPointer(1, {50, 50}, PointerPhase::Ended);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 1);
}

TEST_F(EventRouting, RemoveAllListenersKeepsNothingAddedByCode) {
    auto* c = MakeCanvas("Canvas", 0);
    auto* b = MakeButton("B", c, {0, 0}, {100, 100});
    int n = 0;
    b->onClick.AddListener([&] { ++n; });
    // Adding 1 and 10 makes the sum tell which listeners ran: 11 means both, once each.
    b->onClick.AddListener([&] { n += 10; });
    env.ui->UpdateLayout();
    Tap(es, {10, 10});
    EXPECT_EQ(n, 11);
    b->onClick.RemoveAllListeners();
    Tap(es, {10, 10});
    EXPECT_EQ(n, 11);
}

TEST_F(EventRouting, HoverAndPressDriveTheColourTint) {
    auto* c = MakeCanvas("Canvas", 0);
    auto* b = MakeButton("B", c, {0, 0}, {100, 100});
    b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    b->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
    env.ui->UpdateLayout();
    es.ProcessPointer(EventSystem::kMousePointerId, {10, 10}, PointerPhase::Moved);
    EXPECT_EQ(b->currentState(), Selectable::State::Highlighted);
    es.ProcessPointer(EventSystem::kMousePointerId, {10, 10}, PointerPhase::Began);
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_FLOAT_EQ(b->targetGraphic->transitionTint.x, 0.5f);
    // Moving away before the release leaves the button neither hovered nor pressed, but the press
    // has selected it, and that state remains.
    es.ProcessPointer(EventSystem::kMousePointerId, {500, 500}, PointerPhase::Moved);
    es.ProcessPointer(EventSystem::kMousePointerId, {500, 500}, PointerPhase::Ended);
    EXPECT_EQ(b->currentState(), Selectable::State::Selected);
}

TEST_F(EventRouting, SliderFollowsTheFingerAndReportsTheLift) {
    auto* c = MakeCanvas("Canvas", 0);
    // The track runs from x = 100 to 500, so a value is (x - 100) / 400: 200 gives 0.25 and 400
    // gives 0.75.
    auto* go = MakeRect("Slider", c, {0, 0}, {0, 0}, {100, 100}, {400, 40}, {0, 0});
    go->AddComponent<Image>();
    auto* fillArea = MakeRect("FillArea", go, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* fill = MakeRect("Fill", fillArea, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* s = go->AddComponent<Slider>();
    s->fillRect = RT(fill);
    std::vector<float> changes;
    int lifts = 0;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    s->onDragEnded.AddListener([&](float) { ++lifts; });
    // Sets the start value without calling the listener, so the changes counted later come from
    // the finger alone.
    s->SetValueWithoutNotify(0.5f);
    EXPECT_TRUE(changes.empty());
    env.ui->UpdateLayout();

    es.ProcessPointer(0, {200, 120}, PointerPhase::Began);
    EXPECT_NEAR(s->value(), 0.25f, 1e-4);
    es.ProcessPointer(0, {400, 120}, PointerPhase::Moved);
    EXPECT_NEAR(s->value(), 0.75f, 1e-4);
    // The finger is now outside the slider, yet the drag still belongs to it. The raw result would
    // be 2.0 and is limited to 1.
    es.ProcessPointer(0, {900, 120}, PointerPhase::Moved);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    EXPECT_EQ(lifts, 0);
    es.ProcessPointer(0, {900, 120}, PointerPhase::Ended);
    EXPECT_EQ(lifts, 1);
    // One change for the press and one for each of the two moves; the lift reports through
    // onDragEnded only.
    EXPECT_EQ(changes.size(), 3u);
    // The fill takes its new size in the layout pass. At value 1 it spans the full 400.
    env.ui->UpdateLayout();
    EXPECT_FLOAT_EQ(RT(fill)->screenRect().width, 400);
}

TEST_F(EventRouting, ToggleFlipsAndAGroupKeepsOneOn) {
    auto* c = MakeCanvas("Canvas", 0);
    auto* groupGo = MakeRect("Group", c, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* group = groupGo->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        auto* go = MakeRect("T" + std::to_string(i), groupGo, {0, 0}, {0, 0},
                            {static_cast<float>(i) * 200, 0}, {100, 100}, {0, 0});
        go->AddComponent<Image>();
        auto* t = go->AddComponent<Toggle>();
        // The state is set before the toggle joins the group and without notifying, so the test
        // starts with exactly the first one on.
        t->SetIsOnWithoutNotify(i == 0);
        t->group = group;
        toggles.push_back(t);
    }
    env.ui->UpdateLayout();
    // The second toggle spans 200 to 300. Turning it on must turn the first one off through the
    // group.
    Tap(es, {250, 50});
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    Tap(es, {250, 50});  // the one that is on stays on
    EXPECT_TRUE(toggles[1]->isOn());
}

TEST_F(EventRouting, InputFieldTakesTextWithinItsRules) {
    auto* c = MakeCanvas("Canvas", 0);
    auto* go = MakeRect("Field", c, {0, 0}, {0, 0}, {0, 0}, {300, 60}, {0, 0});
    go->AddComponent<Image>();
    auto* label = MakeRect("Text", go, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Text>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->contentType = InputField::ContentType::IntegerNumber;
    // The limit counts the minus sign too, so "-123" is already full.
    field->characterLimit = 4;
    std::vector<std::string> submitted;
    field->onSubmit.AddListener([&](std::string s) { submitted.push_back(s); });
    bool wanted = false;
    // Called with true when the field takes the focus and with false when it gives it up.
    es.onTextInputWanted = [&](bool on) { wanted = on; };
    env.ui->UpdateLayout();

    es.ProcessText("1");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap(es, {10, 10});
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(wanted);
    // The letter is left out and the characters around it are kept, so pasted text is filtered one
    // character at a time.
    es.ProcessText("-12a3");
    EXPECT_EQ(field->text(), "-123");
    es.ProcessText("45");
    EXPECT_EQ(field->text(), "-123");
    es.ProcessKey(UiKey::Backspace);
    EXPECT_EQ(field->text(), "-12");
    // Enter submits the text once and also ends the focus, which in turn reports that text input
    // is no longer wanted.
    es.ProcessKey(UiKey::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(wanted);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "-12");
}

TEST_F(EventRouting, AScrollViewDragsItsContentWithinLimits) {
    auto* c = MakeCanvas("Canvas", 0);
    auto* view = MakeRect("View", c, {0, 0}, {0, 0}, {0, 0}, {200, 300}, {0, 0});
    view->AddComponent<Image>();
    // The content hangs from the top edge of the view. It is 900 high in a view of 300, so it can
    // scroll by 600 at most.
    auto* content = MakeRect("Content", view, {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0, 1});
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = RT(content);
    sr->horizontal = false;
    // Without inertia the content rests where the finger leaves it, so the positions can be
    // checked exactly.
    sr->inertia = false;
    Clicks clicks;
    auto* row = MakeButton("Row", content, {0, -100}, {200, 100});
    // MakeButton anchors to the lower corner, so the row is anchored to the top of the content
    // here. Its top is then 100 below the view's top at 300, and it covers y from 100 to 200,
    // where the press at 150 lands.
    RT(row->gameObject())->anchorMin = RT(row->gameObject())->anchorMax = {0, 1};
    RT(row->gameObject())->pivot = {0, 1};
    clicks.Hook(row);
    env.ui->UpdateLayout();

    es.ProcessPointer(0, {100, 150}, PointerPhase::Began);
    es.ProcessPointer(0, {100, 250}, PointerPhase::Moved);
    es.ProcessPointer(0, {100, 250}, PointerPhase::Ended);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition.y, 100);
    EXPECT_EQ(clicks.count, 0);  // the press became a drag
    es.ProcessPointer(0, {100, 150}, PointerPhase::Began);
    // A drag of 2000 goes far beyond the end and stops at 900 - 300 = 600.
    es.ProcessPointer(0, {100, 2150}, PointerPhase::Moved);
    es.ProcessPointer(0, {100, 2150}, PointerPhase::Ended);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition.y, 600);
}

TEST_F(EventRouting, ElementsAreFoundByName) {
    auto* c = MakeCanvas("Canvas", 0);
    MakeButton("PlayButton", c, {300, 200}, {100, 50});
    auto r = FindElementScreenRect("PlayButton");
    ASSERT_TRUE(r.has_value());
    EXPECT_FLOAT_EQ(r->x, 300);
    EXPECT_FLOAT_EQ(r->y, 200);
    EXPECT_FALSE(FindElementScreenRect("Nothing").has_value());
}

// A component with operations, bound from scene data.
class OperationProbe : public Behaviour {
    ENGINE_TYPE(OperationProbe, Behaviour)
  public:
    int lastInt = 0;
    float lastFloat = 0;
    std::string lastString;
    GameObject* lastObject = nullptr;
    // Counts calls of the operation that takes no argument, as there is no value to remember.
    int plain = 0;
    void Step(int d) { lastInt = d; }
    void SetVolume(float v) { lastFloat = v; }
    void Say(std::string s) { lastString = std::move(s); }
    void Pick(GameObject* o) { lastObject = o; }
    void Ping() { ++plain; }
};
ENGINE_REGISTER_TYPE(OperationProbe);
// Makes the method callable by its name from scene data. The five operations differ in their
// parameter, so each kind of argument is passed once.
ENGINE_UI_OPERATION(OperationProbe, Step);
ENGINE_UI_OPERATION(OperationProbe, SetVolume);
ENGINE_UI_OPERATION(OperationProbe, Say);
ENGINE_UI_OPERATION(OperationProbe, Pick);
ENGINE_UI_OPERATION(OperationProbe, Ping);

TEST_F(EventRouting, HandlersBoundInDataRunWithTheirArgument) {
    // Targets are ids, of a component (2) or of an object (5). The button names object 5 before it
    // appears in the text, so ids can only be resolved once the whole scene is read.
    Json doc = Json::parse(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                                                 {"type": "OperationProbe", "id": 2}],
       "children": [
        {"id": 3, "name": "Left", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
          {"type": "Image"},
          {"type": "Button", "onClick": [{"target": 2, "operation": "Step", "int": -1},
                                         {"target": 2, "operation": "Say", "string": "left"},
                                         {"target": 2, "operation": "Pick", "object": 5},
                                         {"target": 2, "operation": "Ping"},
                                         {"target": 5, "operation": "SetActive", "bool": false}]}]},
        {"id": 4, "name": "Volume", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [200, 0], "sizeDelta": [100, 20]},
          {"type": "Image"},
          {"type": "Slider", "onValueChanged": [{"target": 2, "operation": "SetVolume"}]}]},
        {"id": 5, "name": "Panel", "components": [{"type": "RectTransform"}]}
      ]}]})");
    auto scene = env.e->scenes().LoadSceneFromJson("Test", doc, "test.json");
    ASSERT_TRUE(scene) << scene.error();
    // One frame brings the loaded objects to life and lays them out, so no UpdateLayout is needed
    // before the tap.
    env.e->RunFrames(1);
    auto* canvas = GameObject::Find("Canvas");
    auto* probe = canvas->GetComponent<OperationProbe>();
    // Looked up before the tap, because the last handler of the button switches this object off.
    auto* panel = GameObject::Find("Panel");
    Tap(es, {50, 50});
    EXPECT_EQ(probe->lastInt, -1);
    EXPECT_EQ(probe->lastString, "left");
    EXPECT_EQ(probe->lastObject, panel);
    EXPECT_EQ(probe->plain, 1);
    EXPECT_FALSE(panel->activeSelf());
    // The data gives this handler no argument, so it receives the slider's new value.
    GameObject::Find("Volume")->GetComponent<Slider>()->setValue(0.25f);
    EXPECT_FLOAT_EQ(probe->lastFloat, 0.25f);
}

TEST_F(EventRouting, DataNamingAMissingOperationLogsIt) {
    Json doc = Json::parse(R"({"objects": [
      {"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [{"id": 3, "name": "B", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0]},
          {"type": "Image"}, {"type": "Button", "onClick": [{"target": 1, "operation": "Explode"}]}]}]}]})");
    // An unknown operation does not stop the load; it shows up only when the handler is called.
    ASSERT_TRUE(env.e->scenes().LoadSceneFromJson("Test", doc, "test.json"));
    env.e->RunFrames(1);
    // Capturing starts after the load and the first frame, so the message must come from the tap.
    Log::StartCapture();
    Tap(es, {10, 10});
    EXPECT_TRUE(Log::CapturedContains("has no operation \"Explode\""));
    Log::StopCapture();
}

TEST_F(EventRouting, CallsWithTwoArgumentsFailTheLoad) {
    Json doc = Json::parse(R"({"objects": [{"id": 1, "name": "B", "components": [
        {"type": "Button", "onClick": [{"target": 1, "operation": "SetActive", "bool": true, "int": 2}]}]}]})");
    // A call can carry one argument, and here both "bool" and "int" are given. Unlike an unknown
    // operation this is refused while loading, and the error points to the place in the data, the
    // first entry of onClick.
    auto scene = env.e->scenes().LoadSceneFromJson("Test", doc, "test.json");
    ASSERT_FALSE(scene);
    EXPECT_NE(scene.error().find("/onClick/0"), std::string::npos) << scene.error();
}

}  // namespace
