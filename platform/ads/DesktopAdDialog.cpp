/*
 * Draws a modal dialog in place of an ad or a consent form and turns one button press into a yes
 * or no for the caller. Open creates the object, hands it the kind and the callback and has it
 * build its UI; a click then runs through the button's handler to Choose, which locks the dialog,
 * destroys it and calls back. Open does not ask Enabled, so the caller has to. Two file-level
 * variables are shared: the test override, and a reference to the dialog opened last, which
 * Current reads and OnDestroy clears.
 */
#include "platform/ads/DesktopAdDialog.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"

namespace platform::ads {

ENGINE_REGISTER_COMPONENT(DesktopAdDialog, "platform::ads::DesktopAdDialog");

namespace {

// Holds a value only while the mode is forced; empty leaves the choice to the window check in
// Enabled.
std::optional<bool> g_forced;
engine::Ref<DesktopAdDialog> g_current;

// The cast is unchecked, so the object must have been made with a RectTransform, as Open and Child
// do.
engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

// Where the anchors stretch, the size is added to the parent's: the title's -80 on the 760 wide
// card gives a width of 680.
engine::GameObject* Child(const char* name, engine::RectTransform* parent, engine::Vector2 anchorMin,
                          engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                          engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    engine::RectTransform* rt = Rect(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

engine::Text* Label(engine::GameObject* go, const std::string& text, float size, bool bold) {
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetWordWrapping(true);
    // The text lets presses through to the button it lies on.
    t->raycastTarget = false;
    return t;
}

const char* Title(DesktopAdDialog::Kind kind) {
    switch (kind) {
        case DesktopAdDialog::Kind::Interstitial: return "Ad (stand-in)";
        case DesktopAdDialog::Kind::Rewarded: return "Rewarded ad (stand-in)";
        case DesktopAdDialog::Kind::AppOpen: return "App-open ad (stand-in)";
        case DesktopAdDialog::Kind::Consent: return "Consent form (stand-in)";
    }
    // Not reached for the kinds above. Without a default case a compiler can warn when a new kind
    // has no title.
    return "Ad (stand-in)";
}

const char* Body(DesktopAdDialog::Kind kind) {
    switch (kind) {
        case DesktopAdDialog::Kind::Interstitial: return "A full-screen ad would play here.";
        case DesktopAdDialog::Kind::Rewarded: return "A video ad would play here. Watch it to the end to earn the reward.";
        case DesktopAdDialog::Kind::AppOpen: return "An ad would show here while the game opens.";
        case DesktopAdDialog::Kind::Consent: return "May ads be personalised with your data?";
    }
    return "";
}

}  // namespace

bool DesktopAdDialog::Enabled() {
    // Tests whether a value is present, not what it is, so a forced false also ends here.
    if (g_forced) return *g_forced;
    return !engine::Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void DesktopAdDialog::SetEnabledForTests(std::optional<bool> enabled) { g_forced = enabled; }

DesktopAdDialog* DesktopAdDialog::Open(Kind kind, Answer onAnswer) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("DesktopAdDialog");
    engine::GameObject::DontDestroyOnLoad(go);  // an ad stays up over a scene change
    auto* dialog = go->AddComponent<DesktopAdDialog>();
    dialog->kind_ = kind;
    dialog->onAnswer_ = std::move(onAnswer);
    // Build picks the texts and buttons by kind_, so the kind must be set before it.
    dialog->Build();
    g_current = engine::Ref<DesktopAdDialog>(dialog);
    engine::Debug::Log(std::string("[DesktopAdDialog] ") + Title(kind));
    return dialog;
}

DesktopAdDialog* DesktopAdDialog::Current() {
    DesktopAdDialog* d = g_current.get();
    // An answered dialog counts as gone, even if its object has not been destroyed yet.
    return d && !d->answered_ ? d : nullptr;
}

void DesktopAdDialog::Build() {
    engine::GameObject* root = gameObject();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    engine::RectTransform* rootRect = Rect(root);

    // The backdrop takes every tap, so nothing under the ad can be pressed.
    engine::GameObject* dim = Child("Backdrop", rootRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    dim->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.72f));

    engine::GameObject* card = Child("Card", rootRect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {760, 620});
    auto* cardImage = card->AddComponent<engine::Image>();
    cardImage->SetColor(engine::Color(0.97f, 0.97f, 0.99f, 1));
    cardImage->cornerRadius = 32;
    engine::RectTransform* cardRect = Rect(card);

    engine::GameObject* title = Child("Title", cardRect, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 80});
    Label(title, Title(kind_), 48, true)->SetColor(engine::Color(0.12f, 0.14f, 0.2f, 1));
    engine::GameObject* body = Child("Body", cardRect, {0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-100, 220});
    Label(body, Body(kind_), 36, false)->SetColor(engine::Color(0.3f, 0.33f, 0.4f, 1));

    const engine::Color blue(0.23f, 0.44f, 0.85f, 1), grey(0.45f, 0.48f, 0.55f, 1);
    // The x passed to AddButton is the button's centre. For a rewarded ad, -150 with width 380
    // spans -340 to 40 and 215 with width 250 spans 90 to 340, which leaves a gap of 50 and a
    // margin of 40 on each side of the card.
    switch (kind_) {
        case Kind::Rewarded:
            BTN_Watch = engine::Ref<engine::Button>(AddButton(cardRect, "Watch to the end", -150, 380, blue, true));
            BTN_Close = engine::Ref<engine::Button>(AddButton(cardRect, "Close", 215, 250, grey, false));
            break;
        case Kind::Consent:
            BTN_Consent = engine::Ref<engine::Button>(AddButton(cardRect, "Consent", -165, 300, blue, true));
            BTN_Decline = engine::Ref<engine::Button>(AddButton(cardRect, "Decline", 165, 300, grey, false));
            break;
        case Kind::Interstitial:
        case Kind::AppOpen:
            BTN_Close = engine::Ref<engine::Button>(AddButton(cardRect, "Close", 0, 320, blue, false));
            break;
    }
}

engine::Button* DesktopAdDialog::AddButton(engine::RectTransform* parent, const char* label, float x, float width,
                                           const engine::Color& colour, bool accepted) {
    engine::GameObject* go = Child(label, parent, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 48}, {width, 110});
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->cornerRadius = 24;
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(image);
    engine::GameObject* text = Child("Label", Rect(go), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
    Label(text, label, 38, true);
    // The handler keeps a reference it can test, not the bare pointer, so a click that comes after
    // the dialog is gone does nothing.
    engine::Ref<DesktopAdDialog> self(this);
    button->onClick += [self, accepted] {
        if (self) self->Choose(accepted);
    };
    return button;
}

void DesktopAdDialog::Choose(bool accepted) {
    if (answered_) return;  // a second press before the dialog is gone
    answered_ = true;
    for (auto* b : {BTN_Watch.get(), BTN_Close.get(), BTN_Consent.get(), BTN_Decline.get()})
        if (b) b->SetInteractable(false);
    engine::Object::Destroy(gameObject());
    // The callback moves to a local, so the member is already empty when it runs. A moved-from
    // std::function is in an unspecified state, hence the explicit null on the next line.
    Answer answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    if (answer) answer(accepted);
}

void DesktopAdDialog::OnDestroy() {
    // If the answer opened a new dialog, g_current already points to that one and must stay when
    // the old one is destroyed.
    if (g_current.get() == this) g_current.reset();
}

void DesktopAdDialog::Reflect(engine::FieldVisitor& v) {
    v.Field("BTN_Watch", BTN_Watch);
    v.Field("BTN_Close", BTN_Close);
    v.Field("BTN_Consent", BTN_Consent);
    v.Field("BTN_Decline", BTN_Decline);
}

}  // namespace platform::ads
