#pragma once
// The motion effects, value and frame tweens, render order, camera effects, scene followers and the
// engine's animation curve: their registration routines, called from the registry's order.

#include "luabind/registrar.h"

namespace binder {
// Root module: TweenValue.
void RegisterTweenValue(luabind::Registrar& r);

// The lazily bound types, each added at its place in the preload order.
void AddAnimationCurvePreload(luabind::Registrar& r);
void AddKeyframePreload(luabind::Registrar& r);
void AddGlivTrackSceneObjPreload(luabind::Registrar& r);
void AddBGCameraPreload(luabind::Registrar& r);
void AddFlyObjectPreload(luabind::Registrar& r);
void AddSyncRendererQueuePreload(luabind::Registrar& r);
void AddFrameLerpAlphaPreload(luabind::Registrar& r);
void AddFrameLerpPositionPreload(luabind::Registrar& r);
void AddFrameLerpScalePreload(luabind::Registrar& r);
void AddFrameLerpTweenerPreload(luabind::Registrar& r);
void AddBackGroundColorChangePreload(luabind::Registrar& r);
void AddGlivFollowSceneObjPreload(luabind::Registrar& r);
void AddIconMoveHandlerPreload(luabind::Registrar& r);
void AddMoveEffectPreload(luabind::Registrar& r);
void AddCameraGrabTexturePreload(luabind::Registrar& r);

void RegisterAnimationCurve(luabind::Registrar& r);
void RegisterKeyframe(luabind::Registrar& r);
void RegisterGlivTrackSceneObj(luabind::Registrar& r);
void RegisterBGCamera(luabind::Registrar& r);
void RegisterFlyObject(luabind::Registrar& r);
void RegisterSyncRendererQueue(luabind::Registrar& r);
void RegisterFrameLerpAlpha(luabind::Registrar& r);
void RegisterFrameLerpPosition(luabind::Registrar& r);
void RegisterFrameLerpScale(luabind::Registrar& r);
void RegisterFrameLerpTweener(luabind::Registrar& r);
void RegisterBackGroundColorChange(luabind::Registrar& r);
void RegisterGlivFollowSceneObj(luabind::Registrar& r);
void RegisterIconMoveHandler(luabind::Registrar& r);
void RegisterMoveEffect(luabind::Registrar& r);
void RegisterCameraGrabTexture(luabind::Registrar& r);
}  // namespace binder
