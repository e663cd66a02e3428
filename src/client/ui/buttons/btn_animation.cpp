/*
 * Start takes the object's animation and collider and launches one coroutine, which fills the
 * empty static clip slots in the order press, rest, release and adds the clips to this button's
 * animation under their short names. OnPress looks a clip up by that name, so a press during the
 * load may find nothing to play, while the collider still grows. The coroutine holds the button
 * weakly across its waits and ends when the button is gone.
 */
#include "client/ui/buttons/btn_animation.h"

#include <array>

#include "client/core/versions/commons.h"
#include "client/resources/manager/coroutine_param.h"
#include "client/resources/manager/resource_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

void BtnAnimation::ResetStatics() {
  AnxiaClip.reset();
  NormalClip.reset();
  SongkaiClip.reset();
}

void BtnAnimation::Start() {
  auto owner = gameObject();
  _btnAnimation = owner->GetComponent<engine::Animation>();
  _btnBoxCollision = owner->GetComponent<engine::BoxCollider>();
  if (_btnBoxCollision) _btnBoxCollisionOldSize = _btnBoxCollision->size;
  Commons::StartCoroutine(LoadClips(SharedAs<BtnAnimation>()));
}

engine::Task BtnAnimation::LoadClips(std::weak_ptr<BtnAnimation> self) {
  {
    auto button = self.lock();
    if (!engine::Alive(button) || !engine::Alive(button->_btnAnimation)) co_return;
  }
  struct Shared {
    std::shared_ptr<engine::AnimationClip>* clip;
    const std::string* path;
    const std::string* name;
  };
  const std::array<Shared, 3> clips{{{&AnxiaClip, &kPressPath, &kPressClip},
                                     {&NormalClip, &kRestPath, &kRestClip},
                                     {&SongkaiClip, &kReleasePath, &kReleaseClip}}};
  // Never released by the idle release.
  auto record = std::make_shared<CoroutineParam>();
  record->restype = CS::LOCAL_RES_TYPE::UNKNOWN;
  for (const auto& shared : clips) {
    // A clip destroyed with its bundle (a full clear) counts as not loaded.
    if (!engine::Alive(*shared.clip)) {
      co_await ResourceManager::GetInstance().LoadResource(*shared.path, record, false, false, false, true, extension);
      auto loaded = std::dynamic_pointer_cast<engine::AnimationClip>(record->param);
      // A clip that fails to load ends the whole loop, so those after it are not tried. Its slot
      // stays empty, and the next button to start asks for it again.
      if (!engine::Alive(self.lock()) || !loaded) co_return;
      *shared.clip = loaded;
      // The same record serves the next path; a clip left here could pass for the result of a load
      // that delivered nothing.
      record->param = nullptr;
    }
    auto button = self.lock();
    if (engine::Alive(button) && engine::Alive(button->_btnAnimation)) {
      button->_btnAnimation->AddClip(*shared.clip, *shared.name);
    }
  }
}

void BtnAnimation::OnPress(bool isPressed) {
  if (!engine::Alive(_btnAnimation)) return;
  const std::string& clip = isPressed ? kPressClip : kReleaseClip;
  if (_btnAnimation->GetClip(clip)) _btnAnimation->Play(clip);
  if (!engine::Alive(_btnBoxCollision)) return;
  // A press multiplies the current size, while a release assigns the size stored at start, so
  // rounding never builds up over many presses.
  _btnBoxCollision->size = isPressed ? _btnBoxCollision->size * kPressedScale : _btnBoxCollisionOldSize;
}

void BtnAnimation::OnEnable() {
  if (auto own = transform()) own->set_localScale(engine::Vector3::one());
}

void BtnAnimation::OnDisable() {
  if (auto own = transform()) {
    own->set_localScale(engine::Vector3::one());
    own->set_localEulerAngles(engine::Vector3::zero());
  }
}
