#pragma once
// The game's two sounds, made in code (no sound files to ship), each made once per run and
// shared by every scene that configures it.
#include <memory>

#include "platform/audio/AudioClip.h"

namespace ss::SoundClips {

// "BGM": four bars of a soft tune over I–vi–IV–V in C at 90 beats a minute (10.7 s, mono).
// Every note is mixed round the loop point, so the last bar's tails ring into the first
// and the loop has no seam.
std::shared_ptr<AudioClip> Bgm();
// "MakeIceCream": the soft, seamlessly looping whoosh of pouring cream (low-passed noise
// that swells gently).
std::shared_ptr<AudioClip> MakeIceCream();

}  // namespace ss::SoundClips
