#pragma once
// Registers every UI and text type with the type registry. The engine is a static library: a
// registration left in an object file nothing else references would be dropped by the linker,
// so they all live in one file that the UI service pulls in.
namespace engine::ui {

void RegisterUiTypes();

}  // namespace engine::ui
