/*
 * Emits, moves and draws short-lived discs for each active system. Activation puts a system on a
 * shared list and may start it; SimulateAll steps the visible ones, and deactivation takes a
 * system off and drops its particles. Simulate runs the delay, burst and steady rate through Emit,
 * then ages and moves what is alive. Emission can end first: the system counts as playing until
 * its last particle dies.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Painter.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"

namespace engine {

namespace {
// Plain pointers, not owned: the destructor must take a system off, or SimulateAll would reach a
// dead one.
std::vector<ParticleSystem*>& Systems() {
    static std::vector<ParticleSystem*> s;
    return s;
}
uint32_t g_seed = 0x5EED;
uint64_t g_removals = 0;  // systems taken off the list so far
void RemoveSystem(ParticleSystem* ps) {
    if (std::erase(Systems(), ps)) ++g_removals;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(ParticleSystem, "engine::ParticleSystem");

void ParticleSystem::MainModule::Reflect(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("loop", loop);
    v.Field("startDelay", startDelay);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("maxParticles", maxParticles);
}

void ParticleSystem::EmissionModule::Reflect(FieldVisitor& v) {
    v.Field("enabled", enabled);
    v.Field("rateOverTime", rateOverTime);
    v.Field("burstCount", burstCount);
}

// Each system has its own generator, so effects never shift the game's random sequence.
ParticleSystem::ParticleSystem() : rng_(g_seed++) {}
ParticleSystem::~ParticleSystem() { RemoveSystem(this); }

void ParticleSystem::Play() {
    // While emitting this changes nothing; after a Stop it restarts the cycle and keeps the
    // particles still in flight.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    delayLeft_ = main_.startDelay;
    rateCarry_ = 0;
    burstDone_ = false;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
    // With particles left, playing_ stays set and Simulate clears it once they are gone.
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

// Also works on a stopped system, since Simulate moves particles whether or not it is emitting.
void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    Vector3 origin = transform()->position();
    std::uniform_real_distribution<float> u(-1.0f, 1.0f), s(0.6f, 1.0f);
    // Room for the most the system may hold, once: a pooled effect bursts over and over.
    if (count > 0 && main_.maxParticles > 0 && particles_.capacity() < static_cast<size_t>(main_.maxParticles))
        particles_.reserve(static_cast<size_t>(std::min(main_.maxParticles, 4096)));
    // The cap drops the excess: 495 alive of 500 and a count of 10 makes 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main_.maxParticles; ++i) {
        Vector3 d;
        // Rejecting points outside the unit ball keeps directions even, without favouring the
        // cube's corners; points near zero have no dependable direction.
        do {
            d = {u(rng_), u(rng_), u(rng_)};
        } while (d.sqrMagnitude() > 1.0f || d.sqrMagnitude() < 1e-4f);
        d = d.normalized();
        Particle p;
        p.pos = origin;
        p.vel = d * (main_.startSpeed * s(rng_));
        // The floor keeps Draw's age / life from dividing by zero.
        p.life = std::max(0.01f, main_.startLifetime);
        p.size = main_.startSize * s(rng_);
        p.color = main_.startColor;
        particles_.push_back(p);
    }
    if (count > 0) playing_ = true;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            // Only the time past the delay counts: 0.1 left and a dt of 0.25 gives a step of 0.15.
            step = delayLeft_ < 0 ? -delayLeft_ : 0;
        }
        // The second test fires the burst when the delay ends exactly on this step, leaving a step
        // of 0.
        if (step > 0 || (delayLeft_ <= 0 && !burstDone_)) {
            if (!burstDone_) {
                burstDone_ = true;
                if (emission_.enabled) Emit(emission_.burstCount);
            }
            time_ += step;
            if (emission_.enabled && emission_.rateOverTime > 0) {
                // Fractions carry over: a rate of 10 at dt 0.25 adds 2.5, so 2 are emitted now and
                // 3 next time.
                rateCarry_ += emission_.rateOverTime * step;
                int n = static_cast<int>(rateCarry_);
                rateCarry_ -= n;
                Emit(n);
            }
            if (time_ >= main_.duration) {
                if (main_.loop && main_.duration > 0) {
                    // Keeps the overshoot, so 1.1 in a cycle of 1 becomes 0.1; the new cycle's
                    // burst goes out on the next call.
                    time_ = std::fmod(time_, main_.duration);
                    burstDone_ = false;
                } else {
                    time_ = main_.duration;
                    emitting_ = false;
                }
            }
        }
    }
    const float g = -9.81f * main_.gravityModifier;
    for (auto& p : particles_) {
        // Particles emitted in this call are aged and moved by the full dt too.
        p.age += dt;
        p.vel.y += g * dt;
        p.pos += p.vel * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::SimulateAll(float dt) {
    // A callback may add or remove systems: the pass walks a copy (kept, so it costs no heap work)
    // and, once one was removed, skips those no longer listed.
    static std::vector<ParticleSystem*> systems;
    systems.assign(Systems().begin(), Systems().end());
    const uint64_t removals = g_removals;
    for (ParticleSystem* ps : systems) {
        // Compares the pointer without following it, as the system may have been destroyed by an
        // earlier one's step.
        if (g_removals != removals && std::find(Systems().begin(), Systems().end(), ps) == Systems().end()) continue;
        if (ps->isVisible()) ps->Simulate(dt);
    }
}

void ParticleSystem::Draw(const WorldView& view) {
    Color tint = MainColor();
    for (auto& p : particles_) {
        Vector2 at;
        if (!view.Project(p.pos, at)) continue;
        float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        // The radius shrinks to half over the lifetime: size 0.3 at mid-life gives 0.15 * 0.75 =
        // 0.1125 units, then scaled to pixels at its depth.
        float r = p.size * 0.5f * (1.0f - 0.5f * t) * view.PixelsPerUnitAt(view.Depth(p.pos));
        Color c = p.color * tint;
        c.a *= 1.0f - t;
        if (r > 0.3f && c.a > 0.004f) view.painter->FillCircle(at, std::max(r, 0.75f), c);
    }
}

void ParticleSystem::OnActivationChanged(bool active) {
    Renderer::OnActivationChanged(active);
    if (active) {
        // A system listed twice would be stepped twice per frame.
        if (std::find(Systems().begin(), Systems().end(), this) == Systems().end()) Systems().push_back(this);
        if (playOnAwake) Play();
    } else {
        RemoveSystem(this);
        particles_.clear();
        // Both flags must drop, or Play would return early on the next activation.
        playing_ = emitting_ = false;
    }
}

void ParticleSystem::Reflect(FieldVisitor& v) {
    Renderer::Reflect(v);
    v.Field("main", main_);
    v.Field("emission", emission_);
    v.Field("playOnAwake", playOnAwake);
    // A system made from data gets its room when it is made, not at its first burst in play.
    if (v.reading() && main_.maxParticles > 0)
        particles_.reserve(static_cast<size_t>(std::min(main_.maxParticles, 256)));
}

}  // namespace engine
