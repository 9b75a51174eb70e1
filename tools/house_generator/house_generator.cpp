// Expands the house plan (data/house/plan.json) into the templates of the house scene:
// Architecture.json (the building), House.json (the building with the model the game reads:
// floors, rooms, connections, vents and patrol points) and, from the door description beside
// the plan (layouts.json), Fixed.json (the doors both layouts share) and Layouts.json (the two
// layouts' doors and locks). The output is committed; a test checks that it is current.
//
//   quarb_house_generator data/house/plan.json data/templates/house
#include <filesystem>
#include <fstream>
#include <iostream>

#include "architecture.h"
#include "house_model.h"
#include "layouts.h"
#include "plan.h"

namespace {

bool Write(const std::filesystem::path& path, const house::Json& doc) {
    std::ofstream out(path);
    out << doc.dump(1) << "\n";
    if (!out) std::cerr << path.string() << ": cannot write\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: quarb_house_generator PLAN.json OUT_DIR\n";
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
        std::vector<std::string> parts;
        const std::filesystem::path layouts = std::filesystem::path(argv[1]).parent_path() / "layouts.json";
        if (std::filesystem::exists(layouts)) {
            std::ifstream din(layouts);
            try {
                house::DoorTemplates doors = house::BuildDoors(plan, house::Json::parse(din));
                ok = Write(out / "Fixed.json", doors.fixed) && ok;
                ok = Write(out / "Layouts.json", doors.layouts) && ok;
                parts = {"templates/house/Fixed.json", "templates/house/Layouts.json"};
            } catch (const std::exception& e) {
                std::cerr << layouts.string() << ": " << e.what() << "\n";
                return 1;
            }
        }
        ok = Write(out / "House.json",
                   house::BuildHouseModel(plan, "templates/house/Architecture.json", parts)) &&
             ok;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
}
