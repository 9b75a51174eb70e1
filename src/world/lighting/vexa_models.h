#pragma once
// The records of a lighting-scenario file (mapconfig.txt): the root record with its lightmaps,
// materials and probes, and one entry record per addressed scene object. Each entry finds the
// component it addresses through the unique-id registry and applies itself to it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/json.h"
#include "engine/core/result.h"

namespace Vexa {

class Vexa_Models : public engine::Behaviour {
    ENGINE_TYPE(Vexa_Models, engine::Behaviour)
  public:
    // A 4-vector as the file writes it: {"x", "y", "z", "w"}.
    struct Vec4Model {
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        glm::vec4 ToVec4() const { return {x, y, z, w}; }
        void Serialize(engine::Archive& a);
    };

    class ModelsInterface {
      public:
        virtual ~ModelsInterface() = default;
        virtual const std::string& GetUniqueID() const = 0;
        // The component the entry addresses, or null when its object lacks one.
        virtual engine::Object* GetComponentObject() const = 0;
        virtual engine::Status CustomFunction() const = 0;
    };

    struct BaseModel : ModelsInterface {
        std::string uniqueId;
        const std::string& GetUniqueID() const override { return uniqueId; }
        void Serialize(engine::Archive& a);
    };

    struct GameObjectModel : BaseModel {
        static constexpr const char* kTypeName = "GameObjectModel";
        static constexpr const char* kArrayName = "gameObjectInfos";
        static constexpr const char* kComponentName = "GameObject";
        bool enabled = false;
        engine::Object* GetComponentObject() const override;
        engine::Status CustomFunction() const override;
        void Serialize(engine::Archive& a);
    };

    struct RendererModel : BaseModel {
        static constexpr const char* kTypeName = "RendererModel";
        static constexpr const char* kArrayName = "rendererInfos";
        static constexpr const char* kComponentName = "MeshRenderer";
        int lightmapIndex = -1;
        Vec4Model lightmapOffsetScale{1.0f, 1.0f, 0.0f, 0.0f};  // scale x, y; offset z, w
        engine::Object* GetComponentObject() const override;
        engine::Status CustomFunction() const override;
        void Serialize(engine::Archive& a);
    };

    struct TerrainModel : BaseModel {
        static constexpr const char* kTypeName = "TerrainModel";
        static constexpr const char* kArrayName = "terrainInfos";
        static constexpr const char* kComponentName = "Terrain";
        int lightmapIndex = -1;
        Vec4Model lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
        // This build has no terrains: nothing is ever addressed.
        engine::Object* GetComponentObject() const override { return nullptr; }
        engine::Status CustomFunction() const override;
        void Serialize(engine::Archive& a);
    };

    struct LightModel : BaseModel {
        static constexpr const char* kTypeName = "LightModel";
        static constexpr const char* kArrayName = "lightInfos";
        static constexpr const char* kComponentName = "Light";
        bool enabled = false;
        float intensity = 0.0f;
        float range = 0.0f;
        float shadowStrength = 0.0f;
        int shadows = 0;  // 0 none, 1 hard, 2 soft
        Vec4Model color;
        engine::Object* GetComponentObject() const override;
        engine::Status CustomFunction() const override;
        void Serialize(engine::Archive& a);
    };

    struct FlareModel : BaseModel {
        static constexpr const char* kTypeName = "FlareModel";
        static constexpr const char* kArrayName = "flareInfos";
        static constexpr const char* kComponentName = "LensFlare";
        bool enabled = false;
        Vec4Model color;
        float brightness = 0.0f;
        float fadeSpeed = 0.0f;
        engine::Object* GetComponentObject() const override;
        engine::Status CustomFunction() const override;
        void Serialize(engine::Archive& a);
    };

    struct SphericalHarmonicsModel {
        static constexpr const char* kTypeName = "SphericalHarmonicsModel";
        static constexpr size_t kCoefficients = 27;  // 9 per colour channel: red, green, blue
        std::vector<float> coefficients = std::vector<float>(kCoefficients, 0.0f);
        void Serialize(engine::Archive& a);
    };

    // Missing arrays stay empty optionals: "no array" and "an empty array" differ when applied.
    struct LightingScenarioModel {
        std::string uid;
        int lightmapsMode = 0;               // 0 non-directional, 1 combined directional
        std::vector<std::string> lightmaps;  // an empty name: no texture for that slot
        std::vector<std::string> lightmapsDir;
        std::vector<std::string> lightmapsShadow;
        std::optional<std::vector<std::string>> materials;
        std::optional<std::vector<SphericalHarmonicsModel>> lightProbes;
        std::optional<std::vector<GameObjectModel>> gameObjectInfos;
        std::optional<std::vector<RendererModel>> rendererInfos;
        std::optional<std::vector<TerrainModel>> terrainInfos;
        std::optional<std::vector<FlareModel>> flareInfos;
        std::optional<std::vector<LightModel>> lightInfos;

        // Entries that did not parse, and why, for the verbose report; counted per array.
        struct ParseReport {
            std::vector<std::string> lines;
            std::map<std::string, int> skipped;
        };
        // A file that is not JSON, not an object, or without "lightmaps" is an error naming
        // `origin`; a bad entry is left out and reported.
        static engine::Result<LightingScenarioModel> Parse(const std::string& text, const std::string& origin,
                                                           ParseReport& report);
        engine::Json ToJson() const;
    };
};

}  // namespace Vexa
