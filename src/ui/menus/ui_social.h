#pragma once
// Sharing: the game's link, and the finished frame as the player's high score picture.
#include "engine/core/behaviour.h"

class UI_Social : public engine::Behaviour {
    ENGINE_TYPE(UI_Social, engine::Behaviour)
  public:
    static constexpr const char* kShareLinkText =
        "Download Quarb now and explore a house full of weird technology, slimy surprises and an evolving "
        "monster! ";
    static constexpr const char* kShareScoreText = "Can you beat my High Score in Quarb?";
    static constexpr const char* kShareScoreSubject = "High Score";

    void ShareLink();
    void ShareScore();
    // Where the captured picture goes: "highscore.png" in the profile's cache folder.
    static std::string HighscorePath();
};

// Opens the games service's leaderboard of the current difficulty.
class UI_Leaderboard : public engine::Behaviour {
    ENGINE_TYPE(UI_Leaderboard, engine::Behaviour)
  public:
    void OpenLeaderboard();
};
