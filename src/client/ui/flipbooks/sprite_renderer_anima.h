#pragma once
// A flip-book over a list of sprites on the engine's sprite renderer, on the sheet flip-book's clock:
// each enable shows sprite 0 at once and continues from where the book stopped, Delay ticks later; after
// PlayCount passes (0 or less: endless) the renderer's sprite is cleared one frame time later. An empty
// list does nothing. Its four settings are the scripts' to read and write. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace CS {

class SpriteRendererAnima final : public engine::WenkBehaviour {
 public:
  using SpriteList = std::vector<std::shared_ptr<engine::Sprite>>;

  const char* TypeName() const override { return "SpriteRendererAnima"; }

  int32_t FPS = 0;
  // A live list: the scripts change the one the book plays. An absent list plays nothing.
  std::shared_ptr<SpriteList> splist = std::make_shared<SpriteList>();
  int32_t PlayCount = 0;
  int32_t Delay = 0;
  float timer = 0;
  int32_t index = 1;
  int32_t count = 0;
  // The renderer; found on the own object when enabled, when not set.
  std::shared_ptr<engine::SpriteRenderer> sp;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  int32_t Frames() const { return splist ? static_cast<int32_t>(splist->size()) : 0; }
  engine::Task ClearPicture(float after);
};

}  // namespace CS
