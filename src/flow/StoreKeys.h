#pragma once
// The names of everything the game keeps in the key/value store. Flags are stored as the
// integers 1 and 0 and read back as true when greater than 0.
namespace deepbreath::StoreKeys {

inline constexpr const char* LastWaveFinished = "LastWaveFinished"; // int, -1 when absent
inline constexpr const char* FrogsSaved = "FrogsSaved";             // int
inline constexpr const char* GreenJelly = "GreenJelly";             // flag
inline constexpr const char* TripleJelly = "TripleJelly";           // flag
inline constexpr const char* TimeSpent = "TimeSpent";               // float seconds
inline constexpr const char* SwimStrokes = "SwimStrokes";           // int
inline constexpr const char* HasDied = "HasDied";                   // flag
inline constexpr const char* BreathlessKills = "BreathlessKills";   // int
inline constexpr const char* EccoJumped = "EccoJumped";             // flag
inline constexpr const char* Resolution = "Resolution";             // int, 0 when absent
inline constexpr const char* TargetFramerate = "TargetFramerate";   // int, 60 when absent
inline constexpr const char* Orientation = "Orientation";           // int, 1 = landscape-left
inline constexpr const char* Language = "Language";                 // int
inline constexpr const char* WobbleMode = "WobbleMode";             // int, 0 on, 2 off
// The player's settings (flow/PlayerSettings.h); percentages in steps of 10.
inline constexpr const char* EffectsVolume = "EffectsVolume";       // int %, 100 when absent
inline constexpr const char* AmbienceVolume = "AmbienceVolume";     // int %, 100 when absent
inline constexpr const char* ShakeStrength = "ShakeStrength";       // int %, 100 when absent
inline constexpr const char* ReduceFlashes = "ReduceFlashes";       // flag, 0 when absent
inline constexpr const char* Fullscreen = "Fullscreen";             // flag, 1 when absent
inline constexpr const char* Rumble = "Rumble";                     // flag, 1 when absent

} // namespace deepbreath::StoreKeys
