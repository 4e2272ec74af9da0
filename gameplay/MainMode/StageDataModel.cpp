/*
 * Loads the stage rows into a static map on the first query and answers from that map until Reset,
 * after which the next query loads again.
 */
#include "gameplay/MainMode/StageDataModel.h"

#include "appcore/Statics/DataBase.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Ashgrove {

using Korvane::Statics::DataBase;
using Korvane::Statics::StageData;

void StageDataModel::Build() {
    // Set even when the sheet has no rows, so an empty table is not read again on every query.
    _built = true;
    _dataDict.clear();
    // The maximum is recomputed from the rows, so a SetMaxStage value given before the first build
    // is lost.
    _maxStage = 0;
    for (auto& row : DataBase::GetValues<StageData>(DataBase::TYPE_BY::ID)) {
        _dataDict[row->id] = row;
        if (row->id > _maxStage) _maxStage = row->id;
    }
}

std::shared_ptr<StageData> StageDataModel::GetStageData(int id) {
    if (!_built) Build();
    auto it = _dataDict.find(id);
    if (it == _dataDict.end()) {
        engine::Debug::Log(engine::Format("{0} 스테이지 데이터가 없습니다.", id));
        return nullptr;
    }
    return it->second;
}

int StageDataModel::MaxStage() {
    if (!_built) Build();
    return _maxStage;
}

void StageDataModel::Reset() {
    _built = false;
    _maxStage = 0;
    _dataDict.clear();
}

}  // namespace Ashgrove
