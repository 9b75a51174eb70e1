#pragma once
// Kept for the scenes and tools that name it; it has no members and no users.
class LevelLoading {};
