// The house generator: its committed output is what the plan gives today, and a faulty plan is
// refused with the place of the fault.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/json.h"
#include "support/engine_fixture.h"

namespace {

// Runs the house generator as a child process and judges it by its exit code, its console output
// and the files it leaves. Generate passes a plan and an output directory through the shell, then
// reads the captured log back with Slurp into a Run. One test rebuilds the house in a temporary
// tree and compares it with the committed data; the other spoils a copy of the plan, one fault per
// case, and expects a refusal that names the place. The output directory must exist before
// Generate is called, because the log is written into it.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// exitCode is -1 when the child did not exit normally, for example when a signal ended it; output
// holds stdout and stderr together.
struct Run {
    int exitCode;
    std::string output;
};

Run Generate(const std::filesystem::path& plan, const std::filesystem::path& out) {
    auto log = out / "generator.txt";
    // The paths are quoted so that spaces survive the shell, and 2>&1 comes after the file
    // redirection so that error messages land in the log too.
    std::string cmd = "\"" QUARB_HOUSE_GENERATOR "\" \"" + plan.string() + "\" \"" + out.string() +
                      "\" > \"" + log.string() + "\" 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status and not the exit code, so the code has to be unpacked from
    // it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(log)};
}

TEST(HouseGeneratorTest, TheCommittedTemplatesAreCurrent) {
    // A data directory of its own, so the floor plans land in its ui/map as in data/.
    quarb_test::TempDir root;
    const auto out = root.path() / "templates" / "house";
    std::filesystem::create_directories(out);
    auto data = quarb_test::SourceData();
    auto run = Generate(data / "house" / "plan.json", out);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<std::string> names = {"templates/house/Architecture.json", "templates/house/House.json"};
    for (const char* folder : {"templates/house/furniture", "ui/map"}) {
        // Names come from the committed side, so a file the generator no longer writes is compared
        // as well: Slurp gives an empty string for a missing file, which differs from any
        // committed content.
        for (const auto& f : std::filesystem::directory_iterator(data / folder))
            names.push_back(std::string(folder) + "/" + f.path().filename().string());
        // The opposite direction: a new output without a committed counterpart would not get into
        // the list of names, so it is reported here.
        for (const auto& f : std::filesystem::directory_iterator(root.path() / folder))
            if (!std::filesystem::exists(data / folder / f.path().filename()))
                ADD_FAILURE() << folder << "/" << f.path().filename().string() << " is not committed";
    }
    // EXPECT_TRUE over == keeps a mismatch from printing two whole files; the name and the command
    // to run are enough.
    for (const auto& name : names)
        EXPECT_TRUE(Slurp(root.path() / name) == Slurp(data / name))
            << name
            << " is out of date: run build/quarb_house_generator data/house/plan.json data/templates/house";
}

TEST(HouseGeneratorTest, AFaultyPlanIsRefusedWithItsPath) {
    auto plan = engine::ReadJsonFile(quarb_test::SourceData() / "house" / "plan.json");
    ASSERT_TRUE(plan.ok()) << plan.error();
    // Looks rooms up by id, so reordering the plan's rooms does not break the expected messages;
    // an unknown id gives the room count.
    auto roomIndex = [&](const std::string& id) {
        auto& rooms = (*plan)["rooms"];
        for (size_t i = 0; i < rooms.size(); ++i)
            if (rooms[i]["id"] == id) return i;
        return rooms.size();
    };
    struct Case {
        const char* name;
        std::function<void(engine::Json&)> spoil;
        std::string message;
    };
    // The laundry's index is needed because the overlap is reported at the laundry, although the
    // case moves the pantry's edge.
    const size_t hall = roomIndex("1_Hall"), pantry = roomIndex("1_Pantry"), laundry = roomIndex("1_Laundry");
    // The size before spoiling is the index the pushed entry will get: with 4 visible rooms, the
    // unknown one is reported at /visible/4.
    const size_t hallSees = (*plan)["rooms"][hall]["visible"].size();
    const Case cases[] = {
        {"unknown room in a connection",
         [](engine::Json& p) { p["connections"][2]["rooms"][1] = "1_Parlour"; },
         "/connections/2/rooms/1: unknown room \"1_Parlour\""},
        {"unknown visible room", [&](engine::Json& p) { p["rooms"][hall]["visible"].push_back("9_Roof"); },
         "/rooms/" + std::to_string(hall) + "/visible/" + std::to_string(hallSees) +
             ": unknown room \"9_Roof\""},
        {"room id used twice", [&](engine::Json& p) { p["rooms"][pantry]["id"] = "1_Hall"; },
         "/rooms/" + std::to_string(pantry) + "/id: room id \"1_Hall\" is used twice"},
        {"connection id used twice", [](engine::Json& p) { p["connections"][5]["id"] = "C01"; },
         "/connections/5/id: connection id \"C01\" is used twice"},
        {"room on no floor", [&](engine::Json& p) { p["rooms"][pantry]["floor"] = 7; },
         "/rooms/" + std::to_string(pantry) + "/floor: room \"1_Pantry\" is on no floor of the plan"},
        {"overlapping boxes", [&](engine::Json& p) { p["rooms"][pantry]["x"][0] = 5.5; },
         "/rooms/" + std::to_string(laundry) + ": the box of room \"1_Laundry\" overlaps room \"1_Pantry\""},
        {"patrol point outside its room", [&](engine::Json& p) { p["rooms"][pantry]["patrol"][0][2] = 11.0; },
         "/rooms/" + std::to_string(pantry) + "/patrol/0: the point lies outside room \"1_Pantry\""},
    };
    for (const auto& c : cases) {
        quarb_test::TempDir dir;
        // A fresh copy for each case, so one fault cannot hide or cause another.
        engine::Json spoilt = *plan;
        c.spoil(spoilt);
        auto path = dir.path() / "plan.json";
        std::ofstream(path) << spoilt.dump(1);
        auto run = Generate(path, dir.path());
        // Exactly 1 means a refusal; a crash would show up as -1 or another code.
        EXPECT_EQ(run.exitCode, 1) << c.name;
        EXPECT_NE(run.output.find(path.string() + ": " + c.message), std::string::npos)
            << c.name << ": " << run.output;
        // A refused plan must not leave a house template behind.
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "House.json")) << c.name;
    }
}

}  // namespace
