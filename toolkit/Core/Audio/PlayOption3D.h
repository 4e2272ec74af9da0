#pragma once
// Where and how an effect is heard: position and the 3D settings of its source.
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "toolkit/Core/Audio/AudioSourceOptions.h"

namespace Korvane::Core::Audio {

struct PlayOption3D {
    engine::Vector3 WorldPosition{0, 0, 0};
    float SpatialBlend = 0;
    float DopplerLevel = 0;
    int Spread = 0;
    AudioRolloffMode RolloffMode = AudioRolloffMode::Logarithmic;
    float MinDistance = 0;
    float MaxDistance = 0;

    // The all-zero value: "no option given".
    static const PlayOption3D Empty;
    // Position 0, 2D, Doppler 1, spread 0, logarithmic roll-off, distances 1 to 500.
    static PlayOption3D GenerateDefaultOption();

    // Moves the source and sets its 3D settings (Doppler level 0..5, spread 0..360).
    void ApplyOption(engine::AudioSource* source) const;

    // Every field exactly (the empty check must not be fooled by a nearly-zero position).
    friend bool operator==(const PlayOption3D& a, const PlayOption3D& b);
};

}  // namespace Korvane::Core::Audio
