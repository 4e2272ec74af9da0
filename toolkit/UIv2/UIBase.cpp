/*
 * Finds a screen's buttons and toggles by running its own Reflect with a visitor that only looks
 * at field names. PartCollector passes each matching component to a callback set up in
 * HookButtons, which subscribes to it and records it in hooked_. That record makes repeated calls
 * cheap to reason about: parts already wired are skipped, and parts that appeared since are added.
 * Events then reach the screen through its virtual OnButtonEvent and OnToggleEvent.
 */
#include "toolkit/UIv2/UIBase.h"

#include <functional>
#include <string_view>

#include "engine/resources/Reflect.h"
#include "engine/ui/Selectable.h"

namespace Korvane::UIv2 {

namespace {

// Walks a holder's field list and reports every button or toggle reference under a BTN_ / TGL_
// name (a list takes the name after its LIST_ prefix; groups pass nothing down).
class PartCollector final : public engine::FieldVisitor {
public:
    std::function<void(engine::Component*, bool toggleName)> found;

    bool reading() const override { return false; }

    using FieldVisitor::Field;
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, long long&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, double&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, engine::Vector2&) override {}
    void Field(const char*, engine::Vector3&) override {}
    void Field(const char*, engine::Vector4&) override {}
    void Field(const char*, engine::Quaternion&) override {}
    void Field(const char*, engine::Color&) override {}
    void Field(const char*, engine::Rect&) override {}
    void Field(const char*, nlohmann::ordered_json&) override {}

protected:
    void EnumField(const char*, long long&, std::type_index) override {}
    void ObjectRefField(const char*, std::function<void(engine::GameObject*)>,
                        std::function<engine::GameObject*()>) override {}
    void AssetField(const char*, std::type_index, std::function<bool(std::shared_ptr<engine::Asset>)>,
                    std::function<std::shared_ptr<engine::Asset>()>) override {}
    void ComponentRefField(const char* name, std::type_index, std::function<bool(engine::Component*)>,
                           std::function<engine::Component*()> get) override {
        // List elements arrive with an empty name and are judged by the name of their list. For a
        // field LIST_BTN_Tab, each unnamed element counts as BTN_Tab.
        const std::string_view n = *name ? std::string_view(name) : listName_;
        const bool button = n.starts_with("BTN_"), toggle = n.starts_with("TGL_");
        if (!button && !toggle) return;
        // Unset references are passed over, so a later HookButtons call can still pick them up
        // once they are bound.
        if (engine::Component* c = get()) found(c, toggle);
    }
    void RecordField(const char*, std::function<void(engine::FieldVisitor&)> visit) override {
        const std::string saved = listName_;
        // Cleared so that an unnamed reference inside a group is not taken for an element of the
        // list around it, then restored for the elements that follow.
        listName_.clear();
        visit(*this);
        listName_ = saved;
    }
    void ListField(const char* name, std::function<size_t()> size, std::function<void(size_t)>,
                   std::function<void(engine::FieldVisitor&, size_t)> element) override {
        std::string_view n = name;
        if (n.starts_with("LIST_")) n.remove_prefix(5);
        const std::string saved = listName_;
        for (size_t i = 0, count = size(); i < count; ++i) {
            listName_ = n;
            element(*this, i);
        }
        listName_ = saved;
    }

private:
    std::string listName_;
};

}  // namespace

void UIBase::OnButtonEvent(engine::Button* /*button*/) {}
void UIBase::OnToggleEvent(engine::Toggle* /*toggle*/) {}

void UIBase::Awake() { HookButtons(); }
void UIBase::OnEnable() { HookButtons(); }

int UIBase::HookButtons() {
    // Entries whose target is gone are dropped first, so the duplicate check below compares live
    // parts only.
    std::erase_if(hooked_, [](const Hooked& h) { return !h.target; });
    int added = 0;
    PartCollector collector;
    collector.found = [&](engine::Component* c, bool toggleName) {
        auto* sel = dynamic_cast<engine::Selectable*>(c);
        if (!sel) return;
        // The same button may sit in two fields, or in a field and a list. It is wired once, under
        // the first name that reaches it.
        for (const auto& h : hooked_)
            if (h.target.get() == sel) return;
        // The handler outlives this call and may outlive the screen, so it holds a Ref and checks
        // it on every event.
        engine::Ref<UIBase> self(this);
        Hooked h{engine::Ref<engine::Selectable>(sel), 0};
        // Name and type must agree. A toggle in a BTN_ field or a button in a TGL_ field is
        // neither wired nor counted.
        if (auto* button = dynamic_cast<engine::Button*>(sel); button && !toggleName) {
            h.token = button->onClick.Add([self, button] {
                if (auto* s = self.get()) s->OnButtonEvent(button);
            });
        } else if (auto* toggle = dynamic_cast<engine::Toggle*>(sel); toggle && toggleName) {
            h.token = toggle->onValueChanged.Add([self, toggle](bool) {
                if (auto* s = self.get()) s->OnToggleEvent(toggle);
            });
        } else {
            return;
        }
        hooked_.push_back(std::move(h));
        ++added;
    };
    // The collector calls found without testing it, so the callback has to be set before this walk
    // begins.
    Reflect(collector);
    return added;
}

}  // namespace Korvane::UIv2
