#pragma once
// A stand-in for particle effects: bursts and a steady rate of small discs that fly out, fade and
// shrink over their lifetime. Simulated in game time in the animation phase.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 1.0f;
        bool loop = false;
        float startDelay = 0.0f;
        float startLifetime = 1.0f;
        float startSpeed = 3.0f;
        float startSize = 0.3f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;
        int maxParticles = 500;
        void Reflect(FieldVisitor& v);
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 0.0f;
        int burstCount = 10;  // emitted at the start of each cycle
        void Reflect(FieldVisitor& v);
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule& main() { return main_; }
    EmissionModule& emission() { return emission_; }
    bool playOnAwake = true;

    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear();
    void Emit(int count);
    // Playing: started and not stopped, or still has live particles after the last cycle.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    // Advances by dt seconds (the animation-phase system calls it for every active system).
    void Simulate(float dt);
    static void SimulateAll(float dt);

    void Draw(const WorldView& view) override;
    void OnActivationChanged(bool active) override;
    void Reflect(FieldVisitor& v) override;

private:
    struct Particle {
        Vector3 pos, vel;
        float age = 0, life = 1, size = 0.3f;
        Color color;
    };
    MainModule main_;
    EmissionModule emission_;
    std::vector<Particle> particles_;
    bool playing_ = false, emitting_ = false;
    float time_ = 0, delayLeft_ = 0, rateCarry_ = 0;
    bool burstDone_ = false;
    std::mt19937 rng_;
};

}  // namespace engine
