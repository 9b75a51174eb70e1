/*
 * Checks how AnimationCurve turns sorted keys into values, extends them past both ends, and reads
 * and writes them as JSON. A key lists time, value, incoming tangent and outgoing tangent, and a
 * segment is shaped by the outgoing tangent of its left key and the incoming tangent of its right
 * key. Expected values are worked out by hand and compared within a small tolerance. The JSON
 * cases also fix the error texts, which begin with the path of the bad element.
 */
#include "engine/math/animation_curve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

struct Sample {
    float time;
    float expected;
};

// Evaluates the curve at each sample time and prints that time on a mismatch, since several
// samples share one call.
void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (const auto& s : samples)
        EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "t = " << s.time;
}

TEST(AnimationCurveTest, HermiteValuesAtKeysAndBetween) {
    // Hand-computed from the Hermite basis: h00 = 2s^3-3s^2+1, h10 = s^3-2s^2+s, h01 = -2s^3+3s^2,
    // h11 = s^3-s^2, value = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1.
    ExpectSamples(AnimationCurve{{0, 0, 0, 0}, {1, 1, 0, 0}},
                  {{0, 0}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {1, 1}});
    // The tangent is scaled by the segment length. At t = 0.5, s is 0.25, so the value is 0.140625
    // * 2 * 2 + 0.15625 = 0.71875.
    ExpectSamples(AnimationCurve{{0, 0, 0, 2}, {2, 1, 0, 0}}, {{0.5f, 0.71875f}, {1, 1}, {2, 1}});
    ExpectSamples(AnimationCurve{{0, 0, 0, 0}, {1, 1, -3, 0}}, {{0.5f, 0.875f}});
    // The middle key has different tangents on its two sides. The first segment must use its
    // incoming 5 and not its outgoing -5, giving 1.375 at t = 0.5.
    ExpectSamples(AnimationCurve{{0, 1, 0, 0}, {1, 3, 5, -5}, {3, -1, 0, 0}},
                  {{0, 1}, {1, 3}, {3, -1}, {0.5f, 1.0f + 0.5f * 2.0f - 0.125f * 5.0f}});
}

TEST(AnimationCurveTest, FactoriesAndDegenerateCurves) {
    ExpectSamples(AnimationCurve::Linear(0, 0, 2, 4), {{0.5f, 1}, {1.5f, 3}, {2, 4}});
    ExpectSamples(AnimationCurve::EaseInOut(0, 0, 2, 4), {{0.5f, 4 * 0.15625f}, {1, 2}});
    ExpectSamples(AnimationCurve::Constant(0, 1, 7), {{-1, 7}, {0.3f, 7}, {5, 7}});
    // A curve without keys evaluates to 0, and one with a single key gives that key's value at any
    // of these times, whatever its tangents.
    ExpectSamples(AnimationCurve(), {{0, 0}, {3, 0}});
    ExpectSamples(AnimationCurve{{2, 5, 1, 1}}, {{-10, 5}, {2, 5}, {10, 5}});
}

TEST(AnimationCurveTest, WrapModes) {
    struct Case {
        WrapMode pre, post;
        float time, expected;
    };
    // Linear from (1, 0) to (3, 4): value = 2 (t - 1) inside.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, -1, 0},
        {WrapMode::Clamp, WrapMode::Clamp, 9, 4},
        {WrapMode::ClampForever, WrapMode::ClampForever, 9, 4},
        {WrapMode::Loop, WrapMode::Loop, 4, 2},
        {WrapMode::Loop, WrapMode::Loop, 0.5f, 3},
        {WrapMode::Loop, WrapMode::Loop, 7.5f, 1},
        {WrapMode::PingPong, WrapMode::PingPong, 4, 2},
        {WrapMode::PingPong, WrapMode::PingPong, 3.5f, 3},
        {WrapMode::PingPong, WrapMode::PingPong, 0.5f, 1},
        {WrapMode::Loop, WrapMode::Clamp, 9, 4},
        {WrapMode::Clamp, WrapMode::Loop, -1, 0},
    };
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 4);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-4f)
            << WrapModeName(c.pre) << "/" << WrapModeName(c.post) << " at " << c.time;
    }
}

TEST(AnimationCurveTest, KeysStaySortedAndUnique) {
    // The keys are given out of order, and the indices AddKey returns below are positions in the
    // sorted list.
    AnimationCurve curve{{2, 20, 0, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(3, 30), 3);
    // A time that is already taken is refused with -1. The old value stays, which the loop below
    // would notice as 99 in place of 10.
    EXPECT_EQ(curve.AddKey(1, 99), -1);
    ASSERT_EQ(curve.length(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(curve.keys()[i].value, 10.0f * static_cast<float>(i));
}

TEST(AnimationCurveTest, JsonRoundTrip) {
    AnimationCurve curve{{0, 0, 0, 2}, {1.5f, -1, 0.25f, 0}};
    curve.postWrapMode = WrapMode::Loop;
    const Json json = curve.ToJson();
    // The text can be compared exactly because ordered_json keeps insertion order and these
    // numbers have short exact decimal forms.
    EXPECT_EQ(
        json.dump(),
        R"({"keys":[[0.0,0.0,0.0,2.0],[1.5,-1.0,0.25,0.0]],"preWrapMode":"Clamp","postWrapMode":"Loop"})");
    auto back = AnimationCurve::FromJson(json);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(*back, curve);
}

TEST(AnimationCurveTest, JsonReadsObjectKeysAndDefaults) {
    auto curve = AnimationCurve::FromJson(Json::parse(
        R"({"keys": [{"time": 1, "value": 2, "outTangent": 3}, [0, 5, 0, 0]], "preWrapMode": "PingPong"})"));
    ASSERT_TRUE(curve.ok()) << curve.error();
    ASSERT_EQ(curve->length(), 2);
    // The second key in the text comes first here, because reading sorts by time. The object form
    // may leave out a tangent, which then reads as 0.
    EXPECT_EQ(curve->keys()[0], (Keyframe{0, 5, 0, 0}));
    EXPECT_EQ(curve->keys()[1], (Keyframe{1, 2, 0, 3}));
    EXPECT_EQ(curve->preWrapMode, WrapMode::PingPong);
    EXPECT_EQ(curve->postWrapMode, WrapMode::Clamp);

    // Keys are optional too: an empty object is a valid curve with no keys.
    auto empty = AnimationCurve::FromJson(Json::object());
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->length(), 0);
}

TEST(AnimationCurveTest, JsonMalformedInputNamesThePath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each error is a fragment to be found in the full message. Unknown names are rejected at both
    // levels, so a misspelt field such as "kes" is not silently dropped, and a repeated time is an
    // error naming both keys.
    const Case cases[] = {
        {R"([])", "expected an object"},
        {R"({"keys": 3})", "keys: expected an array"},
        {R"({"keys": [[0, 1, 2]]})", "keys[0]: expected [time, value, inTangent, outTangent]"},
        {R"({"keys": [null]})", "keys[0]: expected"},
        {R"({"keys": [[0, 0, 0, 0], [1, 1, 0, "a"]]})", "keys[1][3]: expected a number"},
        {R"({"keys": [{"value": 1}]})", "keys[0].time: missing"},
        {R"({"keys": [{"time": 0, "value": true}]})", "keys[0].value: expected a number"},
        {R"({"keys": [{"time": 0, "value": 1, "inTan": 0}]})", "keys[0].inTan: unknown field"},
        {R"({"keys": [[0, 0, 0, 0], [0, 1, 0, 0]]})", "keys[1]: time 0 repeats keys[0]"},
        {R"({"keys": [], "postWrapMode": "Bounce"})", "postWrapMode: expected \"Clamp\""},
        {R"({"preWrapMode": 1})", "preWrapMode: expected"},
        {R"({"kes": []})", "kes: unknown field"},
    };
    for (const auto& c : cases) {
        auto curve = AnimationCurve::FromJson(Json::parse(c.json));
        ASSERT_FALSE(curve.ok()) << c.json;
        EXPECT_NE(curve.error().find(c.error), std::string::npos) << c.json << " gave: " << curve.error();
    }
}

}  // namespace
}  // namespace engine
