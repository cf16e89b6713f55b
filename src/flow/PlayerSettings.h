#pragma once
// The player's own sound, comfort and display choices: the effects and ambience volumes
// and the screen-shake strength in percent (0..100, steps of 10), "reduce flashes", the
// fullscreen switch and gamepad rumble. They are read from the store once (absent keys give the game as
// designed: 100 %, flashes as authored, fullscreen, rumble on) and every change is applied at once
// and stored. Shakes, lightning and the creatures' flicker ask here how strong to be.
namespace deepbreath {

class PlayerSettings {
public:
    static constexpr int kStep = 10;
    // A reduced flash keeps this share of its authored light.
    static constexpr float kGentleFlash = 0.25f;
    // With reduced flashes an electrocution flicker changes this often (seconds), well
    // under three flashes a second.
    static constexpr float kSlowFlickerStep = 0.25f;

    // Reads the stored choices (defaults for absent keys) and applies the volumes and display.
    static void Load();

    static int EffectsVolume() { return effectsVolume; }
    static int AmbienceVolume() { return ambienceVolume; }
    static int ShakeStrength() { return shakeStrength; }
    static bool ReduceFlashes() { return reduceFlashes; }
    static bool Fullscreen() { return fullscreen; }
    static bool RumbleOn() { return rumble; }

    // Percentages are clamped to 0..100 and rounded to the nearest step.
    static void SetEffectsVolume(int percent);
    static void SetAmbienceVolume(int percent);
    static void SetShakeStrength(int percent);
    static void SetReduceFlashes(bool reduce);
    static void SetFullscreen(bool on);
    static void SetRumble(bool on);

    // A jolt of the pads (damage, explosions) when rumble is on and a pad has motors.
    static void Rumble(float strength, float seconds);

    // The factor every shake's magnitude is multiplied by.
    static float ShakeScale() { return static_cast<float>(shakeStrength) / 100.0f; }
    // The factor the lightning's light, streaks and the boss's flash are multiplied by.
    static float FlashScale() { return reduceFlashes ? kGentleFlash : 1.0f; }
    // For the slowed flicker: whether it is in its lit half at `gameTime`.
    static bool SlowFlickerLit(double gameTime);

    // The next step up, wrapping from 100 back to 0 (the menu buttons cycle).
    static int NextStep(int percent) { return percent >= 100 ? 0 : percent + kStep; }

private:
    static void ApplyVolumes();

    static inline int effectsVolume = 100;
    static inline int ambienceVolume = 100;
    static inline int shakeStrength = 100;
    static inline bool reduceFlashes = false;
    static inline bool fullscreen = true;
    static inline bool rumble = true;
};

} // namespace deepbreath
