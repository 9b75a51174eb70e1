// Resources named without their extensions, always inside the data directory.
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/engine_fixture.h"

namespace {

class ResourceFindTest : public quarb_test::EngineTest {
  protected:
    // Replaces the base SetUp instead of calling it, since Boot has to get the configuration whose
    // dataDir is the temporary folder.
    void SetUp() override {
        std::filesystem::create_directories(data_.path() / "lighting" / "Night");
        // Two files share one base name, so only the order of the extensions decides which is
        // found.
        std::ofstream(data_.path() / "lighting" / "Night" / "mapconfig.txt") << "{}";
        std::ofstream(data_.path() / "lighting" / "Night" / "mapconfig.json") << "{}";
        // The .001 is part of the name and must not pass for its extension: .json is still
        // appended.
        std::ofstream(data_.path() / "lighting" / "Night" / "Glass.001.json") << "{}";
        auto c = quarb_test::TestConfig();
        c.dataDir = data_.path();
        Boot(c);
    }
    quarb_test::TempDir data_;
};

TEST_F(ResourceFindTest, FindTriesTheExtensionsInOrder) {
    struct Case {
        const char* name;
        std::initializer_list<std::string_view> extensions;
        const char* found;  // empty: an error
    };
    // The path with .. leads back to an existing file and must be an error all the same, as must
    // an absolute path.
    const Case cases[] = {
        {"lighting/Night/mapconfig", {".txt", ".json"}, "lighting/Night/mapconfig.txt"},
        {"lighting/Night/mapconfig", {".json", ".txt"}, "lighting/Night/mapconfig.json"},
        {"lighting/Night/Glass.001", {".json"}, "lighting/Night/Glass.001.json"},
        {"lighting/Night/Lightmap-0", {".png"}, ""},
        {"lighting/Night", {""}, ""},  // a folder is no resource
        {"lighting/../lighting/Night/mapconfig", {".txt"}, ""},
        {"/etc/passwd", {""}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = engine::Resources::Find(c.name, c.extensions);
        if (*c.found) {
            ASSERT_TRUE(r.ok()) << r.error();
            EXPECT_EQ(*r, c.found);
        } else {
            EXPECT_FALSE(r.ok());
        }
    }
    // The error has to list the extensions that were tried, in their order.
    EXPECT_NE(engine::Resources::Find("lighting/Night/Lightmap-0", {".png", ".exr"})
                  .error()
                  .find("tried .png, .exr"),
              std::string::npos);
}

}  // namespace
