// GameMusic: the demo's music, "music/theme.ogg": a calm loop of 16 seconds in stereo
// (a pentatonic melody over a bass line, the two a little apart in the stereo field),
// synthesised and encoded as Ogg Vorbis, so the games streamed from it loop it seamlessly.
//
// Depends on: AssetOutput, OggWriter (tools/assetlib).
#pragma once

namespace assetgen {

class AssetOutput;

class GameMusic {
public:
    static constexpr int sampleRate = 22050;
    static void generate(AssetOutput& output);
};

}  // namespace assetgen
