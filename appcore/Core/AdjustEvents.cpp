/*
 * Loads the settings asset that holds one fixed token per attribution event and keeps it for later
 * callers. singleton() fills the kept pointer, Release() empties it, and Reflect() exposes the
 * token fields by name to the engine's visitor. AnalyticsV2::Util reads the ad impression tokens
 * through it.
 */
#include "appcore/Core/AdjustEvents.h"

#include <memory>

#include "engine/resources/Reflect.h"

namespace Korvane::Core {

ENGINE_REGISTER_SETTINGS(AdjustEvents, "Korvane::Core::AdjustEvents");

namespace {
std::shared_ptr<AdjustEvents>& Kept() {
    static std::shared_ptr<AdjustEvents> instance;
    return instance;
}
}  // namespace

// Returns null while the asset cannot be loaded, so callers must check, as Util does. The pointer
// is borrowed: the kept shared_ptr owns the asset, so do not hold it across Release().
AdjustEvents* AdjustEvents::singleton() {
    auto& kept = Kept();
    if (!kept) kept = engine::Resources::Load<AdjustEvents>(RESOURCE_PATH);
    return kept.get();
}

// Tokens already copied into Util's table are not affected; that table needs its own Reset.
void AdjustEvents::Release() { Kept().reset(); }

// A token member without a line here is never handed to the visitor. Util uses the ad_impression
// members directly, so a new impression count needs a member, a line here and a row in Util's
// table.
void AdjustEvents::Reflect(engine::FieldVisitor& v) {
    v.Field("first_open", first_open);
    v.Field("level_1_start", level_1_start);
    v.Field("level_1_end", level_1_end);
    v.Field("level_2_start", level_2_start);
    v.Field("level_2_end", level_2_end);
    v.Field("level_3_start", level_3_start);
    v.Field("level_3_end", level_3_end);
    v.Field("level_4_end", level_4_end);
    v.Field("level_5_end", level_5_end);
    v.Field("level_6_end", level_6_end);
    v.Field("level_7_end", level_7_end);
    v.Field("level_8_end", level_8_end);
    v.Field("level_9_end", level_9_end);
    v.Field("level_10_end", level_10_end);
    v.Field("level_20_end", level_20_end);
    v.Field("level_30_end", level_30_end);
    v.Field("level_40_end", level_40_end);
    v.Field("level_50_end", level_50_end);
    v.Field("level_60_end", level_60_end);
    v.Field("level_70_end", level_70_end);
    v.Field("level_80_end", level_80_end);
    v.Field("level_90_end", level_90_end);
    v.Field("level_100_end", level_100_end);
    v.Field("level_110_end", level_110_end);
    v.Field("level_120_end", level_120_end);
    v.Field("level_130_end", level_130_end);
    v.Field("level_140_end", level_140_end);
    v.Field("level_150_end", level_150_end);
    v.Field("ad_impression_1", ad_impression_1);
    v.Field("ad_impression_3", ad_impression_3);
    v.Field("ad_impression_5", ad_impression_5);
    v.Field("ad_impression_10", ad_impression_10);
    v.Field("ad_impression_20", ad_impression_20);
    v.Field("ad_impression_30", ad_impression_30);
    v.Field("ad_impression_40", ad_impression_40);
    v.Field("ad_impression_50", ad_impression_50);
    v.Field("ad_impression_60", ad_impression_60);
    v.Field("ad_impression_70", ad_impression_70);
    v.Field("ad_impression_80", ad_impression_80);
    v.Field("ad_impression_90", ad_impression_90);
    v.Field("ad_impression_100", ad_impression_100);
    v.Field("first_visit_shop", first_visit_shop);
    v.Field("first_shop_ad_reward", first_shop_ad_reward);
}

}  // namespace Korvane::Core
