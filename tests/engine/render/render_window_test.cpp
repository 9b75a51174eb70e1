// The real renderer in a window: under Xvfb, or SDL's off-screen driver when no display is set.
// Skipped when no GL context can be made.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_profile.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/screen_capture.h"
#include "engine/render/shader.h"
#include "engine/render/texture_2d.h"
#include "engine/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "render_test_util.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Runs whole frames of the real renderer and checks the pixels, frame statistics and errors that
// come out. SetUp starts a windowed engine and installs its services; a test then loads the shared
// scene or builds a few objects by hand, changes settings or shader globals, and captures a frame.
// Camera::WorldToScreenPoint tells where a known world point lands, and PixelAt reads that point
// from the capture. Frames advance when a test asks for one, so a change must come before the
// RunFrame or capture that is to show it.
class RenderWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // development() is called from SetUp and not from a constructor, so a derived fixture's
        // override already takes effect here.
        engine_ = test::MakeEngine(false, development());
        auto s = InstallServices(*engine_);
        // Skipping returns from SetUp and the test body does not run, so a machine without a
        // display reports a skip, not a failure.
        if (!s) GTEST_SKIP() << "no window or GL here: " << s.error();
        renderer_ = engine_->Get<RenderSystem>();
        ASSERT_NE(renderer_, nullptr);
        // A fatal failure in SetUp also keeps the body from running, which is why the tests use
        // renderer_ without checking it.
        ASSERT_FALSE(renderer_->isNull());
    }
    void LoadTestScene() {
        auto scene = engine_->scenes().LoadScene("RenderTest");
        ASSERT_TRUE(scene.ok()) << scene.error();
        engine_->scenes().SetActiveScene(*scene);
    }
    Image CaptureNextFrame() {
        std::optional<Image> shot;
        // The callback writes to a local by reference, so it has to run inside the RunFrame below.
        // If it does not, the expectation fails and an empty image is returned.
        ScreenCapture::CaptureFrame([&](const Image& img) { shot = img; });
        engine_->RunFrame();
        EXPECT_TRUE(shot.has_value());
        return shot ? *shot : Image{};
    }
    // Screen point (origin bottom-left) to the image's pixel (origin top-left).
    static glm::u8vec4 PixelAt(const Image& img, glm::vec3 screen) {
        // In a 180-row image a screen y of 0.5 reads row 179 and 179.5 reads row 0. Nothing is
        // clamped here, so the point must project inside the view.
        return img.At(static_cast<int>(screen.x), img.height - 1 - static_cast<int>(screen.y));
    }
    // The channels are promoted to int before adding, so the sum runs from 0 to 765 without
    // wrapping; alpha is left out. The brightness thresholds in the tests are on this scale.
    static int Brightness(glm::u8vec4 p) { return p.x + p.y + p.z; }

    virtual bool development() const { return false; }

    std::unique_ptr<Engine> engine_;
    RenderSystem* renderer_ = nullptr;
};

class DebugLinesWindowTest : public RenderWindowTest {
  protected:
    bool development() const override { return true; }
};

TEST_F(DebugLinesWindowTest, ALineDrawsInItsColourOverTheScene) {
    LoadTestScene();
    Camera* cam = Camera::main();
    const glm::vec3 eye = cam->transform()->position();
    const glm::vec3 ahead = eye + cam->transform()->forward() * 1.0f;
    const glm::vec3 right = cam->transform()->right() * 0.5f;
    const glm::vec3 mid = cam->WorldToScreenPoint(ahead);
    // Captured before any line is added, so the last check shows that the lines changed this pixel
    // and that it was not red already.
    Image before = CaptureNextFrame();
    for (float up = -0.01f; up <= 0.01f; up += 0.005f)  // a few rows, so one pixel is surely hit
        DebugLines::Line(ahead - right + glm::vec3(0, up, 0), ahead + right + glm::vec3(0, up, 0),
                         DebugLines::kRed, 1.0f);
    Image with = CaptureNextFrame();
    const glm::u8vec4 p = PixelAt(with, mid);
    EXPECT_GT(p.x, 150) << "red where the line crosses the view";
    EXPECT_LT(p.y, 80);
    EXPECT_NE(PixelAt(before, mid), p);
}

TEST_F(RenderWindowTest, LitBoxWithFogAndEmissionIsWhereTheCameraPutsIt) {
    LoadTestScene();
    engine_->RunFrames(2);
    Image img = CaptureNextFrame();
    ASSERT_EQ(img.width, Screen::width());
    ASSERT_EQ(img.height, Screen::height());

    // Not blank: many pixels differ from the darkest one.
    int lit = 0;
    // Every fourth pixel in both directions is sampled: at 320x180 that is 80 x 45 = 3600 samples,
    // of which more than 360 must be brighter than 60.
    for (int y = 0; y < img.height; y += 4)
        for (int x = 0; x < img.width; x += 4)
            if (Brightness(img.At(x, y)) > 60) ++lit;
    EXPECT_GT(lit, (img.width / 4) * (img.height / 4) / 10);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The crate's lit top face sits just above its centre, the emissive machine glows green.
    glm::vec3 crateTop =
        cam->WorldToScreenPoint(GameObject::Find("Crate")->transform()->position() + glm::vec3(0, 0.49f, 0));
    glm::vec3 machine = cam->WorldToScreenPoint(GameObject::Find("Machine")->transform()->position());
    glm::u8vec4 top = PixelAt(img, crateTop);
    glm::u8vec4 glow = PixelAt(img, machine);
    EXPECT_GT(Brightness(top), 150) << int(top.x) << "," << int(top.y) << "," << int(top.z);
    // Green is compared with the other channels, since a merely bright, white machine would pass a
    // plain threshold on green.
    EXPECT_GT(glow.y, glow.x + 60);
    EXPECT_GT(glow.y, glow.z + 30);
    // Above the crate the far wall shows through the fog, darker than the lamp-lit top.
    glm::vec3 beside = crateTop + glm::vec3(0, Screen::height() * 0.35f, 0);
    // The sample lies 35% of the window height above the crate's top, which is 63 pixels at a
    // height of 180.
    EXPECT_LT(Brightness(PixelAt(img, beside)), Brightness(top));
}

TEST_F(RenderWindowTest, EmissionFollowsTheGlobalEmissionValue) {
    LoadTestScene();
    Camera* cam = Camera::main();
    glm::vec3 machine = cam->WorldToScreenPoint(GameObject::Find("Machine")->transform()->position());
    Image on = CaptureNextFrame();
    // The global is the one thing changed between the two captures, so the drop in green at the
    // machine's pixel comes from it.
    Shader::SetGlobalFloat("_EmissionValue", 0.0f);
    Image off = CaptureNextFrame();
    EXPECT_GT(PixelAt(on, machine).y, PixelAt(off, machine).y + 60);
}

TEST_F(RenderWindowTest, QualityLevelsChangeTheRenderSize) {
    LoadTestScene();
    const glm::ivec2 window{Screen::width(), Screen::height()};
    for (int level = 0; level < 3; ++level) {
        QualitySettings::SetQualityLevel(level);
        // The level is set before the frame runs because the statistics read below describe a
        // rendered frame.
        engine_->RunFrame();
        float scale = QualitySettings::levels()[static_cast<size_t>(level)].renderScale;
        glm::ivec2 expected{static_cast<int>(std::lround(window.x * scale)),
                            static_cast<int>(std::lround(window.y * scale))};
        // The scene is rendered at the window size times the level's scale, each side rounded to
        // nearest: a scale of 0.75 would turn 320x180 into 240x135. The output size stays that of
        // the window at every level.
        EXPECT_EQ(renderer_->stats().renderSize, expected) << "level " << level;
        EXPECT_EQ(renderer_->stats().outputSize, window);
        EXPECT_EQ(renderer_->stats().bloom, level == 2);
    }
}

TEST_F(RenderWindowTest, ScreenshotIsAPngOfTheWindowSize) {
    LoadTestScene();
    // The process id in the name keeps test processes running at the same time from writing to one
    // file.
    auto path =
        std::filesystem::temp_directory_path() / ("quarb-shot-" + std::to_string(::getpid()) + ".png");
    ScreenCapture::CaptureScreenshot(path.string());
    // The screenshot is requested first and the file is looked for only after this frame has run.
    engine_->RunFrame();
    int w = 0, h = 0, n = 0;
    // stbi_info reads the dimensions from the file's header without decoding the pixels.
    ASSERT_TRUE(stbi_info(path.c_str(), &w, &h, &n)) << path;
    EXPECT_EQ(w, Screen::width());
    EXPECT_EQ(h, Screen::height());
    std::filesystem::remove(path);
}

TEST_F(RenderWindowTest, RenderToImageOfAnySize) {
    LoadTestScene();
    // The size is taller than wide, unlike the window, so a render that kept the window's size or
    // swapped the sides would fail the checks.
    auto img = ScreenCapture::RenderToImage(Camera::main(), 200, 300);
    ASSERT_TRUE(img.ok()) << img.error();
    EXPECT_EQ(img->width, 200);
    EXPECT_EQ(img->height, 300);
    int lit = 0;
    for (int y = 0; y < img->height; y += 3)
        for (int x = 0; x < img->width; x += 3)
            if (Brightness(img->At(x, y)) > 60) ++lit;
    // A step of 3 gives 67 x 100 = 6700 samples, so this asks only that the image is not blank.
    EXPECT_GT(lit, 100);
    // The window's own frames are unaffected.
    engine_->RunFrame();
    EXPECT_EQ(renderer_->stats().outputSize, glm::ivec2(Screen::width(), Screen::height()));
}

TEST_F(RenderWindowTest, BrightnessDrivesTheFinalPass) {
    LoadTestScene();
    PostProcessProfile::active()->brightness = -100.0f;
    Image dark = CaptureNextFrame();
    long sum = 0;
    for (auto v : dark.pixels)
        sum += v;
    // The sum covers every stored byte of the image, so a single non-zero one fails the test.
    EXPECT_EQ(sum, 0);
    PostProcessProfile::active()->brightness = 0.0f;
}

TEST_F(RenderWindowTest, FirstPersonLayerDrawsOverTheWorld) {
    LoadTestScene();
    const int fps = Layers::NameToLayer("FPS");
    // The layer number is used as a shift count below, and shifting by a negative number is
    // undefined.
    ASSERT_GE(fps, 0);
    Camera* main = Camera::main();
    // With the layer's bit cleared the world camera skips the tool, so the tool can reach the
    // frame only through the second camera.
    main->cullingMask.bits &= ~(1u << fps);
    auto* toolCam = GameObject::Create("Tool Camera");
    toolCam->transform()->SetPositionAndRotation(main->transform()->position(),
                                                 main->transform()->rotation());
    auto* tc = toolCam->AddComponent<Camera>();
    // Clearing only the depth keeps the colours of the world already drawn, while the crate's
    // depth can no longer hide the tool.
    tc->clearFlags = CameraClearFlags::Depth;
    tc->cullingMask.bits = 1u << fps;
    // The tool camera has to draw after the world camera, or the world would be painted over the
    // tool.
    tc->depth = 1;
    // The tool sits 0.3 in front of the camera, so the near plane must be closer than that or the
    // tool would be clipped away.
    tc->nearClipPlane = 0.01f;
    // A red tool right in front of the lens, pushed into the crate so only the overlay can show it.
    auto* tool = GameObject::Create("Tool");
    tool->setLayer(fps);
    // Passing false keeps the tool's local values instead of its world placement; the position and
    // scale set next are relative to the camera.
    tool->transform()->SetParent(toolCam->transform(), false);
    tool->transform()->setLocalPosition({0, 0, 0.3f});
    tool->transform()->setLocalScale(glm::vec3(0.1f));
    tool->AddComponent<MeshFilter>()->setPrimitive(PrimitiveType::Quad);
    Material* m = tool->AddComponent<MeshRenderer>()->material();
    m->setShader("Unlit");
    m->SetColor("_Color", {1, 0, 0, 1});
    Image img = CaptureNextFrame();
    glm::u8vec4 centre = img.At(img.width / 2, img.height / 2);
    EXPECT_GT(centre.x, 200);
    EXPECT_LT(centre.y, 40);
    // The world camera alone does not see the tool.
    tc->setEnabled(false);
    Image world = CaptureNextFrame();
    EXPECT_LT(world.At(world.width / 2, world.height / 2).x, 200);
}

TEST_F(RenderWindowTest, LightmappedSurfaceTakesItsLightFromTheLightmap) {
    auto* cam = GameObject::Create("Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -2});
    cam->AddComponent<Camera>();
    // With black ambient light and no light in the scene, the lightmap is the one thing that can
    // light the wall.
    RenderSettings::setAmbientLight({0, 0, 0, 1});
    auto* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshFilter>()->setPrimitive(PrimitiveType::Quad);
    auto* r = wall->AddComponent<MeshRenderer>();
    // One blue texel gives the same colour wherever the wall's lightmap UVs point.
    Image blue{1, 1, 4, {0, 0, 255, 255}};
    // The lightmap is installed before the first capture, so the dark frame also shows that it
    // does nothing for a renderer that has not been given its index.
    LightmapSettings::setLightmaps({{Texture2D::Create(blue, "Lightmap-0"), nullptr, nullptr}});
    Image unlitFrame = CaptureNextFrame();
    EXPECT_LT(unlitFrame.At(unlitFrame.width / 2, unlitFrame.height / 2).z, 10);
    r->lightmapIndex = 0;
    Image lit = CaptureNextFrame();
    glm::u8vec4 c = lit.At(lit.width / 2, lit.height / 2);
    EXPECT_GT(c.z, 200);
    EXPECT_LT(c.x, 20);
}

// A camera at the origin looking along +Z at a black floor-less void.
static Camera* PlainCamera() {
    auto* cam = GameObject::Create("Camera");
    cam->setTag("MainCamera");
    auto* c = cam->AddComponent<Camera>();
    c->clearColor = {0, 0, 0, 1};
    // No ambient light and a black clear colour leave the background at zero, so tests can expect
    // exact black where nothing is drawn.
    RenderSettings::setAmbientLight({0, 0, 0, 1});
    return c;
}

// The cube primitive is one unit wide, so size is the edge length: size 1 at z = 4 puts the front
// face at z = 3.5. The material is the shared one, so changing it affects other objects that use
// it. A failed load is reported and leaves the renderer with a null material.
static GameObject* Box(const char* name, glm::vec3 at, float size, const char* material) {
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->transform()->setLocalScale(glm::vec3(size));
    go->AddComponent<MeshFilter>()->setPrimitive(PrimitiveType::Cube);
    auto m = Material::Load(material);
    EXPECT_TRUE(m.ok()) << m.error();
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m.ok() ? *m : nullptr);
    return go;
}

TEST_F(RenderWindowTest, AnOutlineHullShowsOnlyItsRimInTheOutlineColour) {
    Camera* cam = PlainCamera();
    Shader::SetGlobalColor("_OutlineColor", {0, 1, 0, 1});
    auto* inner = Box("Inner", {0, 0, 4}, 1.0f, "materials/Crate.json");
    // The hull has the same centre as the inner box but reaches 0.65 to each side instead of 0.5,
    // and the gap between the two is the visible rim.
    Box("Hull", {0, 0, 4}, 1.3f, "materials/Outline.json");
    Image img = CaptureNextFrame();
    glm::u8vec4 centre =
        PixelAt(img, cam->WorldToScreenPoint(inner->transform()->position() - glm::vec3(0, 0, 0.5f)));
    // Seen from the origin, the line through (0.6, 0, 3.5) passes outside the inner box and meets
    // the inside of the hull's side at x = 0.65, z = 3.79. The line through x = 1.2 misses both
    // boxes.
    glm::u8vec4 rim = PixelAt(img, cam->WorldToScreenPoint({0.6f, 0, 3.5f}));
    glm::u8vec4 outside = PixelAt(img, cam->WorldToScreenPoint({1.2f, 0, 3.5f}));
    EXPECT_LT(centre.y, 200) << "the hull's front faces are culled: the object shows through";
    EXPECT_GT(rim.y, 200);
    EXPECT_LT(rim.x, 40);
    EXPECT_EQ(Brightness(outside), 0);
}

// Each set-up uses a part of the shaders (or a mix of lights) the others leave out; drawn with
// the parts a draw does not use compiled out and the light loop made for its lights, the frame
// is the one the shaders as written give.
TEST_F(RenderWindowTest, ShaderSwitchesChangeNoPixel) {
    LoadTestScene();
    // The four texels are red, green, blue and white, so sampling the wrong place changes the
    // colour.
    Image checker{2, 2, 4, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}};
    Texture2D* texture = Texture2D::Create(checker, "Checker");
    struct SetUp {
        const char* name;
        std::function<void()> apply;
    };
    // The set-ups are applied in order to one scene and are not undone, so each frame carries the
    // changes before it. From "no fog" on there is no fog, and from "no emission" on no emission.
    // Moving an entry changes what the later ones test.
    const SetUp setUps[] = {
        {"the scene as it is", [] {}},
        {"linear fog", [] { RenderSettings::setFogMode(FogMode::Linear); }},
        {"squared exponential fog", [] { RenderSettings::setFogMode(FogMode::ExponentialSquared); }},
        {"no fog", [] { RenderSettings::setFog(false); }},
        {"a spot light",
         [] {
             auto* go = GameObject::Create("Spot");
             // Placed at the eye and turned like the camera, the spot has its cone around the
             // middle of the view.
             go->transform()->setPosition(Camera::main()->transform()->position());
             go->transform()->setRotation(Camera::main()->transform()->rotation());
             auto* l = go->AddComponent<Light>();
             l->type = LightType::Spot;
             l->range = 20.0f;
             l->spotAngle = 30.0f;
             l->intensity = 3.0f;
         }},
        {"an outline and a texture",
         [texture] {
             // material() gives the crate's renderer an instance of its own, so the other users of
             // the shared material keep their look.
             Material* m = GameObject::Find("Crate")->GetComponent<MeshRenderer>()->material();
             m->SetFloat("_Outline", 1.0f);
             m->SetColor("_OutlineColor", {1, 0.5f, 0, 1});
             m->SetTexture("_MainTex", texture);
         }},
        {"the hallucination", [] { Shader::SetGlobalFloat("_HallucinationStrength", 0.7f); }},
        {"no emission", [] { Shader::SetGlobalFloat("_EmissionValue", 0.0f); }},
        // Programs made for a mix of lights take them in their own order and unroll the loop.
        {"more lights than a draw takes, of every type, some out of reach",
         [] {
             const glm::vec3 eye = Camera::main()->transform()->position();
             const LightType types[] = {LightType::Directional, LightType::Spot, LightType::Point,
                                        LightType::Spot, LightType::Point};
             for (int i = 0; i < 5; ++i) {
                 auto* go = GameObject::Create("Lamp");
                 go->transform()->setPosition(eye + glm::vec3(1.5f * static_cast<float>(i - 2), 1.0f, 2.0f));
                 go->transform()->setEulerAngles({20.0f, 10.0f * static_cast<float>(i), 0.0f});
                 auto* l = go->AddComponent<Light>();
                 l->type = types[i];
                 // The last lamp reaches 1 unit where the others reach 12, which makes it the one
                 // out of reach.
                 l->range = i == 4 ? 1.0f : 12.0f;
                 l->spotAngle = 50.0f;
                 l->intensity = 0.8f;
                 // Red rises from 0.4 to 1.0 over the lamps while blue falls from 1.0 to 0.4, so
                 // lights taken with the wrong data would show in the pixels.
                 l->color = {0.4f + 0.15f * static_cast<float>(i), 0.6f, 1.0f - 0.15f * static_cast<float>(i),
                             1.0f};
             }
         }},
        {"only directional lights",
         [] {
             const auto lights = RenderRegistry::Get().lights.items();  // disabling takes them off the list
             for (Light* l : lights)
                 l->setEnabled(l->type == LightType::Directional);
         }},
        {"no lights",
         [] {
             // The step before has already taken the other types off this list, so what is left to
             // disable are the directional lights.
             const auto lights = RenderRegistry::Get().lights.items();
             for (Light* l : lights)
                 l->setEnabled(false);
         }},
    };
    for (const auto& setUp : setUps) {
        setUp.apply();
        // A frame is run after each change so that the engine has processed it before the two
        // renders are compared.
        engine_->RunFrame();
        // Both in the same frame: the same time for what moves with it.
        renderer_->SetShaderSwitches(true);
        auto switched = renderer_->RenderToImage(nullptr, 320, 180);
        renderer_->SetShaderSwitches(false);
        auto plain = renderer_->RenderToImage(nullptr, 320, 180);
        ASSERT_TRUE(switched.ok() && plain.ok());
        // The loop below indexes both buffers with one counter, so their sizes must match first.
        ASSERT_EQ(switched->pixels.size(), plain->pixels.size());
        int worst = 0;
        for (size_t i = 0; i < plain->pixels.size(); ++i)
            worst = std::max(worst, std::abs(int(switched->pixels[i]) - int(plain->pixels[i])));
        // The largest difference of any single byte counts, not an average. One step out of 255 is
        // allowed for rounding.
        EXPECT_LE(worst, 1) << setUp.name;
    }
}

TEST_F(RenderWindowTest, AWorldSpaceCanvasDrawsInTheSceneBehindWhatStandsBeforeIt) {
    Camera* cam = PlainCamera();
    auto* go = GameObject::Create("Sign");
    go->transform()->setPosition({0, 0, 4});
    go->transform()->setLocalScale(glm::vec3(0.001f));
    // 1000 canvas units at a scale of 0.001 make a sign one world unit wide, reaching 0.5 to each
    // side: x = 0.45 is still on it and x = 0.6 is past it.
    go->AddComponent<ui::RectTransform>()->sizeDelta = {1000, 1000};
    go->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    go->AddComponent<ui::Image>()->color = {1, 1, 1, 1};
    Image img = CaptureNextFrame();
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 4});
    glm::vec3 edge = cam->WorldToScreenPoint({0.45f, 0, 4});
    glm::vec3 beyond = cam->WorldToScreenPoint({0.6f, 0, 4});
    EXPECT_GT(Brightness(PixelAt(img, centre)), 700);
    EXPECT_GT(Brightness(PixelAt(img, edge)), 700) << "one canvas unit is a millimetre";
    EXPECT_LT(Brightness(PixelAt(img, beyond)), 120) << "bloom may spill a little";
    // The wall reaches only 0.2 to each side, with its front at z = 2.8. The line of sight to the
    // sign's edge is at x = 0.315 there and passes it, so the edge must stay white.
    auto* wall = Box("Wall", {0, 0, 3}, 0.4f, "materials/Outline.json");
    // The outline material culls front faces; culling back faces instead makes the near side of
    // the wall visible.
    wall->GetComponent<MeshRenderer>()->sharedMaterial()->setCullMode(CullMode::Back);
    Shader::SetGlobalColor("_OutlineColor", {1, 0, 0, 1});
    Image hidden = CaptureNextFrame();
    glm::u8vec4 c = PixelAt(hidden, centre);
    EXPECT_GT(c.x, 200);
    EXPECT_LT(c.y, 40) << "the wall in front hides the sign";
    EXPECT_GT(Brightness(PixelAt(hidden, edge)), 700);
}

TEST_F(RenderWindowTest, NoCameraGivesABlackFrame) {
    Image img = CaptureNextFrame();
    // Without a camera the capture must still deliver an image, and a black one.
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(Brightness(img.At(img.width / 2, img.height / 2)), 0);
}

TEST_F(RenderWindowTest, AMissingShaderFileIsNamedInTheError) {
    quarb_test::TempDir dir;
    // The shaders are copied to a temporary directory so that one can be deleted without touching
    // the source tree.
    std::filesystem::copy(std::filesystem::path(QUARB_SOURCE_DIR) / "data" / "shaders", dir.path());
    std::filesystem::remove(dir.path() / "bloom_prefilter.frag");
    auto r = GlRenderer::Create(dir.path());
    ASSERT_FALSE(r.ok());
    // The error must give both the program's name and the full path of the file.
    EXPECT_EQ(r.error(), "cannot build the shader \"BloomPrefilter\": " +
                             (dir.path() / "bloom_prefilter.frag").string() + " is missing");
}

// A program is made for at most as many lights as the shaders' arrays hold; one that takes no
// lights ignores the mix.
TEST_F(RenderWindowTest, ALightMixIsCheckedAndIgnoredByUnlitPrograms) {
    const auto dir = std::filesystem::path(QUARB_SOURCE_DIR) / "data" / "shaders";
    // The numbers of a mix add up to its light count: 1 + 3 + 1 = 5 is one too many, 1 + 2 + 1 = 4
    // still fits.
    const GlProgram::LightMix five{1, 3, 1}, four{1, 2, 1};
    auto tooMany = GlProgram::Load(dir, "standard", "standard", 0, &five);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error(), "standard/standard: no program for 5 lights");
    auto lit = GlProgram::Load(dir, "standard", "standard", 0, &four);
    ASSERT_TRUE(lit.ok()) << lit.error();
    EXPECT_TRUE(lit->lit());
    // A negative location means that the linked program has no active uniform of that name.
    EXPECT_LT(lit->Location("_LightCount"), 0) << "the loop's bound is the mix, not the uniform";
    // The mix of five that the lit program refused is passed on purpose: here it must have no
    // effect.
    auto unlit = GlProgram::Load(dir, "unlit", "unlit", 0, &five);
    ASSERT_TRUE(unlit.ok()) << unlit.error();
    EXPECT_FALSE(unlit->lit());
}

}  // namespace
}  // namespace engine

// Mesa's drivers keep a few allocations until the process ends; leak checks here would only
// report those.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
