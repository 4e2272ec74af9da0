/*
 * Holds the values behind a sound effect's 3D settings and writes them to a source: position goes
 * to its transform, the rest to the AudioSourceOptions found for it.
 */
#include "toolkit/Core/Audio/PlayOption3D.h"

#include <algorithm>

namespace Korvane::Core::Audio {

// Differs from the generated default in Doppler level and both distances, so a default option
// never compares equal to Empty.
const PlayOption3D PlayOption3D::Empty{};

PlayOption3D PlayOption3D::GenerateDefaultOption() {
    PlayOption3D o;
    o.SpatialBlend = 0;
    o.DopplerLevel = 1;
    o.Spread = 0;
    o.RolloffMode = AudioRolloffMode::Logarithmic;
    o.MinDistance = 1;
    o.MaxDistance = 500;
    return o;
}

void PlayOption3D::ApplyOption(engine::AudioSource* source) const {
    auto* options = AudioSourceOptions::Of(source);
    // Without options the source isn't moved either.
    if (!options) return;
    source->transform()->SetPosition(WorldPosition);
    options->spatialBlend = SpatialBlend;
    // Only the source gets the limited value: a DopplerLevel of 7 is applied as 5 and stays 7
    // here.
    options->dopplerLevel = std::clamp(DopplerLevel, 0.0f, 5.0f);
    options->spread = std::clamp(Spread, 0, 360);
    options->rolloffMode = RolloffMode;
    options->minDistance = MinDistance;
    options->maxDistance = MaxDistance;
}

bool operator==(const PlayOption3D& a, const PlayOption3D& b) {
    return a.WorldPosition.x == b.WorldPosition.x && a.WorldPosition.y == b.WorldPosition.y &&
           a.WorldPosition.z == b.WorldPosition.z && a.SpatialBlend == b.SpatialBlend &&
           a.DopplerLevel == b.DopplerLevel && a.Spread == b.Spread && a.RolloffMode == b.RolloffMode &&
           a.MinDistance == b.MinDistance && a.MaxDistance == b.MaxDistance;
}

}  // namespace Korvane::Core::Audio
