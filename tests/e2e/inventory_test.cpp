// The inventory in the real game: from the main menu a toy code typed into the redemption field
// pays a coin pack that a restart still holds; in play the HUD's inventory button opens the
// popup and a power-up is used from it; under Xvfb, pictures of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "dev_server.h"
#include "e2e/run_game.h"
#include "e2e/run_plan.h"
#include "engine/platform/games_service_store.h"
#include "engine/render/image.h"
#include "engine/storage/key_value_store.h"

namespace {

constexpr const char* kKey = "e2e-key";

// Opens the menu host's inventory, redeems `code`, waits for the log to say `answer` and pages
// through what the dialog shows.
std::string RedeemScript(const std::string& code, bool ageGate, const std::string& answer) {
    return quarb_test::MainMenuScript(ageGate) +
           "tap InventoryMenuButton\nwaitfor InventoryRedeemButton\nwait 5\ntap InventoryRedeemButton\n"
           "waitfor InputField\nwait 5\ntype " +
           code + "\nkey return\nwaitfor log \"" + answer +
           "\" 20s\nwait 5\nkey return\nwait 5\nkey return\nwait 10\nquit\n";
}

// The store of `profile`.
std::unique_ptr<engine::KeyValueStore> Profile(const std::filesystem::path& profile) {
    auto store = engine::KeyValueStore::Open(profile / "profile.db");
    EXPECT_TRUE(store.ok()) << store.error();
    return store ? std::move(*store) : nullptr;
}

TEST(InventoryE2E, ACodeRedeemedFromTheMainMenuPaysItsCoinPackOnceAcrossARestart) {
    quarb_dev::DevServerConfig dev;
    dev.apiKey = kKey;
    dev.codes = quarb_dev::DefaultCodes();
    quarb_dev::DevServer server(dev);
    ASSERT_GT(server.Start(), 0);
    quarb_test::TempDir profile;
    std::ofstream(profile.path() / "services.json")
        << R"({"server": {"host": ")" << server.baseUrl() << R"(", "apiKey": ")" << kKey << R"("}})";
    auto run = [&](const std::string& code, bool ageGate, const std::string& answer) {
        std::ofstream(profile.path() / "redeem.script") << RedeemScript(code, ageGate, answer);
        return quarb_test::RunGame(
            "--headless --frames 4000 --script \"" + (profile.path() / "redeem.script").string() + "\"",
            profile.path());
    };
    auto first = run("coins500", true, "UI_Inventory: reward");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_EQ(first.log.find("cannot tap"), std::string::npos) << first.log;
    EXPECT_NE(first.log.find("UI_Inventory: reward \"coinpack500\" paid; 500 coins"), std::string::npos)
        << first.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(first.log), "");
    EXPECT_EQ(Profile(profile.path())->GetString("coins"), R"({"coins":500})");
    {
        // After the sign-in the redeemed code is in the account's cloud copy too.
        auto account = engine::GamesServiceStore::Open(profile.path() / "games-service" / "games_service.db");
        ASSERT_TRUE(account.ok()) << account.error();
        auto snap = (*account)->ReadSnapshot("redeemedCodes");
        ASSERT_TRUE(snap.ok() && snap->has_value());
        EXPECT_EQ((*snap)->data, Profile(profile.path())->GetString("redeemedCodes"));
    }

    // The next process reads the wallet and the redeemed code back, and sends nothing.
    auto second = run("Coins500", false, "UI_Inventory: redemption refused");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(second.log.find("You have already redeemed: COINS500"), std::string::npos) << second.log;
    EXPECT_EQ(second.log.find("UI_Inventory: reward"), std::string::npos);
    const auto received = server.received();
    EXPECT_EQ(std::count_if(received.begin(), received.end(), [](auto& r) { return r.method == "PATCH"; }), 1)
        << "one redemption; the clock is asked too";
    auto store = Profile(profile.path());
    EXPECT_EQ(store->GetString("coins"), R"({"coins":500})");
    EXPECT_NE(store->GetString("redeemedCodes").find(R"("uid":"COINS500")"), std::string::npos);
}

// A practice run whose player holds two pairs of new shoes.
quarb_test::RunPlan ShoesRun(const std::string& name, const std::string& body) {
    quarb_test::RunPlan plan;
    plan.name = name;
    plan.difficulty = "practice";
    plan.seed = 3;
    plan.frames = 12000;
    // The phone's controls: the HUD's buttons answer the pointer whether the cursor is locked or not.
    plan.args = "--platform Android";
    plan.body = body;
    return plan;
}

void GiveShoes(const std::filesystem::path& profile) {
    auto store = Profile(profile);
    ASSERT_NE(store, nullptr);
    store->SetString("inventory", R"({"itemValues":[{"id":"NewShoes","value":2}]})");
    ASSERT_TRUE(store->Flush().ok());
}

TEST(InventoryE2E, TheHudsInventoryButtonOpensThePopupAndAPowerupIsUsedFromIt) {
    quarb_test::TempDir profile;
    GiveShoes(profile.path());
    auto result = quarb_test::PlayRun(ShoesRun("inventory_in_play", R"(waitfor InventoryButton
tap InventoryButton
waitfor InventoryCell_NewShoes
wait 5
tap InventoryCell_NewShoes
waitfor ConfirmButton
wait 5
tap ConfirmButton
waitfor log "UI_Inventory: used"
waitfor state Gameplay.FreeRoam
wait 30
quit
)"),
                                      profile.path());
    ASSERT_EQ(result.game.exitCode, 0) << result.game.log;
    EXPECT_EQ(result.game.log.find("cannot tap"), std::string::npos) << result.game.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(result.game.log), "");
    EXPECT_NE(result.game.log.find("UI_Inventory: used \"NewShoes\"; 1 left"), std::string::npos);
    EXPECT_NE(result.game.log.find("run: state Gameplay.UIPause"), std::string::npos)
        << "the popup held the game";
    EXPECT_NE(Profile(profile.path())->GetString("inventory").find(R"({"id":"NewShoes","value":1})"),
              std::string::npos);
}

// The inventory's box (1500 x 960 of the 1920 x 1080 layout, in the middle) holds a drawn
// screen: many colours, none over most of it.
void ExpectBoxDrawn(const std::filesystem::path& png) {
    quarb_test::ExpectDrawn(png, 960, 540);
    auto img = engine::Image::ReadFile(png.string());
    ASSERT_TRUE(img.ok()) << img.error();
    std::map<uint32_t, int> colours;
    int samples = 0;
    for (int y = 30; y < 510; y += 3)
        for (int x = 105; x < 855; x += 3, ++samples) {
            auto c = img->At(x, y);
            ++colours[static_cast<uint32_t>((c.x >> 3) << 10 | (c.y >> 3) << 5 | (c.z >> 3))];
        }
    int most = 0;
    for (auto& [c, n] : colours)
        most = std::max(most, n);
    EXPECT_GT(colours.size(), 12u) << png << ": the cells' icons and texts";
    EXPECT_LT(most, samples * 9 / 10) << png;
}

TEST(InventoryE2E, TheInventoryDrawsInTheMainMenuAndInPlayUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    quarb_test::TempDir profile;
    GiveShoes(profile.path());
    const auto shots = std::filesystem::path(QUARB_BINARY_DIR) / "runs" / "inventory_shots";
    std::filesystem::create_directories(shots);
    std::ofstream(profile.path() / "menu.script")
        << quarb_test::MainMenuScript() +
               "tap InventoryMenuButton\nwaitfor InventoryCell_NewShoes\nwait 20\n" + "screenshot " +
               (shots / "inventory_menu.png").string() + "\nwait 1\nquit\n";
    auto menu =
        quarb_test::RunGame("--frames 3000 --width 960 --height 540 --script \"" +
                                (profile.path() / "menu.script").string() + "\"",
                            profile.path(), "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(menu.exitCode, 0) << menu.log;

    // A new profile again: the front end of a run starts at the age gate.
    quarb_test::TempDir played;
    GiveShoes(played.path());
    auto plan = ShoesRun("inventory_shots", R"(waitfor InventoryButton
tap InventoryButton
waitfor InventoryCell_NewShoes
wait 20
screenshot {shots}/inventory_game.png
wait 1
quit
)");
    plan.window = true;
    auto game = quarb_test::PlayRun(plan, played.path());
    ASSERT_EQ(game.game.exitCode, 0) << game.game.log;
    for (const auto* log : {&menu.log, &game.game.log})
        EXPECT_EQ(log->find("cannot tap"), std::string::npos) << *log;
    for (const char* name : {"inventory_menu.png", "inventory_game.png"}) {
        SCOPED_TRACE(name);
        ExpectBoxDrawn(shots / name);
    }
}

}  // namespace
