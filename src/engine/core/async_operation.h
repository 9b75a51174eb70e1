#pragma once
#include <memory>
#include <string>

namespace engine {

// Progress of a scene load or unload; routines can co_await it.
struct AsyncOperationState {
    bool isDone = false;
    float progress = 0.0f;
    std::string error;  // set when the operation failed (it is then done)
};
using AsyncOperation = std::shared_ptr<AsyncOperationState>;

}  // namespace engine
