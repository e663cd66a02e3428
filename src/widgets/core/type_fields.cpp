#include "widgets/core/type_fields.h"

#include "engine/assets/texture.h"
#include "engine/core/type_registry.h"
#include "widgets/sprites/atlas.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/core/panel.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/text/label.h"

namespace widgets {
namespace {

using engine::Component;
using engine::FieldInfo;
using nlohmann::json;

json ToJson(engine::Color c) { return json::array({c.r, c.g, c.b, c.a}); }
engine::Color ColorFrom(const json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}

// A value field through a getter and setter of the component.
template <typename T, typename Get, typename Set>
FieldInfo Property(std::string name, Get get, Set set) {
  return FieldInfo{std::move(name),
                   [get](const Component& c) { return json(get(static_cast<const T&>(c))); },
                   [set](Component& c, const json& j) { set(static_cast<T&>(c), j); }, nullptr, nullptr};
}

template <typename T>
std::vector<FieldInfo> WidgetFields() {
  return {
      Property<T>("width", [](const T& w) { return w.width(); }, [](T& w, const json& j) { w.set_width(j.get<int32_t>()); }),
      Property<T>("height", [](const T& w) { return w.height(); }, [](T& w, const json& j) { w.set_height(j.get<int32_t>()); }),
      Property<T>("depth", [](const T& w) { return w.depth(); }, [](T& w, const json& j) { w.set_depth(j.get<int32_t>()); }),
      Property<T>("pivot", [](const T& w) { return static_cast<int32_t>(w.pivot()); },
                  [](T& w, const json& j) { w.set_pivot(static_cast<Pivot>(j.get<int32_t>())); }),
      FieldInfo{"color", [](const Component& c) { return ToJson(static_cast<const T&>(c).color()); },
                [](Component& c, const json& j) { static_cast<T&>(c).set_color(ColorFrom(j)); }, nullptr, nullptr},
  };
}

template <typename T>
void Register(const char* name, std::vector<FieldInfo> fields) {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<T>(name, std::move(fields)));
}

}  // namespace

void RegisterTypeFields() {
  Register<Root>("GlivRoot", {engine::ValueField("manualWidth", &Root::manualWidth),
                              engine::ValueField("manualHeight", &Root::manualHeight)});
  Register<Panel>("GlivPanel",
                  {Property<Panel>("depth", [](const Panel& p) { return p.depth(); },
                                   [](Panel& p, const json& j) { p.set_depth(j.get<int32_t>()); }),
                   Property<Panel>("alpha", [](const Panel& p) { return p.alpha(); },
                                   [](Panel& p, const json& j) { p.set_alpha(j.get<float>()); }),
                   Property<Panel>("clipping", [](const Panel& p) { return static_cast<int32_t>(p.clipping()); },
                                   [](Panel& p, const json& j) { p.set_clipping(static_cast<Clipping>(j.get<int32_t>())); }),
                   FieldInfo{"clipRegion",
                             [](const Component& c) {
                               const ClipRegion r = static_cast<const Panel&>(c).baseClipRegion();
                               return json::array({r.x, r.y, r.width, r.height});
                             },
                             [](Component& c, const json& j) {
                               static_cast<Panel&>(c).set_baseClipRegion(
                                   {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.at(3).get<float>()});
                             },
                             nullptr, nullptr}});
  Register<Widget>("GlivWidget", WidgetFields<Widget>());
  auto spriteFields = WidgetFields<Sprite>();
  spriteFields.push_back(Property<Sprite>("spriteName", [](const Sprite& s) { return s.spriteName(); },
                                          [](Sprite& s, const json& j) { s.set_spriteName(j.get<std::string>()); }));
  spriteFields.push_back(Property<Sprite>("type", [](const Sprite& s) { return static_cast<int32_t>(s.type()); },
                                          [](Sprite& s, const json& j) { s.set_type(static_cast<BasicSprite::Type>(j.get<int32_t>())); }));
  spriteFields.push_back(FieldInfo{"atlas", nullptr, nullptr,
                                   [](const Component& c) -> std::shared_ptr<engine::Object> { return static_cast<const Sprite&>(c).atlas(); },
                                   [](Component& c, std::shared_ptr<engine::Object> o) {
                                     static_cast<Sprite&>(c).set_atlas(std::dynamic_pointer_cast<Atlas>(std::move(o)));
                                   }});
  Register<Sprite>("GlivSprite", std::move(spriteFields));
  auto textureFields = WidgetFields<TextureWidget>();
  textureFields.push_back(FieldInfo{"mainTexture", nullptr, nullptr,
                                    [](const Component& c) -> std::shared_ptr<engine::Object> {
                                      return static_cast<const TextureWidget&>(c).mainTexture();
                                    },
                                    [](Component& c, std::shared_ptr<engine::Object> o) {
                                      static_cast<TextureWidget&>(c).set_mainTexture(
                                          std::dynamic_pointer_cast<engine::Texture2D>(std::move(o)));
                                    }});
  Register<TextureWidget>("GlivTexture", std::move(textureFields));
  auto labelFields = WidgetFields<Label>();
  labelFields.push_back(Property<Label>("text", [](const Label& l) { return l.text(); },
                                        [](Label& l, const json& j) { l.set_text(j.get<std::string>()); }));
  labelFields.push_back(Property<Label>("fontSize", [](const Label& l) { return l.fontSize(); },
                                        [](Label& l, const json& j) { l.set_fontSize(j.get<int32_t>()); }));
  labelFields.push_back(Property<Label>("overflow", [](const Label& l) { return static_cast<int32_t>(l.overflowMethod()); },
                                        [](Label& l, const json& j) { l.set_overflowMethod(static_cast<Label::Overflow>(j.get<int32_t>())); }));
  Register<Label>("GlivLabel", std::move(labelFields));
  Register<ProgressBar>("GlivProgressBar", {Property<ProgressBar>("value", [](const ProgressBar& b) { return b.value(); },
                                                                  [](ProgressBar& b, const json& j) { b.set_value(j.get<float>()); })});
}

}  // namespace widgets
