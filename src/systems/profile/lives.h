#pragma once
// Lives left in the current run. Above 0 the player can be caught and go on; 0: the last catch
// has happened and one advert-paid respawn may be offered; -1: the run is over. Not saved.
class Lives {
public:
    static int maxLives() { return _maxLives; }
    static int lives() { return _lives; }

    static void ResetLives() { _lives = _maxLives; }
    static void LoseLife() { --_lives; }
    static bool HasLivesLeft() { return _lives > 0; }
    static bool CanRespawn() { return _lives == 0; }
    static void SetLives(int value) { _lives = value; }
    static bool IsDead() { return _lives < 0; }
    static void GainLife() {
        if (_lives < _maxLives) ++_lives;
    }
    static void Reset() { _lives = 0; }

private:
    static inline int _maxLives = 3;
    static inline int _lives = 0;
};
