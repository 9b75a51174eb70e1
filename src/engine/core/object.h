#pragma once
// Everything the engine can destroy is an Object. Destroy() defers the free to the end of the
// frame, so code may destroy things from inside their own callbacks; Ref<T> handles read as null
// once the object is freed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Archive;
class Object;

// Shared between an object and every Ref to it; the object pointer is cleared when it is freed.
struct ObjectHandle {
    Object* object = nullptr;
};

// Declares the type's name for the type registry and data files. Use inside the class body.
#define ENGINE_TYPE(T, Base)                \
  public:                                   \
    using Super = Base;                     \
    static const char* StaticTypeName() {   \
        return #T;                          \
    }                                       \
    const char* typeName() const override { \
        return #T;                          \
    }                                       \
                                            \
  private:

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static const char* StaticTypeName() { return "Object"; }
    virtual const char* typeName() const { return "Object"; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int64_t instanceId() const { return instanceId_; }

    // True from the moment Destroy was called on it (or on an owner) until it is freed.
    bool destroyRequested() const { return destroyRequested_; }
    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

    // Reads or writes the fields a data file or a save record may hold.
    virtual void Serialize(Archive&) {}

    // Marks obj for destruction after `delay` seconds of scaled time (0: end of this frame).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Frees at once; for engine internals and tests only.
    static void DestroyImmediate(Object* obj);

  protected:
    // Unlinks and frees the object. Each kind knows its owner (scene, game object, database).
    virtual void DestroyNow() = 0;
    friend class World;

  private:
    std::string name_;
    int64_t instanceId_;
    bool destroyRequested_ = false;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
