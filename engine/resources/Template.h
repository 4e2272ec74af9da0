#pragma once
// Object templates and scene files: one JSON format (see engine/resources/README.md).
//
//     auto t = engine::Resources::Load<engine::Template>("UI/LobbyView");
//     auto* view = t ? engine::InstantiateAs<LobbyView>(*t, canvas) : nullptr;
//
// Instantiation builds the whole tree suspended, resolves references by path inside it, binds
// the generated screens' BTN_/GO_/... fields by name, and only then activates it, so Awake and
// OnEnable see a complete tree. Schema errors are logged once per template, naming the file,
// the object path and the field; the faulty field (or unknown component) is skipped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Reflect.h"

namespace engine {

class Template : public Asset {
public:
    // Parses the text of a template or scene file; null with `error` set when it is neither.
    // `file` names it in error messages ("UI/LobbyView.json").
    static std::shared_ptr<Template> Parse(std::string_view text, std::string file, std::string& error);

    const std::string& file() const { return file_; }
    // A scene file: {"roots": [...]}; a template is one object tree.
    bool isScene() const { return scene_; }
    // The root object nodes (one for a template).
    const nlohmann::ordered_json& roots() const { return roots_; }

private:
    friend struct TemplateBuilder;
    std::string file_;
    nlohmann::ordered_json roots_;
    bool scene_ = false;
    mutable bool reported_ = false;  // schema errors are logged on the first instantiation only
};

// Transform kinds other than the plain Transform, keyed by their block in the file ("rect").
// `reflect` reads (and, for clones, writes) the block's fields.
using TransformFactory = std::function<std::unique_ptr<Transform>()>;
using TransformReflect = std::function<void(Transform&, FieldVisitor&)>;
bool RegisterTransformKind(const std::string& key, TransformFactory create, TransformReflect reflect);

GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
inline GameObject* Instantiate(const std::shared_ptr<Template>& t, Transform* parent = nullptr) {
    return t ? Instantiate(*t, parent) : nullptr;
}

// Builds the tree and checks its root before anything wakes up: null (nothing activated, the
// clone destroyed) when `accept` says no.
GameObject* InstantiateChecked(const Template& t, Transform* parent, const std::function<bool(GameObject*)>& accept);

// The requested component of the template's root; null, and the clone destroyed, when missing.
template <class T>
T* InstantiateAs(const Template& t, Transform* parent = nullptr) {
    GameObject* go =
        InstantiateChecked(t, parent, [](GameObject* root) { return root->GetComponent<T>() != nullptr; });
    return go ? go->GetComponent<T>() : nullptr;
}
template <class T>
T* InstantiateAs(const std::shared_ptr<Template>& t, Transform* parent = nullptr) {
    return t ? InstantiateAs<T>(*t, parent) : nullptr;
}

// Clones a live object and its children through their Reflect fields. References into the
// original's tree point into the clone; references outside it stay as they were. Components of
// unregistered types cannot be cloned (logged, skipped). Without a parent the clone takes the
// original's world position and rotation.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// Clones the component's object and returns the clone's matching component.
Component* InstantiateComponent(Component* original, Transform* parent);
template <class T>
    requires(std::is_base_of_v<Component, T>)
T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(InstantiateComponent(original, parent));
}

// Places a scene file's roots into the scene being loaded (the active one).
void BuildSceneFromTemplate(const Template& sceneFile);
// A build-list entry whose scene is the file at `resourcePath` ("scenes/Main").
SceneEntry RegisterSceneFile(std::string sceneName, std::string resourcePath);

}  // namespace engine
