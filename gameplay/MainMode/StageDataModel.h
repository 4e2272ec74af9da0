#pragma once
// The stage table of the main mode: every "StageData" row by id, built on first use.
#include <map>
#include <memory>

#include "appcore/Statics/Records.h"

namespace Ashgrove {

class StageDataModel {
public:
    // The row, or null after logging "{id} 스테이지 데이터가 없습니다.".
    static std::shared_ptr<Korvane::Statics::StageData> GetStageData(int id);
    // The largest stage id of the sheet (0 before the table is built or without rows).
    static int MaxStage();
    static void SetMaxStage(int value) { _maxStage = value; }
    // Forgets the table (tests, a reloaded database).
    static void Reset();

private:
    static void Build();
    static inline bool _built = false;
    static inline int _maxStage = 0;
    static inline std::map<int, std::shared_ptr<Korvane::Statics::StageData>> _dataDict;
};

}  // namespace Ashgrove
