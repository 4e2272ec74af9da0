#pragma once
// What the screen generator (an editor tool) reads: token keys paired with class names, and the
// tokens it skips. Nothing in the running game uses these.
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"

namespace Korvane::UIv2 {

class IClickEventable;

struct TokenData {
    std::string Key;
    std::string ClassName;
    std::string Namespace;
    void Reflect(engine::FieldVisitor& v);
};

class UIGeneratorSettings : public engine::SettingsAsset {
public:
    static constexpr const char* ResourcePath = "UIv2/UIGeneratorSettings";

    const std::vector<TokenData>& TokenDataList() const { return _tokenDataList; }
    const std::vector<std::string>& IgnoreTokenList() const { return _ignoreTokenList; }

    // Loaded on first access and kept; null (with an error line) while the asset is missing.
    static std::shared_ptr<UIGeneratorSettings> Instance();
    static void ResetForTests();

    void Reflect(engine::FieldVisitor& v) override;

private:
    std::vector<TokenData> _tokenDataList;
    std::vector<std::string> _ignoreTokenList;
};

// Holds the one screen the generator is looking at.
class AssignHelper {
public:
    static bool MountUI(IClickEventable* screen);
    static void UnmountUI(IClickEventable* screen);
    static IClickEventable* Mounted();

private:
    static inline IClickEventable* mounted_ = nullptr;
};

}  // namespace Korvane::UIv2
