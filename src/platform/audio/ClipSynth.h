#pragma once
// Clips made in code, so the game needs no sound files: a pour whoosh (loops seamlessly),
// a pop, a coin chime and a gentle music loop. Deterministic: the same samples on every
// run and platform.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace ss {

namespace ClipSynth {
inline constexpr int kSampleRate = 22050;
std::shared_ptr<AudioClip> PourWhoosh();  // 1.5 s, mono, loop point is seamless
std::shared_ptr<AudioClip> Pop();         // 0.12 s
std::shared_ptr<AudioClip> CoinChime();   // 0.6 s, two rising notes
std::shared_ptr<AudioClip> MusicLoop();   // 8 s, mono, loops
}  // namespace ClipSynth

// Registers the clips above as assets "audio/pour", "audio/pop", "audio/coin" and
// "audio/music" (each made once, on first load). Safe to call more than once.
void RegisterBuiltinClips();

}  // namespace ss
