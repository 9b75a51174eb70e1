// The renderer's components in a headless run: everything exists and works, nothing is drawn.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_burst.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader.h"
#include "engine/render/trail_renderer.h"
#include "engine/services.h"
#include "render_test_util.h"

namespace engine {
namespace {

class RenderComponentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = test::MakeEngine();
        // Services are installed after the engine is made, since they are registered on it; the
        // render system looked up by the tests comes from here.
        ASSERT_TRUE(InstallServices(*engine_).ok());
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(RenderComponentsTest, HeadlessRunHasANullRenderer) {
    // A headless run still hands out a render system object. Code tells it apart with isNull(),
    // not by testing the pointer.
    auto* r = engine_->Get<RenderSystem>();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->isNull());
    EXPECT_FALSE(ScreenCapture::available());
    EXPECT_FALSE(ScreenCapture::RenderToImage(nullptr, 64, 64).ok());
    // CaptureScreenshot reports its failure only through the log here, so capture has to start
    // before the call. RenderToImage, in contrast, returns an error.
    Log::StartCapture();
    ScreenCapture::CaptureScreenshot("/tmp/never.png");
    EXPECT_TRUE(Log::CapturedContains("cannot capture the screen"));
    Log::StopCapture();
    // The headless screen is 320 x 180; the projection test relies on this for its centre of (160,
    // 90).
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 180);
}

TEST_F(RenderComponentsTest, TestSceneLoadsAndAppliesItsLighting) {
    auto scene = engine_->scenes().LoadScene("RenderTest");
    ASSERT_TRUE(scene.ok()) << scene.error();
    engine_->RunFrames(3);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name(), "Main Camera");
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.08f);
    auto* moon = GameObject::Find("Moonlight")->GetComponent<Light>();
    EXPECT_EQ(moon->type, LightType::Directional);
    EXPECT_EQ(GameObject::Find("Torch")->GetComponent<Light>()->type, LightType::Spot);
}

TEST_F(RenderComponentsTest, MainCameraNeedsTheTagAndCamerasSortByDepth) {
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    a->depth = 5;
    b->depth = -1;
    // Two enabled cameras exist, but neither has the tag, so there is no main camera. Having one
    // is not enough, and callers must expect null.
    EXPECT_EQ(Camera::main(), nullptr);
    b->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    // Sorted by ascending depth: B at -1 comes before A at 5, although A was created first.
    EXPECT_EQ(all[0], b);
    // Disabling a camera removes it from the list and from the main camera lookup, even though its
    // tag stays.
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST_F(RenderComponentsTest, CameraProjectsLeftHandedWorldToScreen) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    // Screen x and y are in pixels, and z is the distance in front of the camera in world units, 5
    // here, not a normalised depth value. Points to the right and above get larger x and y, so the
    // screen origin is at the bottom left.
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 160.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 90.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 160.0f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, 90.0f);
    auto ray = cam->ScreenPointToRay({160, 90});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    // The round trip works because z keeps the distance; without it a pixel would only describe a
    // ray.
    glm::vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({0.7f, -0.4f, 6.0f}));
    EXPECT_NEAR(back.x, 0.7f, 1e-4f);
    EXPECT_NEAR(back.y, -0.4f, 1e-4f);
    EXPECT_NEAR(back.z, 6.0f, 1e-4f);
}

TEST_F(RenderComponentsTest, CullingMaskReadsLayerNames) {
    auto doc = Json::parse(R"({"objects": [{"id": 1, "name": "FPS Camera", "components": [
        {"type": "Camera", "id": 2, "cullingMask": ["FPS"], "clearFlags": 3, "depth": 1}]}]})");
    ASSERT_TRUE(engine_->scenes().LoadSceneFromJson("Cams", doc, "cams.json").ok());
    auto* cam = GameObject::Find("FPS Camera")->GetComponent<Camera>();
    // Sees takes a layer index. The name "FPS" resolves to layer 15, and layer 0 is left out
    // because the list holds no other name.
    EXPECT_TRUE(cam->Sees(15));
    EXPECT_FALSE(cam->Sees(0));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
}

TEST_F(RenderComponentsTest, GlobalShaderParameters) {
    // This parameter reads 1 before anything sets it, and again after ResetGlobals, whereas other
    // unset floats read 0. A reset therefore restores defaults instead of zeroing everything.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_EmissionValue"), 1.0f);
    Shader::SetGlobalFloat("_HallucinationStrength", 0.5f);
    Shader::SetGlobalColor("_OutlineColor", {1, 0.5f, 0, 1});
    Shader::SetGlobalVector("_Point", {1, 2, 3, 0});
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_HallucinationStrength"), 0.5f);
    EXPECT_EQ(Shader::GetGlobalColor("_OutlineColor"), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(Shader::GetGlobalVector("_Point"), glm::vec4(1, 2, 3, 0));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);
    Shader::ResetGlobals();
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_HallucinationStrength"), 0.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_EmissionValue"), 1.0f);
}

TEST_F(RenderComponentsTest, LineRendererBuildsARibbonPerSegment) {
    auto* line = GameObject::Create("Wire")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    std::vector<ColoredVertex> v;
    line->BuildGeometry({0, 0, -5}, v);
    // Three points make two segments, and each segment is written as two triangles of three
    // vertices: 2 * 6 = 12.
    EXPECT_EQ(v.size(), 12u);
    glm::vec3 mn, mx;
    line->GetBounds(mn, mx);
    // The bounds reach 0.05 past the outermost point at x = 1, so the ribbon's thickness is
    // included and not just its centre line.
    EXPECT_NEAR(mx.x, 1.05f, 1e-5f);
}

TEST_F(RenderComponentsTest, TrailFollowsAndFades) {
    auto* go = GameObject::Create("Spark");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Moves one unit per frame, which adds a point each time. Ten frames are shorter than the
    // trail's 0.5 seconds, so none has expired yet.
    for (int i = 0; i < 10; ++i) {
        go->transform()->setPosition({static_cast<float>(i), 0, 0});
        engine_->RunFrame();
    }
    EXPECT_EQ(trail->positionCount(), 10);
    // The object now stands still for longer than the trail time. Old points run out and a single
    // one remains, so the count does not fall to zero.
    engine_->RunFrames(60);
    EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(RenderComponentsTest, ParticleBurstLivesForItsLifetime) {
    auto* burst = GameObject::Create("Sparks")->AddComponent<ParticleBurst>();
    burst->lifetime = 0.5f;
    burst->Emit(12);
    EXPECT_EQ(burst->particleCount(), 12);
    // The 0.5 second lifetime ends somewhere after frame 10 and before frame 40, so the burst is
    // whole at the first check and gone at the second.
    engine_->RunFrames(10);
    EXPECT_EQ(burst->particleCount(), 12);
    std::vector<ColoredVertex> v;
    burst->BuildGeometry({0, 0, -5}, v);
    // Six vertices per particle: 12 * 6 = 72.
    EXPECT_EQ(v.size(), 72u);
    engine_->RunFrames(30);
    EXPECT_EQ(burst->particleCount(), 0);
}

TEST(MeshTest, PrimitivesAreClosedAndSized) {
    struct Case {
        PrimitiveType type;
        // Full extent of the bounding box, not a radius: capsule and cylinder are 2 high, and the
        // flat shapes have zero size along one axis.
        glm::vec3 size;
    };
    for (auto c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                   Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        auto m = Mesh::Primitive(c.type);
        SCOPED_TRACE(m->name);
        // Indices form whole triangles, and each vertex needs a second UV for lightmapping.
        EXPECT_EQ(m->indices.size() % 3, 0u);
        EXPECT_EQ(m->uv2.size(), m->vertices.size());
        glm::vec3 size = m->boundsMax - m->boundsMin;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(size[i], c.size[i], 1e-3f);
        EXPECT_EQ(Mesh::PrimitiveFromName(Mesh::PrimitiveName(c.type)), c.type);
    }
}

TEST(MeshTest, TheCubesLightmapFacesLieApartInsideTheirChart) {
    auto m = Mesh::Primitive(PrimitiveType::Cube);
    std::vector<std::pair<glm::vec2, glm::vec2>> faces;
    // Relies on the cube storing its faces one after another with four vertices each, so face 2
    // uses vertices 8 to 11. Sharing vertices between faces would break this.
    for (size_t f = 0; f < 6; ++f) {
        // Starts inverted, low at 1 and high at 0, so the first UV inside the chart replaces both.
        glm::vec2 lo(1.0f), hi(0.0f);
        for (size_t i = f * 4; i < f * 4 + 4; ++i) {
            lo = glm::min(lo, m->uv2[i]);
            hi = glm::max(hi, m->uv2[i]);
        }
        EXPECT_GE(lo.x, 0.0f);
        EXPECT_LE(hi.y, 1.0f);
        // Compares with the earlier faces only, which covers each pair once. Two rectangles lie
        // apart if they are separated on either axis; touching edges are accepted.
        for (auto& [olo, ohi] : faces)
            EXPECT_TRUE(hi.x <= olo.x || lo.x >= ohi.x || hi.y <= olo.y || lo.y >= ohi.y) << "face " << f;
        faces.push_back({lo, hi});
    }
}

}  // namespace
}  // namespace engine
