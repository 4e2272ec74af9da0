// Loading every static sheet as start-up does: read the versions index and each sheet from the
// resources, parse, decode each row into its record and build the indexes and record lists.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "appcore/Statics/DataBase.h"
#include "appcore/Statics/Helper.h"
#include "appcore/Statics/Records.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace Korvane::Statics;

namespace {

void LoadOnce() {
    Helper::Init(IParser::Create("Korvane.Statics.Parser"));
    bool ok = false;
    Helper::Load([&ok](bool isSuccess) { ok = isSuccess; });
    if (!ok) throw std::runtime_error("static data did not load");
}

// Cold: the files are read from disk every time, as at a real start-up.
void BM_LoadAllStatics(benchmark::State& state) {
    for (auto _ : state) {
        DataBase::Clear();
        Helper::Reset();
        engine::Resources::UnloadAll();
        LoadOnce();
        benchmark::DoNotOptimize(DataBase::GetCount<StageData>());
    }
    state.counters["records"] = DataBase::GetCount<StageData>() + DataBase::GetCount<NameData>() +
                                DataBase::GetCount<SkinData>() + DataBase::GetCount<SkinShop>();
}
BENCHMARK(BM_LoadAllStatics)->Unit(benchmark::kMillisecond);

// The same with the sheet texts already cached: parsing and decoding alone.
void BM_ParseAllStatics(benchmark::State& state) {
    LoadOnce();
    for (auto _ : state) {
        DataBase::Clear();
        Helper::Reset();
        LoadOnce();
    }
}
BENCHMARK(BM_ParseAllStatics)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetFilterLogType(engine::LogType::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
