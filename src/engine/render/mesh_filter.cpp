/*
 * Keeps the mesh for an object and saves it as a lower-case name, so loading brings back just
 * those meshes whose name matches a primitive.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshFilter);

void MeshFilter::setPrimitive(PrimitiveType type) {
    mesh_ = Mesh::Primitive(type);
}

void MeshFilter::Serialize(Archive& a) {
    Super::Serialize(a);
    std::string name = mesh_ ? mesh_->name : std::string();
    if (a.writing()) {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        a("mesh", name);
        return;
    }
    std::string read;
    a("mesh", read);
    // An empty name keeps the mesh already held; an unknown one also keeps it but adds an error.
    if (read.empty()) return;
    if (auto p = Mesh::PrimitiveFromName(read))
        mesh_ = Mesh::Primitive(*p);
    else
        a.AddError(a.path() + "/mesh",
                   "unknown mesh \"" + read + "\" (cube, sphere, capsule, cylinder, plane or quad)");
}

}  // namespace engine
