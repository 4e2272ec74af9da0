/*
 * Draws one leader board row and drives its animation. Refresh sets both the medal and the
 * plain-number parts each time, because a pooled row may last have shown another rank or the
 * player. The pool hooks lead into Init, Show, Hide and Release, which all end in Play.
 */
#include "screens/WorldRanking/UI/RankerNodeView.h"

#include "engine/core/Format.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Reflect.h"
#include "screens/UI/PlainText.h"

namespace Ashgrove::WorldRanking::UI {

ENGINE_REGISTER_COMPONENT(RankerNodeView, "Ashgrove::WorldRanking::UI::RankerNodeView");

namespace {
void SetShown(engine::Component* c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
}  // namespace

void RankerNodeView::Reflect(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_imgBG", _imgBG);
    v.Field("_txtRank", _txtRank);
    v.Field("_imgMedal", _imgMedal);
    v.Field("_txtMedal", _txtMedal);
    v.Field("_txtName", _txtName);
    v.Field("_txtScore", _txtScore);
    v.Field("_sprBG", _sprBG);
    v.Field("_sprPlayerBG", _sprPlayerBG);
    v.Field("_sprBronze", _sprBronze);
    v.Field("_sprSilver", _sprSilver);
    v.Field("_sprGold", _sprGold);
}

void RankerNodeView::Refresh(int rank, const std::string& name, int score, bool isPlayer) {
    _rank = rank;
    _isPlayer = isPlayer;
    const engine::Color& text = isPlayer ? TXT_COLOR_PLAYER : TXT_COLOR;
    for (engine::TMP_Text* t : {_txtRank.get(), _txtMedal.get(), _txtName.get(), _txtScore.get()})
        if (t) t->SetColor(text);
    if (auto* bg = _imgBG.get()) {
        bg->SetSprite(isPlayer ? _sprPlayerBG : _sprBG);
        bg->SetColor(isPlayer ? BG_COLOR_PLAYER : BG_COLOR);
    }
    // Each branch also switches off what the other one shows. Rank 4 shows just the number 4; rank
    // 2 shows the silver medal with a 2 as its text.
    if (rank > TOP_3) {
        SetShown(_txtRank.get(), true);
        if (auto* t = _txtRank.get()) t->SetText(engine::Format("{0}", rank));
        SetShown(_imgMedal.get(), false);
        SetShown(_txtMedal.get(), false);
    } else {
        SetShown(_txtRank.get(), false);
        SetShown(_imgMedal.get(), true);
        // A rank below 1 also comes this way and gets a null sprite.
        if (auto* medal = _imgMedal.get())
            medal->SetSprite(rank == 1 ? _sprGold : rank == 2 ? _sprSilver : rank == 3 ? _sprBronze : nullptr);
        SetShown(_txtMedal.get(), true);
        if (auto* t = _txtMedal.get()) t->SetText(engine::Format("{0}", rank));
    }
    if (auto* t = _txtName.get()) t->SetText(Ashgrove::UI::PlainText(name));
    if (auto* t = _txtScore.get()) t->SetText(engine::Format("{0}", score));
}

void RankerNodeView::SetWorldPosition(const engine::Vector3& position) { transform()->SetPosition(position); }

void RankerNodeView::Play(const char* state) {
    if (auto* a = _animator.get()) a->Play(state);
}

// Skipped while the row is inactive in the hierarchy; Init and Release call Play without this
// test.
void RankerNodeView::Show() {
    if (gameObject()->activeInHierarchy()) Play(ANI_SHOW);
}

// Goes back to the idle state and leaves the object active.
void RankerNodeView::Hide() {
    if (gameObject()->activeInHierarchy()) Play(ANI_IDLE);
}

void RankerNodeView::Init() { Play(ANI_IDLE); }

void RankerNodeView::Release() { Play(ANI_IDLE); }

void RankerNodeView::OnGet() {
    // Must come before Show, which does nothing on an inactive object.
    gameObject()->SetActive(true);
    Show();
}

}  // namespace Ashgrove::WorldRanking::UI
