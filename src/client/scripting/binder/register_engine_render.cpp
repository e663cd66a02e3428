// The engine's render, physics, particle, light and animation types ("OstavEngine"), each bound lazily by
// its opener (register_preloads.cpp).

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "luabind/object_translator.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using engine::Camera;

// Returns the shared_ptr by value, so the caller gets its own share in the texture, and an empty
// pointer when the field is empty. It is the getter half of the targetTexture pair that
// RegisterCamera binds.
std::shared_ptr<engine::RenderTexture> CameraTarget(const Camera* c) { return c->targetTexture; }
// Takes its own share of the texture and moves it into the field, so the camera keeps the texture
// alive even after the script drops its handle. An empty pointer clears the target.
void CameraSetTarget(Camera* c, std::shared_ptr<engine::RenderTexture> t) { c->targetTexture = std::move(t); }
// This wrapper and the three below name one exact signature with the camera as the first
// parameter. A function pointer used as a template argument carries no default arguments and
// cannot be an overloaded name, so the wrapper settles which call is meant. The point comes in by
// value, so the argument is left unchanged and the result is a new vector.
engine::Vector3 CameraWorldToScreen(const Camera* c, engine::Vector3 p) { return c->WorldToScreenPoint(p); }
engine::Vector3 CameraScreenToWorld(const Camera* c, engine::Vector3 p) { return c->ScreenToWorldPoint(p); }
engine::Vector3 CameraWorldToViewport(const Camera* c, engine::Vector3 p) { return c->WorldToViewportPoint(p); }
engine::Vector3 CameraViewportToWorld(const Camera* c, engine::Vector3 p) { return c->ViewportToWorldPoint(p); }
float CameraPixelWidth(const Camera* c) { return c->pixelWidth(); }
float CameraPixelHeight(const Camera* c) { return c->pixelHeight(); }
std::shared_ptr<engine::Texture2D> NewTexture(int32_t w, int32_t h) { return std::make_shared<engine::Texture2D>(w, h); }
std::shared_ptr<engine::RenderTexture> NewRenderTexture(int32_t w, int32_t h, int32_t depth) {
  return std::make_shared<engine::RenderTexture>(w, h, depth);
}
// Passes LoadImage's bool on, so a script can branch on the outcome instead of assuming that the
// texture has changed.
bool TextureLoadImage(engine::Texture2D* t, const std::vector<uint8_t>& bytes) { return t->LoadImage(bytes); }
// Hands the encoded image back as a byte vector of its own, separate from the texture, which is
// only read here.
std::vector<uint8_t> TextureEncode(const engine::Texture2D* t) { return t->EncodeToPNG(); }
int32_t RenderTextureWidth(const engine::RenderTexture* t) { return t->width(); }
int32_t RenderTextureHeight(const engine::RenderTexture* t) { return t->height(); }
float MaterialGetFloat(const engine::Material* m, const std::string& name) { return m->GetFloat(name).value_or(0.0f); }
// SetProperty takes its value as a plain argument. The float parameter here fixes the type that is
// passed, whatever kind of number the script supplied.
void MaterialSetFloat(engine::Material* m, const std::string& name, float v) { m->SetProperty(name, v); }
bool MaterialHasProperty(const engine::Material* m, const std::string& name) { return m->HasProperty(name); }
// The setter half of sharedMaterial. Assignment goes through set_sharedMaterial rather than
// straight to a field, so whatever that method does on a change also happens for scripts.
void RendererSetShared(engine::Renderer* r, std::shared_ptr<engine::Material> m) { r->set_sharedMaterial(std::move(m)); }
// Calls Play with the name alone, while AnimationPlayMode adds a mode. Two wrappers are needed
// because each bound function has one fixed parameter list.
bool AnimationPlayName(engine::Animation* a, const std::string& name) { return a->Play(name); }
// Only the name is passed, so a script cannot choose any other cross-fade setting through this
// binding.
void AnimationCrossFade(engine::Animation* a, const std::string& name) { a->CrossFade(name); }
// The clip comes first and the name second, which is the order scripts must follow too. The
// wrapper's share of the clip is moved on into AddClip, so clip must not be used after that call.
void AnimationAddClip(engine::Animation* a, std::shared_ptr<engine::AnimationClip> clip, const std::string& name) {
  a->AddClip(std::move(clip), name);
}
std::shared_ptr<engine::AnimationClip> AnimationGetClip(const engine::Animation* a, const std::string& name) {
  return a->GetClip(name);
}
// Returns a shared handle to the state rather than a copy of its values, so what a script writes
// to fields such as speed or weight lands in the state object itself. Handles from separate calls
// are compared by SameReference.
std::shared_ptr<engine::AnimationState> AnimationGetState(const engine::Animation* a, const std::string& name) {
  return a->GetState(name);
}
bool AnimationIsPlaying(const engine::Animation* a, const std::string& name) { return a->IsPlaying(name); }
void AnimationStop(engine::Animation* a) { a->Stop(); }
std::string StateName(const engine::AnimationState* s) { return s->name(); }
float StateLength(const engine::AnimationState* s) { return s->length(); }
// All three arguments are forwarded, so the state is chosen by hash and not by name. A script gets
// the hash for a name from AnimatorHash.
void AnimatorPlayHash(engine::Animator* a, int32_t hash, int32_t layer, float time) { a->Play(hash, layer, time); }
// Reduces the state info to its fullPathHash, so scripts deal with one integer and need no binding
// for the info type. The value identifies the state by its full path, so compare it with the hash
// of a full path rather than of a bare state name.
int32_t AnimatorCurrentHash(const engine::Animator* a, int32_t layer) {
  return a->GetCurrentAnimatorStateInfo(layer).fullPathHash;
}
// Has no Animator parameter because StringToHash is static: the hash depends on the string and not
// on a particular animator.
int32_t AnimatorHash(const std::string& name) { return engine::Animator::StringToHash(name); }
void ParticlesPlay(engine::ParticleSystem* p) { p->Play(); }
void ParticlesStop(engine::ParticleSystem* p) { p->Stop(); }
void ParticlesClear(engine::ParticleSystem* p) { p->Clear(); }
// The longer form of AnimationPlayName, bound under the same script name. The mode is one of the
// values that RegisterPlayMode exposes.
bool AnimationPlayMode(engine::Animation* a, const std::string& name, engine::PlayMode mode) { return a->Play(name, mode); }
// Takes a QueueMode where AnimationPlayMode takes a PlayMode. They are separate enum types, so
// values of one do not stand in for the other.
bool AnimationPlayQueued(engine::Animation* a, const std::string& name, engine::QueueMode mode) {
  return a->PlayQueued(name, mode);
}
engine::TextureFormat TextureFormatOf(const engine::Texture2D* t) { return t->textureFormat(); }
int32_t TextureBaseWidth(const engine::Texture* t) { return t->width(); }
int32_t TextureBaseHeight(const engine::Texture* t) { return t->height(); }
// Getter for positionCount. It is paired with LineSetPositionCount so that a script's assignment
// runs set_positionCount instead of writing a member directly.
int32_t LinePositionCount(const engine::LineRenderer* l) { return l->positionCount(); }
void LineSetPositionCount(engine::LineRenderer* l, int32_t n) { l->set_positionCount(n); }

// Equality of tracked references: the same state behind both handles.
int SameReference(lua_State* L) {
  // Lua passes the two operands of == at stack slots 1 and 2. ToBox may give null for a value that
  // is not a boxed object, which is why both results are tested before use.
  const luabind::ObjectBox* a = luabind::ObjectTranslator::ToBox(L, 1);
  const luabind::ObjectBox* b = luabind::ObjectTranslator::ToBox(L, 2);
  // Compares the object pointers and not the boxes, so two separate boxes around one state are
  // equal: boxes A and B that both hold pointer P give true. If either operand has no box the
  // answer is false, even when both lack one. The ternary is there because lua_pushboolean takes
  // an int.
  lua_pushboolean(L, a != nullptr && b != nullptr && a->ptr == b->ptr ? 1 : 0);
  // The return value of a Lua C function is the number of results it leaves on the stack, here the
  // one boolean.
  return 1;
}

}  // namespace

// Scripts find members by the string given here, so changing a string breaks them without any
// compile error, while a renamed C++ member fails to build. Settings bound with Variable can be
// written. The pixel sizes and aspect are ReadOnly, so scripts cannot assign them. targetTexture
// uses NullableVariable because its shared_ptr may be empty.
void RegisterCamera(luabind::Registrar& r) {
  r.BeginClass<Camera, engine::Behaviour>("Camera")
      .Variable<&Camera::orthographic>("orthographic")
      .Variable<&Camera::orthographicSize>("orthographicSize")
      .Variable<&Camera::fieldOfView>("fieldOfView")
      .Variable<&Camera::nearClipPlane>("nearClipPlane")
      .Variable<&Camera::farClipPlane>("farClipPlane")
      .Variable<&Camera::depth>("depth")
      .Variable<&Camera::cullingMask>("cullingMask")
      .Variable<&Camera::clearFlags>("clearFlags")
      .Variable<&Camera::backgroundColor>("backgroundColor")
      .NullableVariable<&CameraTarget, &CameraSetTarget>("targetTexture")
      .ReadOnly<&Camera::main>("main")
      .ReadOnly<&CameraPixelWidth>("pixelWidth")
      .ReadOnly<&CameraPixelHeight>("pixelHeight")
      .ReadOnly<&Camera::aspect>("aspect")
      .Function<&CameraWorldToScreen>("WorldToScreenPoint")
      .Function<&CameraScreenToWorld>("ScreenToWorldPoint")
      .Function<&CameraWorldToViewport>("WorldToViewportPoint")
      .Function<&CameraViewportToWorld>("ViewportToWorldPoint")
      .Function<&Camera::Render>("Render")
      .EndClass();
}
// Binds its own width and height through wrappers that take a RenderTexture, although the base
// Texture binds the same two names. The constructor's integers are width, height and depth, in
// that order.
void RegisterRenderTexture(luabind::Registrar& r) {
  r.BeginClass<engine::RenderTexture, engine::Texture>("RenderTexture")
      .Constructor<engine::RenderTexture, int32_t, int32_t, int32_t>()
      .ReadOnly<&RenderTextureWidth>("width")
      .ReadOnly<&RenderTextureHeight>("height")
      .Function<&engine::RenderTexture::Create>("Create")
      .Function<&engine::RenderTexture::Release>("Release")
      .EndClass();
  (void)NewRenderTexture;
}
// Does not list width and height, which are bound on its base, Texture. The constructor takes
// width and height only, so a script cannot pick a format when creating a texture, and format
// itself can only be read.
void RegisterTexture2D(luabind::Registrar& r) {
  r.BeginClass<engine::Texture2D, engine::Texture>("Texture2D")
      .Constructor<engine::Texture2D, int32_t, int32_t>()
      .ReadOnly<&TextureFormatOf>("format")
      .Function<&engine::Texture2D::GetPixel>("GetPixel")
      .Function<&engine::Texture2D::SetPixel>("SetPixel")
      .Function<&engine::Texture2D::Apply>("Apply")
      .Function<&TextureLoadImage>("LoadImage")
      .Function<&TextureEncode>("EncodeToPNG")
      .EndClass();
  (void)NewTexture;
}
// renderQueue is bound as a getter and setter pair, so an assignment runs set_renderQueue. Shader
// values are reached by name through the three functions, and of these only float values can be
// read or written.
void RegisterMaterial(luabind::Registrar& r) {
  r.BeginClass<engine::Material, engine::Object>("Material")
      .Variable<&engine::Material::renderQueue, &engine::Material::set_renderQueue>("renderQueue")
      .Function<&MaterialGetFloat>("GetFloat")
      .Function<&MaterialSetFloat>("SetFloat")
      .Function<&MaterialHasProperty>("HasProperty")
      .EndClass();
}
// sharedMaterial can be assigned and may be empty, while material can only be read. A script that
// wants to swap the material therefore has to assign sharedMaterial.
void RegisterRenderer(luabind::Registrar& r) {
  r.BeginClass<engine::Renderer, engine::Behaviour>("Renderer")
      .NullableVariable<&engine::Renderer::sharedMaterial, &RendererSetShared>("sharedMaterial")
      .Variable<&engine::Renderer::sortingOrder>("sortingOrder")
      .ReadOnly<&engine::Renderer::material>("material")
      .EndClass();
}
// Adds no members. The entry gives the type its own script name and ties it to Renderer, where the
// shared members are bound.
void RegisterMeshRenderer(luabind::Registrar& r) {
  r.BeginClass<engine::MeshRenderer, engine::Renderer>("MeshRenderer").EndClass();
}
void RegisterSpriteRenderer(luabind::Registrar& r) {
  r.BeginClass<engine::SpriteRenderer, engine::Renderer>("SpriteRenderer")
      .Variable<&engine::SpriteRenderer::color>("color")
      .Variable<&engine::SpriteRenderer::flipX>("flipX")
      .Variable<&engine::SpriteRenderer::flipY>("flipY")
      .EndClass();
}
void RegisterCollider(luabind::Registrar& r) {
  r.BeginClass<engine::Collider, engine::Behaviour>("Collider").Variable<&engine::Collider::isTrigger>("isTrigger").EndClass();
}
void RegisterBoxCollider(luabind::Registrar& r) {
  r.BeginClass<engine::BoxCollider, engine::Collider>("BoxCollider")
      .Variable<&engine::BoxCollider::center>("center")
      .Variable<&engine::BoxCollider::size>("size")
      .EndClass();
}
// Play is bound twice under one name, once with a name and once with a name and a PlayMode, so the
// two calls differ in argument count. isPlaying and IsPlaying are also separate entries: the first
// is a property of the whole component, the second a function that asks about one named clip. Lua
// names are case-sensitive, so they do not collide.
void RegisterAnimation(luabind::Registrar& r) {
  r.BeginClass<engine::Animation, engine::WenkBehaviour>("Animation")
      .NullableVariable<&engine::Animation::clip>("clip")
      .Variable<&engine::Animation::playAutomatically>("playAutomatically")
      .ReadOnly<&engine::Animation::isPlaying>("isPlaying")
      .Function<&AnimationPlayName>("Play")
      .Function<&AnimationCrossFade>("CrossFade")
      .Function<&AnimationAddClip>("AddClip")
      .Function<&AnimationGetClip>("GetClip")
      .Function<&AnimationGetState>("GetState")
      .Function<&AnimationIsPlaying>("IsPlaying")
      .Function<&AnimationStop>("Stop")
      .Function<&engine::Animation::GetClipCount>("GetClipCount")
      .Function<&AnimationPlayMode>("Play")
      .Function<&AnimationPlayQueued>("PlayQueued")
      .Variable<&engine::Animation::wrapMode>("wrapMode")
      .EndClass();
}
// length is writable on a clip, unlike the length of an AnimationState, which is ReadOnly.
void RegisterAnimationClip(luabind::Registrar& r) {
  r.BeginClass<engine::AnimationClip, engine::Object>("AnimationClip")
      .Variable<&engine::AnimationClip::length>("length")
      .Variable<&engine::AnimationClip::frameRate>("frameRate")
      .EndClass();
}
// Registers the same __eq as its base TrackedReference, so states compare by the object behind
// them whichever of the two types a handle carries. normalizedTime goes through a setter, while
// time is bound as a single member. The name, length and clip of a state are fixed as far as
// scripts are concerned.
void RegisterAnimationState(luabind::Registrar& r) {
  r.BeginClass<engine::AnimationState, engine::TrackedReference>("AnimationState")
      .RawFunction("__eq", SameReference)
      .Variable<&engine::AnimationState::layer>("layer")
      .Variable<&engine::AnimationState::wrapMode>("wrapMode")
      .Variable<&engine::AnimationState::blendMode>("blendMode")
      .Variable<&engine::AnimationState::time>("time")
      .Variable<&engine::AnimationState::speed>("speed")
      .Variable<&engine::AnimationState::weight>("weight")
      .Variable<&engine::AnimationState::enabled>("enabled")
      .Variable<&engine::AnimationState::normalizedTime, &engine::AnimationState::set_normalizedTime>("normalizedTime")
      .ReadOnly<&StateName>("name")
      .ReadOnly<&StateLength>("length")
      .ReadOnly<&engine::AnimationState::clip>("clip")
      .EndClass();
}
// States are addressed by integer hash throughout: StringToHash makes one, Play takes one and
// GetCurrentStateHash returns one. The last name exists only on the script side and maps to
// AnimatorCurrentHash.
void RegisterAnimator(luabind::Registrar& r) {
  r.BeginClass<engine::Animator, engine::WenkBehaviour>("Animator")
      .NullableVariable<&engine::Animator::runtimeAnimatorController, &engine::Animator::set_runtimeAnimatorController>(
          "runtimeAnimatorController")
      .Variable<&engine::Animator::speed>("speed")
      .Function<&AnimatorPlayHash>("Play")
      .Function<&AnimatorCurrentHash>("GetCurrentStateHash")
      .Function<&AnimatorHash>("StringToHash")
      .EndClass();
}
// Whether the system is playing and how many particles it has can only be read. Scripts change
// them indirectly through Play, Stop, Clear and Emit.
void RegisterParticleSystem(luabind::Registrar& r) {
  r.BeginClass<engine::ParticleSystem, engine::WenkBehaviour>("ParticleSystem")
      .Variable<&engine::ParticleSystem::loop>("loop")
      .Variable<&engine::ParticleSystem::maxParticles>("maxParticles")
      .Variable<&engine::ParticleSystem::emissionRate>("emissionRate")
      .ReadOnly<&engine::ParticleSystem::isPlaying>("isPlaying")
      .ReadOnly<&engine::ParticleSystem::particleCount>("particleCount")
      .Function<&ParticlesPlay>("Play")
      .Function<&ParticlesStop>("Stop")
      .Function<&ParticlesClear>("Clear")
      .Function<&engine::ParticleSystem::Emit>("Emit")
      .EndClass();
}
// Each script name is paired with its C++ enumerator by hand, with no numbers repeated here, so
// renumbering the enum needs no edit. A new enumerator stays out of reach by name until a line is
// added.
void RegisterClearFlags(luabind::Registrar& r) {
  using F = engine::CameraClearFlags;
  r.BeginEnum<F>("CameraClearFlags")
      .EnumValue("Skybox", F::Skybox)
      .EnumValue("SolidColor", F::SolidColor)
      .EnumValue("Depth", F::Depth)
      .EnumValue("Nothing", F::Nothing)
      .EndEnum();
}
void RegisterTexture(luabind::Registrar& r) {
  r.BeginClass<engine::Texture, engine::Object>("Texture")
      .ReadOnly<&TextureBaseWidth>("width")
      .ReadOnly<&TextureBaseHeight>("height")
      .EndClass();
}
// The one class in these bindings that names no base type. Its only member is the __eq that
// AnimationState also registers.
void RegisterTrackedReference(luabind::Registrar& r) {
  r.BeginClass<engine::TrackedReference>("TrackedReference").RawFunction("__eq", SameReference).EndClass();
}
// position and rotation are getter and setter pairs, so assigning them runs set_position or
// set_rotation, while velocity and the other settings are bound as single members. MovePosition
// and MoveRotation are separate calls, not other spellings of those assignments.
void RegisterRigidbody(luabind::Registrar& r) {
  using engine::Rigidbody;
  r.BeginClass<Rigidbody, engine::Component>("Rigidbody")
      .Variable<&Rigidbody::mass>("mass")
      .Variable<&Rigidbody::drag>("drag")
      .Variable<&Rigidbody::angularDrag>("angularDrag")
      .Variable<&Rigidbody::useGravity>("useGravity")
      .Variable<&Rigidbody::isKinematic>("isKinematic")
      .Variable<&Rigidbody::velocity>("velocity")
      .Variable<&Rigidbody::angularVelocity>("angularVelocity")
      .Variable<&Rigidbody::position, &Rigidbody::set_position>("position")
      .Variable<&Rigidbody::rotation, &Rigidbody::set_rotation>("rotation")
      .Function<&Rigidbody::MovePosition>("MovePosition")
      .Function<&Rigidbody::MoveRotation>("MoveRotation")
      .EndClass();
}
void RegisterSkinnedMeshRenderer(luabind::Registrar& r) {
  using engine::SkinnedMeshRenderer;
  r.BeginClass<SkinnedMeshRenderer, engine::Renderer>("SkinnedMeshRenderer")
      .Variable<&SkinnedMeshRenderer::rootBone>("rootBone")
      .Variable<&SkinnedMeshRenderer::updateWhenOffscreen>("updateWhenOffscreen")
      .EndClass();
}
void RegisterLight(luabind::Registrar& r) {
  using engine::Light;
  r.BeginClass<Light, engine::Behaviour>("Light")
      .Variable<&Light::type>("type")
      .Variable<&Light::color>("color")
      .Variable<&Light::intensity>("intensity")
      .Variable<&Light::range>("range")
      .Variable<&Light::spotAngle>("spotAngle")
      .Variable<&Light::cullingMask>("cullingMask")
      .EndClass();
}
// positionCount goes through the two free wrappers, and the widths and colours are bound as single
// members. Single points are read and written by GetPosition and SetPosition, so a script does not
// receive the whole point list as one value.
void RegisterLineRenderer(luabind::Registrar& r) {
  using engine::LineRenderer;
  r.BeginClass<LineRenderer, engine::Renderer>("LineRenderer")
      .Variable<&LinePositionCount, &LineSetPositionCount>("positionCount")
      .Variable<&LineRenderer::startWidth>("startWidth")
      .Variable<&LineRenderer::endWidth>("endWidth")
      .Variable<&LineRenderer::startColor>("startColor")
      .Variable<&LineRenderer::endColor>("endColor")
      .Variable<&LineRenderer::useWorldSpace>("useWorldSpace")
      .Variable<&LineRenderer::loop>("loop")
      .Function<&LineRenderer::GetPosition>("GetPosition")
      .Function<&LineRenderer::SetPosition>("SetPosition")
      .EndClass();
}
void RegisterTrailRenderer(luabind::Registrar& r) {
  using engine::TrailRenderer;
  r.BeginClass<TrailRenderer, engine::Renderer>("TrailRenderer")
      .Variable<&TrailRenderer::time>("time")
      .Variable<&TrailRenderer::startWidth>("startWidth")
      .Variable<&TrailRenderer::endWidth>("endWidth")
      .Variable<&TrailRenderer::minVertexDistance>("minVertexDistance")
      .Variable<&TrailRenderer::emitting>("emitting")
      .Variable<&TrailRenderer::autodestruct>("autodestruct")
      .Function<&TrailRenderer::Clear>("Clear")
      .EndClass();
}
void RegisterLightType(luabind::Registrar& r) {
  using T = engine::LightType;
  r.BeginEnum<T>("LightType")
      .EnumValue("Spot", T::Spot)
      .EnumValue("Directional", T::Directional)
      .EnumValue("Point", T::Point)
      .EnumValue("Area", T::Area)
      .EndEnum();
}
void RegisterBlendMode(luabind::Registrar& r) {
  using M = engine::AnimationBlendMode;
  r.BeginEnum<M>("AnimationBlendMode").EnumValue("Blend", M::Blend).EnumValue("Additive", M::Additive).EndEnum();
}
void RegisterQueueMode(luabind::Registrar& r) {
  using M = engine::QueueMode;
  r.BeginEnum<M>("QueueMode").EnumValue("CompleteOthers", M::CompleteOthers).EnumValue("PlayNow", M::PlayNow).EndEnum();
}
// These are the values for the third parameter of AnimationPlayMode, the two-argument Play that
// scripts see.
void RegisterPlayMode(luabind::Registrar& r) {
  using M = engine::PlayMode;
  r.BeginEnum<M>("PlayMode").EnumValue("StopSameLayer", M::StopSameLayer).EnumValue("StopAll", M::StopAll).EndEnum();
}
void RegisterWrapMode(luabind::Registrar& r) {
  using M = engine::WrapMode;
  r.BeginEnum<M>("WrapMode")
      .EnumValue("Default", M::Default)
      .EnumValue("Once", M::Once)
      .EnumValue("Loop", M::Loop)
      .EnumValue("PingPong", M::PingPong)
      .EnumValue("ClampForever", M::ClampForever)
      .EndEnum();
}
// These are the values that TextureFormatOf returns for Texture2D's format. A format without a
// line here has no name that a script can compare against.
void RegisterTextureFormat(luabind::Registrar& r) {
  using F = engine::TextureFormat;
  r.BeginEnum<F>("TextureFormat")
      .EnumValue("Alpha8", F::Alpha8)
      .EnumValue("RGB24", F::RGB24)
      .EnumValue("RGBA32", F::RGBA32)
      .EnumValue("ARGB32", F::ARGB32)
      .EndEnum();
}

}  // namespace binder
