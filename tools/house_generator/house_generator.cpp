// Expands the house plan (data/house/plan.json) into the two templates of the house scene:
// Architecture.json (the building) and House.json (the building with the model the game reads:
// floors, rooms, connections, vents and patrol points, with the doors of the description beside
// the plan, data/house/layouts.json, the multitool's targets and the slime-light messages of
// data/house/messages.json, and the furniture of data/house/furniture.json, whose kinds' templates
// go to OUT_DIR/furniture), and the floor map's plans of data/house/map.json, which go to the
// data directory that holds OUT_DIR (data/ui/map). The output is committed; a test checks that it
// is current.
//
//   quarb_house_generator data/house/plan.json data/templates/house
//
// A third argument names the output folder inside data/ for another, plain house (without the
// farmhouse's doors and multitool targets), such as the older AI's test house:
//
//   quarb_house_generator data/house/oldai_plan.json data/templates/oldai_house templates/oldai_house
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "architecture.h"
#include "furniture.h"
#include "house_model.h"
#include "layouts.h"
#include "level.h"
#include "map_plans.h"
#include "messages.h"
#include "module_objects.h"
#include "plan.h"
#include "spooky.h"
#include "wandering.h"
#include "wire_doors.h"

namespace {

bool Write(const std::filesystem::path& path, const house::Json& doc) {
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
    if (!out) std::cerr << path.string() << ": cannot write\n";
    return static_cast<bool>(out);
}

// Reads a description beside the plan and hands it to `add`; false (reported) on a fault.
template <class F>
bool Describe(const std::filesystem::path& path, F&& add) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << path.string() << ": cannot open\n";
        return false;
    }
    try {
        add(house::Json::parse(in));
    } catch (const std::exception& e) {
        std::cerr << path.string() << ": " << e.what() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: quarb_house_generator PLAN.json OUT_DIR [TEMPLATE_DIR]\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 1;
    }
    const std::filesystem::path out(argv[2]);
    try {
        house::Plan plan = house::Plan::Read(house::Json::parse(in));
        bool ok = Write(out / "Architecture.json", house::BuildArchitecture(plan));
        const bool farmhouse = argc == 3;
        const std::string templateDir = farmhouse ? "templates/house" : argv[3];
        house::Json model = house::BuildHouseModel(plan, templateDir + "/Architecture.json");
        if (farmhouse) {
            const std::filesystem::path dir = std::filesystem::path(argv[1]).parent_path();
            if (!Describe(dir / "layouts.json", [&](const house::Json& d) {
                    house::AddDoors(plan, d, model);
                    house::AddWireDoors(plan, d, model);
                }))
                return 1;
            house::AddModuleObjects(plan, model);
            if (!Describe(dir / "messages.json",
                          [&](const house::Json& d) { house::AddMessages(plan, d, model); }))
                return 1;
            if (!Describe(dir / "furniture.json", [&](const house::Json& d) {
                    ok = house::WriteFurnitureTemplates(d, out / "furniture") && ok;
                    house::AddFurniture(plan, d, templateDir + "/furniture", model);
                }))
                return 1;
            if (!Describe(dir / "spooky.json",
                          [&](const house::Json& d) { house::AddSpookyEvents(plan, d, model); }) ||
                !Describe(dir / "wandering.json",
                          [&](const house::Json& d) { house::AddWanderingProps(plan, d, model); }))
                return 1;
            house::AddLevel(plan, model);
            // OUT_DIR is normally templateDir inside the data directory; any other folder gets
            // the plans inside it, so nothing is written outside the folder given.
            std::filesystem::path dataDir = out.has_filename() ? out : out.parent_path();
            bool inData = true;
            const std::filesystem::path inside(templateDir);
            for (auto part = inside.end(); part != inside.begin();) {
                --part;
                inData = inData && dataDir.filename() == *part;
                dataDir = dataDir.parent_path();
            }
            if (!inData) dataDir = out;
            if (!Describe(dir / "map.json", [&](const house::Json& d) {
                    ok = house::WriteMapPlans(plan, house::MapSettings::Read(d), dataDir, model) && ok;
                }))
                return 1;
        }
        ok = Write(out / "House.json", model) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
}
