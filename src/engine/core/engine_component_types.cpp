// The engine's own component types in the type registry, with their editor-set fields. Fields that would
// hold an animation clip, an animator controller, an engine sprite or a render texture are left out: the
// bundles carry no such assets, so no template could set them.

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/assets/material.h"
#include "engine/audio/audio_source.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// Builds the fields the renderer types have in common. Each call returns a new vector, so a caller
// can append its own fields without changing another type's list.
template <typename T>
std::vector<FieldInfo> RendererFields() {
  // The materials go through a getter and setter pair. Both accessors are named through Renderer,
  // so the concrete type T has to be passed explicitly. sortingOrder is bound as a plain Renderer
  // member and its entry is the same for each T.
  return {ReferenceListProperty<T>("sharedMaterials", &Renderer::sharedMaterials, &Renderer::set_sharedMaterials),
          ValueField<Renderer>("sortingOrder", &Renderer::sortingOrder)};
}

}  // namespace

// Registers one description per component type. An entry ties a type name and its field names,
// given as text, to C++ member pointers. Nothing links the two spellings: renaming a member leaves
// its key as it was, while editing a string changes the name the field is known by. A new value
// field needs an entry here, and a FieldCodec specialisation if the general one cannot convert its
// type.
void RegisterEngineComponentTypes(TypeRegistry& registry) {
  // These entries take pointers to data members, so writing one stores the value directly and no
  // Camera setter runs.
  registry.Register(TypeRegistry::Describe<Camera>(
      "Camera",
      {ValueField("orthographic", &Camera::orthographic), ValueField("orthographicSize", &Camera::orthographicSize),
       ValueField("fieldOfView", &Camera::fieldOfView), ValueField("nearClipPlane", &Camera::nearClipPlane),
       ValueField("farClipPlane", &Camera::farClipPlane), ValueField("depth", &Camera::depth),
       ValueField("cullingMask", &Camera::cullingMask), ValueField("clearFlags", &Camera::clearFlags),
       ValueField("backgroundColor", &Camera::backgroundColor), ValueField("rect", &Camera::rect)}));
  // These fields pass a getter and a setter instead of a data member, so a value written from a
  // template goes through the same set_ method that code would call. clip refers to another
  // object, hence the reference variant.
  registry.Register(TypeRegistry::Describe<AudioSource>(
      "AudioSource", {PropertyField<AudioSource>("volume", &AudioSource::volume, &AudioSource::set_volume),
                      PropertyField<AudioSource>("pitch", &AudioSource::pitch, &AudioSource::set_pitch),
                      PropertyField<AudioSource>("loop", &AudioSource::loop, &AudioSource::set_loop),
                      PropertyField<AudioSource>("playOnAwake", &AudioSource::playOnAwake, &AudioSource::set_playOnAwake),
                      ReferenceProperty<AudioSource>("clip", &AudioSource::clip, &AudioSource::set_clip)}));
  // loop and playOnAwake share their names with the AudioSource fields but are plain members here,
  // so writing them has no side effect.
  registry.Register(TypeRegistry::Describe<ParticleSystem>(
      "ParticleSystem",
      {ValueField("loop", &ParticleSystem::loop), ValueField("playOnAwake", &ParticleSystem::playOnAwake),
       ValueField("duration", &ParticleSystem::duration), ValueField("maxParticles", &ParticleSystem::maxParticles),
       ValueField("startLifetime", &ParticleSystem::startLifetime), ValueField("startSpeed", &ParticleSystem::startSpeed),
       ValueField("startSize", &ParticleSystem::startSize), ValueField("startColor", &ParticleSystem::startColor),
       ValueField("emissionRate", &ParticleSystem::emissionRate),
       ValueField("emitDirection", &ParticleSystem::emitDirection)}));
  // isTrigger is bound through Collider, so that class is named explicitly, while center and size
  // take theirs from the BoxCollider pointers.
  registry.Register(TypeRegistry::Describe<BoxCollider>(
      "BoxCollider", {ValueField<Collider>("isTrigger", &Collider::isTrigger), ValueField("center", &BoxCollider::center),
                      ValueField("size", &BoxCollider::size)}));
  // Adds nothing to the shared renderer fields, so the helper's vector is passed on as it is.
  registry.Register(TypeRegistry::Describe<MeshRenderer>("MeshRenderer", RendererFields<MeshRenderer>()));
  // The renderers with fields of their own start from the shared list and append to it, which puts
  // sharedMaterials and sortingOrder first.
  auto spriteRenderer = RendererFields<SpriteRenderer>();
  spriteRenderer.push_back(ValueField("color", &SpriteRenderer::color));
  spriteRenderer.push_back(ValueField("flipX", &SpriteRenderer::flipX));
  spriteRenderer.push_back(ValueField("flipY", &SpriteRenderer::flipY));
  // The finished list is given up here, so further fields must be appended before this line.
  registry.Register(TypeRegistry::Describe<SpriteRenderer>("SpriteRenderer", std::move(spriteRenderer)));
  registry.Register(TypeRegistry::Describe<Animation>(
      "Animation",
      {ValueField("playAutomatically", &Animation::playAutomatically), ValueField("wrapMode", &Animation::wrapMode)}));
  registry.Register(TypeRegistry::Describe<Animator>("Animator", {ValueField("speed", &Animator::speed)}));
  // Field names belong to their type: Light and Camera both have a cullingMask, each bound to its
  // own member.
  registry.Register(TypeRegistry::Describe<Light>(
      "Light", {ValueField("type", &Light::type), ValueField("color", &Light::color),
                ValueField("intensity", &Light::intensity), ValueField("range", &Light::range),
                ValueField("spotAngle", &Light::spotAngle), ValueField("cullingMask", &Light::cullingMask)}));
  registry.Register(TypeRegistry::Describe<Rigidbody>(
      "Rigidbody", {ValueField("mass", &Rigidbody::mass), ValueField("drag", &Rigidbody::drag),
                    ValueField("angularDrag", &Rigidbody::angularDrag), ValueField("useGravity", &Rigidbody::useGravity),
                    ValueField("isKinematic", &Rigidbody::isKinematic)}));
  auto skinned = RendererFields<SkinnedMeshRenderer>();
  // rootBone points at another object instead of holding a value, so it needs a reference field.
  // Unlike the AudioSource clip, it is bound to the member itself, without a setter.
  skinned.push_back(ReferenceField("rootBone", &SkinnedMeshRenderer::rootBone));
  skinned.push_back(ValueField("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen));
  registry.Register(TypeRegistry::Describe<SkinnedMeshRenderer>("SkinnedMeshRenderer", std::move(skinned)));
  auto line = RendererFields<LineRenderer>();
  line.push_back(ValueField("startWidth", &LineRenderer::startWidth));
  line.push_back(ValueField("endWidth", &LineRenderer::endWidth));
  line.push_back(ValueField("startColor", &LineRenderer::startColor));
  line.push_back(ValueField("endColor", &LineRenderer::endColor));
  line.push_back(ValueField("useWorldSpace", &LineRenderer::useWorldSpace));
  line.push_back(ValueField("loop", &LineRenderer::loop));
  registry.Register(TypeRegistry::Describe<LineRenderer>("LineRenderer", std::move(line)));
  // startWidth and endWidth repeat names from LineRenderer but bind to TrailRenderer's members, so
  // a change to one list does not carry over to the other.
  auto trail = RendererFields<TrailRenderer>();
  trail.push_back(ValueField("time", &TrailRenderer::time));
  trail.push_back(ValueField("startWidth", &TrailRenderer::startWidth));
  trail.push_back(ValueField("endWidth", &TrailRenderer::endWidth));
  trail.push_back(ValueField("minVertexDistance", &TrailRenderer::minVertexDistance));
  trail.push_back(ValueField("emitting", &TrailRenderer::emitting));
  trail.push_back(ValueField("autodestruct", &TrailRenderer::autodestruct));
  registry.Register(TypeRegistry::Describe<TrailRenderer>("TrailRenderer", std::move(trail)));
}

}  // namespace engine
