#pragma once
// Scenes are built by code: a builder registered under a name creates the scene's
// objects. Loading takes effect at the end of the frame; objects marked to survive
// loads (single-instance services) are kept.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Engine.h"

namespace ss {

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void Register(const std::string& name, Builder builder);
  static const Builder* FindBuilder(const std::string& name);
  static bool Has(const std::string& name);
  // Deferred to the end of the current frame.
  static void LoadScene(const std::string& name) { Engine::Get().RequestSceneLoad(name); }
  static const std::string& activeSceneName() { return Engine::Get().activeSceneName(); }
};

// Templates and assets by name. A template is built on first use into an inactive object
// that survives scene loads; callers Instantiate it. Assets are shared data records.
class Resources {
 public:
  using TemplateBuilder = std::function<GameObject*()>;
  static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
  // Null (and an error line) when nothing is registered under the name.
  static GameObject* Load(const std::string& name);

  template <class T>
  static void RegisterAsset(const std::string& name, std::function<std::shared_ptr<T>()> loader) {
    AssetLoaders()[name] = [loader = std::move(loader)]() -> std::any { return loader(); };
  }
  template <class T>
  static std::shared_ptr<T> LoadAsset(const std::string& name) {
    auto it = AssetLoaders().find(name);
    if (it == AssetLoaders().end()) {
      MissingAsset(name);
      return nullptr;
    }
    try {
      return std::any_cast<std::shared_ptr<T>>(it->second());
    } catch (const std::bad_any_cast&) {
      MissingAsset(name);
      return nullptr;
    }
  }
  // Forgets built templates (their objects belong to an engine that is going away).
  static void ResetTemplates();

 private:
  static std::unordered_map<std::string, std::function<std::any()>>& AssetLoaders();
  static void MissingAsset(const std::string& name);
};

// For single-instance services that survive scene loads: the first instance claims the
// slot and survives; a second one (made by a later load) removes its object.
template <class T>
bool ClaimSingleInstance(T*& slot, T* self) {
  if (slot && slot != self && Ref<T>(slot)) {
    Destroy(self->gameObject());
    return false;
  }
  slot = self;
  DontDestroyOnLoad(self->gameObject());
  return true;
}

// The same with the slot kept as a weak handle: it reads as empty once the instance is
// gone (its engine torn down, or destroyed by hand), where a raw slot would dangle.
template <class T>
bool ClaimSingleInstance(Ref<T>& slot, T* self) {
  if (T* live = slot.get(); live && live != self) {
    Destroy(self->gameObject());
    return false;
  }
  slot = self;
  DontDestroyOnLoad(self->gameObject());
  return true;
}

}  // namespace ss
