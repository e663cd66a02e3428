/*
 * Changes cameras and places children for the UI templates, each class working alone.
 * UpdateCenterShowChild has shared state: CacheDic maps an object's address to a weak pointer to
 * its row, which lets Get reuse a living row and obliges a row to remove its entry when it ends.
 * UpdateView restarts a row and collects its children, and Update places them frame by frame.
 * CustomTable works on demand instead: Awake notes the first place and Reposition lays the cells
 * out from there.
 */
#include "client/ui/screenfit/layout_helpers.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"

// --- SetUICamera

void SetUICamera::Start() {
  uiCamera = engine::Camera::main();
  if (!uiCamera) return;
  uiCamera->clearFlags = engine::CameraClearFlags::SolidColor;
  uiCamera->backgroundColor = engine::Color::black();
}

void SetUICamera::OnDestroy() {
  if (!engine::Alive(uiCamera)) return;
  // Untagged: it stops being the main camera, so whoever looks next finds the scene's own one.
  if (auto object = uiCamera->gameObject()) object->set_tag("Untagged");
  // Depth is a fixed value, not what the camera had before Start, and the black background colour
  // stays.
  uiCamera->clearFlags = engine::CameraClearFlags::Depth;
  widgets::EventCamera::set_currentCamera(uiCamera);
}

// --- UpdateCenterShowChild

std::shared_ptr<UpdateCenterShowChild> UpdateCenterShowChild::Get(const std::shared_ptr<engine::SceneObject>& go,
                                                                  float time, float padding) {
  std::shared_ptr<UpdateCenterShowChild> row;
  if (auto it = CacheDic.find(go.get()); it != CacheDic.end()) row = it->second.lock();
  // Covers an object with no entry, an expired pointer and a destroyed row alike; the new row
  // overwrites the old entry.
  if (!engine::Alive(row)) {
    row = go->AddComponent<UpdateCenterShowChild>();
    CacheDic[go.get()] = row;
  }
  row->UpdateView(time, padding);
  return row;
}

void UpdateCenterShowChild::UpdateView(float time, float padding) {
  // Without this reset TryGetUiWidget would return early and keep the previous children.
  m_init = false;
  m_update = false;
  m_time = 0;
  m_deathTime = time;
  m_padding = padding;
  TryGetUiWidget();
  m_update = true;
}

void UpdateCenterShowChild::TryGetUiWidget() {
  if (m_init) return;
  mChilds.clear();
  for (const auto& child : gameObject()->children()) {
    // Activity is checked only while collecting: a child shown later joins at the next UpdateView,
    // and one hidden later keeps its room.
    if (!child->activeSelf()) continue;
    if (auto widget = child->GetComponent<widgets::Widget>()) mChilds.push_back(widget);
  }
  m_init = true;
}

void UpdateCenterShowChild::Start() {
  // A row that UpdateView has never started stays idle.
  if (!m_update) return;
  auto object = gameObject();
  if (!CacheDic.contains(object.get())) CacheDic[object.get()] = SharedAs<UpdateCenterShowChild>();
  // Collects again, so children added between Get and the first frame are included; the clock
  // restarts at zero too.
  UpdateView(m_deathTime, m_padding);
}

void UpdateCenterShowChild::Update() {
  if (!m_update) return;
  // The count is made signed before the subtraction, since an unsigned 0 - 1 would wrap to a huge
  // gap.
  m_width = m_padding * static_cast<float>(static_cast<int32_t>(mChilds.size()) - 1);
  for (const auto& widget : mChilds) {
    if (engine::Alive(widget)) m_width += static_cast<float>(widget->width());
  }
  m_useWidth = 0;
  for (const auto& widget : mChilds) {
    if (!engine::Alive(widget)) continue;
    const float width = static_cast<float>(widget->width());
    auto t = widget->transform();
    m_pos = t->localPosition();
    // Converts a left edge into a centre around zero. Widths 60 and 40 with padding 20 total 120:
    // the first lands at 0 - 60 + 30 = -30, the second at 80 - 60 + 20 = 40.
    m_pos.x = m_useWidth - m_width * 0.5f + width * 0.5f;
    t->set_localPosition(m_pos);
    m_useWidth += width + m_padding;
  }
  if (m_time < m_deathTime) {
    m_time += engine::World::Current().time().deltaTime;
    if (m_deathTime <= m_time) {
      // The entry goes first, so a later Get builds a new row instead of restarting this one.
      LeaveCache();
      m_update = false;
      engine::World::Current().Destroy(SharedAs<engine::Object>());
    }
  }
}

void UpdateCenterShowChild::LeaveCache() {
  auto it = CacheDic.find(gameObject().get());
  // The entry may already belong to a newer row on the same object, which must stay cached.
  if (it != CacheDic.end() && it->second.lock().get() == this) CacheDic.erase(it);
}

void UpdateCenterShowChild::OnDestroy() {
  if (gameObject()) LeaveCache();
}

// --- CustomTable

void CustomTable::Awake() {
  CachedWenkBehaviour::Awake();
  // Read once: moving FirstTra later does not move the table, because Reposition puts the first
  // cell back here.
  if (FirstTra) firstPos = FirstTra->localPosition();
  CollectChildren();
}

void CustomTable::CollectChildren() {
  AllChildTraList.clear();
  auto own = transform();
  for (int32_t i = 0; i < own->childCount(); ++i) AllChildTraList.push_back(own->GetChild(i));
}

void CustomTable::Reposition(bool rebuildChildList) {
  // Without a rebuild, children added since the last collection are left out; destroyed ones are
  // skipped below.
  if (rebuildChildList) CollectChildren();
  ShowChildTraList.clear();
  for (const auto& child : AllChildTraList) {
    if (!engine::Alive(child)) continue;
    if (!HideInactive || child->gameObject()->activeSelf()) ShowChildTraList.push_back(child);
  }
  // A template with no columns lays one column rather than dividing by zero.
  const size_t columns = static_cast<size_t>(std::max(Columns, 1));
  // Each place derives from a cell placed earlier in this pass, so the order must be ascending.
  for (size_t i = 0; i < ShowChildTraList.size(); ++i) {
    engine::Vector3 place = firstPos;
    // With three cells to a column, cells 1 and 2 go below their predecessor, while cell 3 takes
    // the place of cell 0 moved right by CellWidth. Only cell 0 keeps the z of firstPos.
    if (i > 0 && (i < columns || i % columns != 0)) {
      const engine::Vector3 previous = ShowChildTraList[i - 1]->localPosition();
      place = {previous.x, previous.y - CellHeight, 0};
    } else if (i > 0) {
      const engine::Vector3 left = ShowChildTraList[i - columns]->localPosition();
      place = {left.x + CellWidth, left.y, 0};
    }
    ShowChildTraList[i]->set_localPosition(place);
  }
}

// --- CStaticObject

void CStaticObject::Awake() { engine::World::Current().DontDestroyOnLoad(gameObject()); }
