/*
 * Both components run the same cycle: OnEnable resets the polling state, Update calls
 * RefreshRendererQ while onEnable is set, and that hands over to the shared Poll. Poll decides
 * whether to wait, write or stop, and works directly on the component's onEnable and lastQ. The
 * two kinds differ in how they log a missing widget and in where the offset comes from, which they
 * pass in as lambdas. Both are also registered here by name, with the fields a template may set.
 */
#include "client/ui/render_order/sync_renderer_queue.h"

#include <stdexcept>
#include <string>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/component_fields.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/renderer.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/widget.h"

namespace {

using TemplatePlugins::Log::LogManager;

constexpr const char* kTargetMissing = "SyncRenderer Target Is Null   {0}";

// Describes the record list to the template system through three functions: one writes it as JSON,
// one reads it back, and one copies it from one component to another.
engine::FieldInfo OffsetRecordsField() {
  using nlohmann::json;
  return engine::RecordField<SyncRendererQueue_OffSets>(
      "renderers",
      [](const SyncRendererQueue_OffSets& c, engine::TemplateReferenceWriter& writer) {
        json list = json::array();
        for (const auto& record : c.renderers) {
          list.push_back({{"renderer", engine::WriteReference(writer, record.renderer)}, {"offset", record.offset}});
        }
        return list;
      },
      [](SyncRendererQueue_OffSets& c, const json& list, engine::TemplateReferenceReader& reader) {
        if (!list.is_array()) throw json::type_error::create(302, "expected an array of renderer records", &list);
        std::vector<RendererOffSetData> records;
        for (const auto& item : list) {
          // Both keys may be absent: the renderer is then read from a JSON null and the offset is
          // 0.
          records.push_back({engine::ReadReference<engine::Renderer>(reader, item.value("renderer", json())),
                             item.value("offset", 0)});
        }
        // Assigned after the whole list has been read, so an exception on a bad record leaves the
        // component's old list in place.
        c.renderers = std::move(records);
      },
      [](SyncRendererQueue_OffSets& to, const SyncRendererQueue_OffSets& from, const engine::ObjectRemap& remap) {
        to.renderers.clear();
        // The remap turns a reference into the copied tree into its counterpart in the copy; the
        // offset is taken over as it is.
        for (const auto& record : from.renderers) to.renderers.push_back({remap.Map(record.renderer), record.offset});
      });
}

const bool kSyncRendererQueueRegistered = [] {
  using engine::ValueField;
  auto& registry = engine::TypeRegistry::Instance();
  // lastQ and onEnable are not listed, because they are running state that OnEnable sets afresh.
  registry.Register(engine::TypeRegistry::Describe<CS::SyncRendererQueue>(
      "SyncRendererQueue", {engine::LiveReferenceListField("renderers", &CS::SyncRendererQueue::renderers),
                            engine::ReferenceField("target_widget", &CS::SyncRendererQueue::target_widget),
                            ValueField("offset", &CS::SyncRendererQueue::offset),
                            ValueField("isUpdate", &CS::SyncRendererQueue::isUpdate)}));
  registry.Register(engine::TypeRegistry::Describe<SyncRendererQueue_OffSets>(
      "SyncRendererQueue_OffSets", {OffsetRecordsField(),
                                    engine::ReferenceField("target_widget", &SyncRendererQueue_OffSets::target_widget),
                                    ValueField("isUpdate", &SyncRendererQueue_OffSets::isUpdate)}));
  return true;
}();

// The queue plus an offset, kept in range.
int32_t Offset(int32_t queue, int32_t offset) {
  // A double holds the sum of two int32_t values exactly, so nothing overflows before the result
  // is brought into range.
  return engine::SaturatingToInt32(static_cast<double>(queue) + static_cast<double>(offset));
}

// Skips a missing renderer or material, so the callers' loops go on with the rest. The shared
// material is written, so renderers that share one end up with the queue written last.
void SetQueue(const std::shared_ptr<engine::Renderer>& renderer, int32_t queue) {
  if (!engine::Alive(renderer)) return;
  if (auto material = renderer->sharedMaterial()) material->set_renderQueue(queue);
}

// One poll of both kinds: stops on a missing widget (after `logMissing` in verbose mode), waits for the
// draw call and the renderers, applies a changed queue through `apply`, and stops after one refresh
// without `isUpdate`.
template <typename LogMissing, typename Apply>
void Poll(const std::shared_ptr<widgets::Widget>& widget, bool hasRenderers, bool isUpdate, bool& onEnable,
          int32_t& lastQ, LogMissing logMissing, Apply apply) {
  if (!engine::Alive(widget)) {
    if (BaseConfig::debugOutPut) logMissing();
    onEnable = false;
    return;
  }
  const auto& drawCall = widget->drawCall();
  // Leaves onEnable set, so even a component without isUpdate keeps polling until there is a draw
  // call to read.
  if (!drawCall || !hasRenderers) return;
  const int32_t queue = drawCall->renderQueue();
  if (queue != lastQ) {
    apply(queue);
    lastQ = queue;
  }
  if (!isUpdate) onEnable = false;
}

}  // namespace

namespace CS {

const char* SyncRendererQueue::TypeName() const { return "SyncRendererQueue"; }

void SyncRendererQueue::OnEnable() {
  // Makes a queue such as 3005 count as changed at the first poll, so the materials are written
  // again after an enable even if the draw call kept its number.
  lastQ = 0;
  onEnable = true;
}

void SyncRendererQueue::Update() {
  if (onEnable) RefreshRendererQ();
}

void SyncRendererQueue::RefreshRendererQ() {
  Poll(
      target_widget, renderers != nullptr, isUpdate, onEnable, lastQ,
      [this] {
        LogManager::GetInstance().info(kTargetMissing,
                                       TemplatePlugins::Utility::SceneHelperFunc::GetHierarchyDir(transform()));
      },
      [this](int32_t queue) {
        // The list can be dereferenced here because Poll calls this only when hasRenderers was
        // true; an empty list passes that check and writes nothing.
        for (const auto& renderer : *renderers) SetQueue(renderer, Offset(queue, offset));
      });
}

void SyncRendererQueue::SetRenderersFromCompArray(const std::shared_ptr<ComponentList>& comps) {
  if (!comps) throw std::invalid_argument("SetRenderersFromCompArray: no list");
  auto list = std::make_shared<RendererList>();
  list->reserve(comps->size());
  for (size_t i = 0; i < comps->size(); ++i) {
    const auto& component = (*comps)[i];
    auto renderer = std::dynamic_pointer_cast<engine::Renderer>(component);
    // The cast gives null both for an empty entry and for a wrong type; checking component as well
    // separates the two.
    if (component && !renderer) {
      throw std::invalid_argument("SetRenderersFromCompArray: element " + std::to_string(i) + " is a " +
                                  component->TypeName() + ", not a renderer");
    }
    list->push_back(std::move(renderer));
  }
  // Replaced only after every element has passed. lastQ is kept, so the new renderers are written
  // at the next queue change or enable.
  renderers = std::move(list);
}

}  // namespace CS

const char* SyncRendererQueue_OffSets::TypeName() const { return "SyncRendererQueue_OffSets"; }

void SyncRendererQueue_OffSets::OnEnable() {
  lastQ = 0;
  onEnable = true;
}

void SyncRendererQueue_OffSets::Update() {
  if (onEnable) RefreshRendererQ();
}

void SyncRendererQueue_OffSets::RefreshRendererQ() {
  // The records are a plain vector member, so unlike the list pointer of the other component there
  // is nothing to wait for.
  Poll(
      target_widget, true, isUpdate, onEnable, lastQ,
      [this] { LogManager::GetInstance().error(kTargetMissing, gameObject()->name()); },
      [this](int32_t queue) {
        for (const auto& record : renderers) SetQueue(record.renderer, Offset(queue, record.offset));
      });
}
