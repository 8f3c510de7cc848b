/*
 * Keeps the tables that map names to scene builders, templates and asset loaders. Scene builders
 * are only stored and looked up here, while Load runs a template's builder on first use and
 * returns the same object for as long as it lives. Registering a name again replaces its earlier
 * entry.
 */
#include "platform/core/Scene.h"

#include "platform/log/Log.h"

namespace ss {
namespace {
std::unordered_map<std::string, SceneManager::Builder>& Builders() {
  static std::unordered_map<std::string, SceneManager::Builder> b;
  return b;
}
struct TemplateSlot {
  Resources::TemplateBuilder builder;
  // Reads as null once the object is destroyed, which makes the next Load build another.
  Ref<GameObject> built;
};
std::unordered_map<std::string, TemplateSlot>& Templates() {
  static std::unordered_map<std::string, TemplateSlot> t;
  return t;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }

const SceneManager::Builder* SceneManager::FindBuilder(const std::string& name) {
  auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : &it->second;
}

bool SceneManager::Has(const std::string& name) { return FindBuilder(name) != nullptr; }

void Resources::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
  // The empty Ref makes the next Load use the new builder even if the name was loaded before.
  Templates()[name] = {std::move(builder), {}};
}

GameObject* Resources::Load(const std::string& name) {
  auto it = Templates().find(name);
  if (it == Templates().end()) {
    Log::Error("Resources: nothing named \"" + name + "\" is registered");
    return nullptr;
  }
  if (GameObject* built = it->second.built.get()) return built;
  GameObject* obj = it->second.builder();
  if (!obj) return nullptr;
  obj->SetActive(false);
  DontDestroyOnLoad(obj);
  it->second.built = obj;
  return obj;
}

void Resources::ResetTemplates() {
  // Builders stay registered, so a later Load can build each template again.
  for (auto& [name, slot] : Templates()) slot.built.reset();
}

std::unordered_map<std::string, std::function<std::any()>>& Resources::AssetLoaders() {
  static std::unordered_map<std::string, std::function<std::any()>> a;
  return a;
}

void Resources::MissingAsset(const std::string& name) {
  Log::Error("Resources: no asset named \"" + name + "\" of that type is registered");
}

}  // namespace ss
