#pragma once
// Layout helpers of the UI templates: the camera switch that makes the main camera clear to black while a
// screen is shown, a row that centres its active children (for a limited time or for ever), the
// column-first grid the scripts re-lay, an object that survives scene loads, and three data-only types.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class SceneObject;
class Transform;
}  // namespace engine

namespace widgets {
class Widget;
}

// At start the main camera clears to black; at destruction it clears depth only again, becomes the UI
// toolkit's current event camera and is left "Untagged" (no longer the main camera).
class SetUICamera final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "SetUICamera"; }
  std::shared_ptr<engine::Camera> uiCamera;

 protected:
  void Start() override;
  void OnDestroy() override;
};

// Lays its active child widgets out as a centred row with a gap, every frame, until its lifetime (0 or less:
// none) has passed in scaled time; then it destroys itself and the children stay where they are.
class UpdateCenterShowChild final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "UpdateCenterShowChild"; }

  // The object's row (made and cached on first use), started as UpdateView.
  static std::shared_ptr<UpdateCenterShowChild> Get(const std::shared_ptr<engine::SceneObject>& go, float time,
                                                    float padding);
  void UpdateView(float time, float padding);
  static void ResetStatics() { CacheDic.clear(); }

  bool m_init = false;
  bool m_update = false;
  float m_time = 0;
  float m_deathTime = 0;
  float m_padding = 0;
  std::vector<std::shared_ptr<widgets::Widget>> mChilds;
  static inline std::map<const engine::SceneObject*, std::weak_ptr<UpdateCenterShowChild>> CacheDic;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void TryGetUiWidget();
  void LeaveCache();
  engine::Vector3 m_pos;
  float m_width = 0;
  float m_useWidth = 0;
};

// Places the children in columns of `Columns` cells from the first cell's place downwards, then the next
// column to the right.
class CustomTable final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override { return "CustomTable"; }

  std::shared_ptr<engine::Transform> FirstTra;
  int32_t Columns = 4;
  float CellWidth = 100;
  float CellHeight = 100;
  bool HideInactive = true;
  engine::Vector3 firstPos;
  std::vector<std::shared_ptr<engine::Transform>> AllChildTraList;
  std::vector<std::shared_ptr<engine::Transform>> ShowChildTraList;

  void Reposition(bool rebuildChildList);

 protected:
  void Awake() override;

 private:
  void CollectChildren();
};

// At creation its object is marked to survive scene loads.
class CStaticObject final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "CStaticObject"; }

 protected:
  void Awake() override;
};

// Data for the templates; nothing reads them.
class AnchorTag final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "AnchorTag"; }
  engine::Vector3 anchor;
};

class AnchorTarger final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "AnchorTarger"; }
  std::vector<std::shared_ptr<widgets::Widget>> anchorTarget;
};

class FindAtlas {};
