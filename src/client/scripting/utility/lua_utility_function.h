#pragma once
// The scripts' helper library: static helpers, one script call each, that address engine objects by their
// ids in the object-id registry and hand plain numbers and texts back (conventions in
// lua_utility_conventions.h). Helpers that load start frame-stepped tasks on the common task host and answer
// through the call-back global "OstavCallBack.OstavCallBack" with the script's action id, or through a
// script function. Switches from scripts are integers, 1 meaning true. Main thread.
//
// Each family lives in its own source file, named after the family (lua_utility_function_<family>.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/text/tick_date_time.h"
#include "engine/core/math.h"
#include "engine/tasks/task.h"
#include "luabind/function_handle.h"
#include "luabind/type_object.h"

class LuaByteDataBuffer;
struct lua_State;
namespace engine {
class AudioClip;
class Component;
class Object;
class SceneObject;
class Transform;
}  // namespace engine

class LuaUtilityFunction {
 public:
  using Bytes = std::shared_ptr<std::vector<uint8_t>>;
  // A script function given the bytes of a file read.
  using BytesReader = std::function<void(std::shared_ptr<LuaByteDataBuffer>)>;
  // Takes the clip that a sound request played.
  using ClipCallback = std::function<void(std::shared_ptr<engine::AudioClip>)>;

  // ---- Resources (lua_utility_function.cpp) ----

  // Loads res (count check on; ext has no effect); when the load produced an object and actionID is not
  // 0, calls the call-back global with (actionID, object). A failed load calls nothing.
  static void LoadResource(const std::string& res, const std::string& ext, int32_t actionID, int32_t bNoDelay,
                           int32_t bInitialize, int32_t bInitializeGame);

  // ---- Files (lua_utility_function_files.cpp) ----
  // Reads go by name through the fetcher (the data folder, then the package), so a name with a ".." part or
  // an absolute name is refused there (logged, no call). Writes go only into the data folder: a path outside
  // it is refused, logged and nothing is written.

  // Reads the file in a task and calls action with its bytes (an empty file gives an empty array); a failed
  // read calls nothing.
  static void LoadFileBytes(const std::string& res, BytesReader action);
  // With dynamic loading on, as LoadFileBytes with the bytes decoded as UTF-8. With it off (an editor run),
  // reads "Assets/" + res under the working folder at once (a byte-order mark picks the encoding, UTF-8
  // otherwise) and calls action before returning; a missing file or an absent action is an error then.
  static void LoadFileString(const std::string& res, luabind::LuaFunction action);
  // Creates the folder part of path, then writes the whole file, replacing an earlier one. Absent bytes, and
  // a write that fails, are errors for the script.
  static void WriteAllBytes(const Bytes& bytes, const std::string& path);
  // The same with the text in UTF-8 without a byte-order mark (an absent text writes an empty file).
  static void WriteAllText(const std::optional<std::string>& text, const std::string& path);

  // ---- Pooled objects (lua_utility_function_pool.cpp) ----
  // Objects named by goID are scene objects; a missing one does nothing.

  // Starts the pool's task for res (and its descendant child, when not empty); the pool answers a non-zero
  // actionID through the call-back global with (actionID, object).
  static void GetGOPoolGameObject(const std::string& res, const std::string& child, int32_t actionID,
                                  int32_t notSetActive);
  // go: the first free object pooled under key, now in use; nothing when none is free.
  static void GetPoolGameObject(const std::string& key, int32_t notSetActive, std::shared_ptr<engine::SceneObject>& go);
  static void AddPoolGameObject(const std::string& key, int32_t goID, int32_t isUsing, int32_t notSetActive);
  // In use, or free at once (hideDelay -1) or after hideDelay seconds.
  static void SetUserFlag(int32_t goID, int32_t userFlag, float hideDelay, int32_t notSetActive);
  // ret: 1 when the object exists and is in use, else 0.
  static void PoolIsUsing(int32_t goID, int32_t& ret);
  // Destroys every pooled object, in use or not.
  static void CleanGameObjectPool();

  // ---- Sound (lua_utility_function_sound.cpp) ----
  // Forwards to the shared sound requests; a request that loads a clip runs as a task on the common host.

  static void PlayAudio(const std::string& name);
  static void PlayAudio(const std::string& name, ClipCallback cb);
  static void PlayAudio(const std::string& name, std::shared_ptr<engine::Transform> _transform);
  static void PlayAudios(const std::string& name);
  static void StopAudios(const std::string& name);
  static void PlayAudioLoop(const std::string& name);
  static void PlayAudioLoop2(const std::string& name);
  static void PlayAudioLoop3(const std::string& name);
  static void PlayFqzsAudioLoop2(const std::string& name);
  static void PlayLoopAudio(std::shared_ptr<engine::AudioClip> clip);
  static void StopPlayLoopAudio();
  static void RePlayAudioLoop1();
  static void StopCurrentAudioLoop();
  static void StopCurrentAudioLoop2();
  static void StopCurrentAudioLoop3();
  // goID is handed on even when missing: the request then plays or stops nothing.
  static void PlayAudioInGameObject(const std::string& name, int32_t isLoop, int32_t goID, float pitch);
  static void PlayQJVAudioInGameObject(const std::string& name, int32_t isLoop, int32_t goID, float pitch);
  static void StopAudioInGameObject(int32_t goID);
  // The volume of loop channel 1's source, directly (the stored music volume stays as it is).
  static void SetBgmVolume(float volume);

  // ---- Text and bytes (lua_utility_function_text.cpp) ----

  static Bytes StringToUTF8Bytes(const std::string& _string);
  // A malformed sequence becomes U+FFFD; absent bytes are an error.
  static std::string UTF8BytesToString(const Bytes& bytes);
  // The empty text for absent or empty bytes.
  static std::string BytesToString(const Bytes& bytes);
  // One byte per character, "?" for a character above U+007F.
  static Bytes StringToASCIIBytes(const std::string& _string);
  // One character per byte, "?" for a byte above 0x7F; absent bytes are an error.
  static std::string ASCIIBytesToString(const Bytes& bytes);
  // The text's UTF-8 bytes escaped for a URL query: a space as "+", reserved and non-printable bytes as
  // "%" and two lower-case hex digits.
  static std::string EscapeURL(const std::string& url);
  // "+" as a space, "%XX" as its byte, then the bytes read as UTF-8.
  static std::string UnEscapeURL(const std::string& url);
  // Percent-decoding by the rules for URIs: escaped bytes that form UTF-8 become their characters, other
  // escapes stay as written, "+" stays.
  static std::string UnescapeDataString(const std::string& param);

  // ---- Numbers (lua_utility_function_numbers.cpp) ----
  // A malformed number text, an out-of-range argument and a rejected format are errors for the script.

  static std::string NumberToX2String(int64_t number);
  // x2Num read as a decimal 64-bit integer, written in binary digits and padded with "0" to allLen.
  static std::string X2NumberAddBit(const std::string& x2Num, int32_t allLen);
  // isFloat 1: the general text; otherwise the number cut toward zero, grouped when grouping is on.
  static std::string Millesimal(double number, int32_t isFloat);
  // Rounded to dig (0 to 15) decimals, halves to even.
  static double Round(double number, int32_t dig);
  // The number in a numeric format ("F2", "N0", "#,##0.00", ...), invariant culture.
  static std::string NumberToString(double number, const std::string& format);

  // ---- Time, counters and device (lua_utility_function_time.cpp) ----

  // Milliseconds since the system started, as a 32-bit number that wraps after about 24.9 days.
  static int32_t GetEnvironmentTickCount();
  // "HH:mm:ss" of a count of seconds (negative counts as 0; hours not limited to 24).
  static std::string GetCountDownTimeFormatStr(int64_t time);
  // Seconds from 1970-01-01 00:00:00 to the date's clock reading as it stands (no zone conversion),
  // halves to even.
  static int64_t GetUnixTime(hx::TickDateTime date);
  // The local date and time of a Unix time (rounded to the millisecond); beyond the calendar an error.
  static hx::TickDateTime GetDateTimeByUnixTime(double time);
  // The same as "yyyy-MM-dd HH:mm:ss".
  static std::string GetDateStrByUnixTime(double time);
  // Local notification id at the next hourStarted:minute, daily when isRepeatDay is 1.
  static void SendNotification(int32_t id, const std::string& title, const std::string& message, int32_t hourStarted,
                               int32_t minute, int32_t isRepeatDay);
  static std::string GetProductName() { return {}; }

  // ---- Reflection (lua_utility_function_reflection.cpp) ----
  // Script functions on the raw stack: the arguments after the fixed ones are the constructor's or method's.
  // Types are reached by full name only when the reflection allow-list holds them (ReflectionTypes); members
  // are the types' registered, public ones. Every helper but GetType logs a failure as one error line with
  // its trace and returns nil.

  // (typeName) -> the type object, or nil for no such type. An absent name is an error.
  static int GetType(lua_State* L);
  // (value, typeName) -> the enumeration value named (names joined by "," combine; digits give the number).
  static int StringToEnum(lua_State* L);
  // (value, typeName) -> the value converted to a plain value type, or the value when it is of the type.
  static int ConvertType(lua_State* L);
  // (typeName, ...) -> a new object made by the constructor that fits the arguments.
  static int CreateInstance(lua_State* L);
  // (typeName, methodName, ...) and (typeName, methodName, flags, ...) -> the static method's result.
  static int InvokeStaticMethod_DefaultFlags(lua_State* L);
  static int InvokeStaticMethod(lua_State* L);
  // (obj, methodName, ...) and (obj, methodName, flags, ...) -> the result of the method of obj's own type.
  static int InvokeMethod_DefaultFlags(lua_State* L);
  static int InvokeMethod(lua_State* L);

  // ---- Transforms (lua_utility_function_transforms.cpp) ----
  // Numbers in and out, no vector objects. A setter does nothing for a missing transform, a getter gives 0 in
  // every output (the w of a rotation included). Angles in degrees; rotations (x, y, z, w) pass unchanged.

  static void SetWorldPosition(int32_t transformID, float x, float y, float z);
  static void SetLocalPosition(int32_t transformID, float x, float y, float z);
  static void SetLocalScale(int32_t transformID, float x, float y, float z);
  static void SetLocalEulerAngles(int32_t transformID, float x, float y, float z);
  static void SetWorldEulerAngles(int32_t transformID, float x, float y, float z);
  static void SetLocalRotation(int32_t transformID, float x, float y, float z, float w);
  static void SetWorldRotation(int32_t transformID, float x, float y, float z, float w);
  // Turns by the Euler angles about the transform's own axes.
  static void Rotate(int32_t transformID, float x, float y, float z);
  // Turns the transform so that its local x (y, z) axis points along (x, y, z).
  static void SetTransformRight(int32_t transID, float x, float y, float z);
  static void SetTransformUp(int32_t transID, float x, float y, float z);
  static void SetTransformForward(int32_t transID, float x, float y, float z);
  static void GetWorldPosition(int32_t transformID, float& x, float& y, float& z);
  static void GetLocalPosition(int32_t transformID, float& x, float& y, float& z);
  static void GetLocalScale(int32_t transformID, float& x, float& y, float& z);
  static void GetLossyScale(int32_t transformID, float& x, float& y, float& z);
  static void GetLocalEulerAngles(int32_t transformID, float& x, float& y, float& z);
  static void GetWorldEulerAngles(int32_t transformID, float& x, float& y, float& z);
  static void GetLocalRotation(int32_t transformID, float& x, float& y, float& z, float& w);
  static void GetWorldRotation(int32_t transformID, float& x, float& y, float& z, float& w);
  // The local x (y, z) axis in world space.
  static void GetTransformRight(int32_t transID, float& x, float& y, float& z);
  static void GetTransformUp(int32_t transID, float& x, float& y, float& z);
  static void GetTransformForward(int32_t transID, float& x, float& y, float& z);
  // The position of the first transform and the rotation of the second: nothing (zeros) unless both exist.
  static void SetLocalPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float px, float py, float pz,
                                          float rx, float ry, float rz, float rw);
  static void SetWorldPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float px, float py, float pz,
                                          float rx, float ry, float rz, float rw);
  static void GetLocalPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float& px, float& py,
                                          float& pz, float& rx, float& ry, float& rz, float& rw);
  static void GetWorldPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float& px, float& py,
                                          float& pz, float& rx, float& ry, float& rz, float& rw);

  // ---- Hierarchy, lookup, activity and coordinates (lua_utility_function_hierarchy.cpp) ----
  // compID names a scene object or a transform; an object of any other kind is a null-object error for the
  // script. A missing object does nothing and gives nothing, except where a comment says it is an error.

  // Keeps the world position, rotation and scale; a missing parent moves the transform to the scene's root.
  static void SetParent(int32_t transformID, int32_t parent);
  // Under the parent (the root when missing) at local position 0, scale 1 and angles 0; missing child: nothing.
  static void AddChild(int32_t parentID, int32_t childID);
  // The descendant at the "a/b" path.
  static void FindChild(int32_t compID, const std::string& child, std::shared_ptr<engine::Transform>& tchild);
  static void FindChildAndGetComponent(int32_t compID, const std::string& child, const luabind::TypeObject& type,
                                       std::shared_ptr<engine::Component>& component,
                                       std::shared_ptr<engine::Transform>& tchild);
  static void FindChildAndGetGameObject(int32_t compID, const std::string& child,
                                        std::shared_ptr<engine::SceneObject>& goChild,
                                        std::shared_ptr<engine::Transform>& tChild);
  // The object's first component of the class; with autoAdd 1 one is added when it has none.
  static std::shared_ptr<engine::Component> GetComponent(int32_t compID, const luabind::TypeObject& type,
                                                         int32_t autoAdd);
  static std::shared_ptr<std::vector<std::shared_ptr<engine::Component>>> GetComponentsInChildren(
      int32_t compID, const luabind::TypeObject& type, int32_t includeInactive);
  // Errors for the script: a missing transform, an index outside 0 to count - 1.
  static std::shared_ptr<engine::Transform> GetChildByIndex(int32_t transformID, int32_t siblingIndex,
                                                            std::shared_ptr<engine::SceneObject>& go);
  // A missing transform is an error for the script.
  static int32_t GetChildCount(int32_t transformID);
  // A copy under the source's parent at local position 0, scale 1, no rotation, with no id; a missing source
  // is an error for the script.
  static std::shared_ptr<engine::SceneObject> CopyObject(int32_t goID);
  // The descendant at child, given its template's reference counter while loading is dynamic; a missing
  // transform is an error for the script.
  static std::shared_ptr<engine::Transform> FindChildToInstantiate(int32_t transID, const std::string& child);
  // Removes every direct child but the one named (all of them when that one is missing); a missing parent is
  // an error for the script.
  static void DestroyChildrenExcept(int32_t transfomID, int32_t childExceptID);
  // The engine's deferred destruction, delay seconds from now (0: the end of the frame).
  static void Destroy(int32_t objID, float delay);
  // objID names a scene object or any component of one (the component's object is meant); other kinds are
  // missing. The own active flag, not the flag in the scene.
  static void SetObjectActive(int32_t objID, int32_t active);
  // The step SetObjectActive takes (not offered to the scripts): the own flag := _active = 1, set only when
  // it differs, so the enable and disable notifications fire only on a real change; missing go: nothing.
  static void SetActive(const std::shared_ptr<engine::SceneObject>& go, int32_t _active);
  static int32_t GetObjectActive(int32_t objID);
  // The own flags of the direct children (counted once, first); the object and deeper ones stay.
  static void SetActiveRecursively(int32_t goID, int32_t active);
  // The enabled state, changed only when it differs.
  static void SetEnabled(int32_t behaviourID, int32_t _enabled);
  static int32_t GetEnabled(int32_t behaviourID);
  static void SetColliderEnabled(int32_t colliderID, int32_t _enabled);
  // A missing collider is an error for the script.
  static int32_t GetColliderEnabled(int32_t colliderID);
  // The camera's screen point (pixels, z the distance in front) in world space; zeros without the camera.
  static void ScreenToWorldPoint(int32_t cameraID, float x, float y, float z, float& rX, float& rY, float& rZ);
  // The scene point through the scene camera onto the UI camera's plane (z 0); zeros without either camera.
  static void WorldToGlivPoint(float x, float y, float z, float& _x, float& _y, float& _z);

  // ---- Event listeners (lua_utility_function_listeners.cpp) ----
  // Each sets one slot of the scene object's toolkit event listener (added when it has none), replacing the
  // function it held; nil empties the slot. A missing object is an error for the script.

  using ObjectListener = std::function<void(std::shared_ptr<engine::SceneObject>)>;
  using StateListener = std::function<void(std::shared_ptr<engine::SceneObject>, bool)>;
  using ScrollListener = std::function<void(std::shared_ptr<engine::SceneObject>, float)>;
  using DragListener = std::function<void(std::shared_ptr<engine::SceneObject>, engine::Vector2)>;
  using DropListener = std::function<void(std::shared_ptr<engine::SceneObject>, std::shared_ptr<engine::SceneObject>)>;
  static void AddEventLister_OnSubmit(int32_t goID, ObjectListener function);
  static void AddEventLister_OnClick(int32_t goID, ObjectListener function);
  static void AddEventLister_OnDoubleClick(int32_t goID, ObjectListener function);
  static void AddEventLister_OnHover(int32_t goID, StateListener function);
  static void AddEventLister_OnPress(int32_t goID, StateListener function);
  static void AddEventLister_OnSelect(int32_t goID, StateListener function);
  static void AddEventLister_OnScroll(int32_t goID, ScrollListener function);
  static void AddEventLister_OnDragStart(int32_t goID, ObjectListener function);
  // Called with the object alone, not with the object dragged over it.
  static void AddEventLister_OnDragOver(int32_t goID, ObjectListener function);
  static void AddEventLister_OnDragOut(int32_t goID, ObjectListener function);
  static void AddEventLister_onDragEnd(int32_t goID, ObjectListener function);
  static void AddEventLister_OnDrag(int32_t goID, DragListener function);
  static void AddEventLister_OnDrop(int32_t goID, DropListener function);
  static void AddEventLister_OnTooltip(int32_t goID, StateListener function);

  // ---- Labels, sprites, buttons and the current touch (lua_utility_function_widgets.cpp) ----
  // Colour components are bytes (0 to 255). A missing widget does nothing and a getter gives 0, except where
  // a comment says it is an error.

  static void SetLabelValue(int32_t labelID, const std::string& str);
  static void SetLabelColor(int32_t labelID, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Nothing while the label has no effect style.
  static void SetLabelEffectColor(int32_t labelID, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Styles above 3 are ignored.
  static void SetLabelEffectStyle(int32_t labelID, uint8_t style);
  static void SetLabelGradientActive(int32_t labelID, int32_t _isApply);
  // The top (flag 1) or bottom colour; nothing while the gradient is off.
  static void SetLabelGradientColor(int32_t labelID, int32_t _isSetTopColor, uint8_t r, uint8_t g, uint8_t b,
                                    uint8_t a);
  // lottery 1: the prize-amount text (spacing -6 with bChangeSpacingX 1); otherwise the grouped number.
  static void ChangeLotteryLabel(int32_t labelID, int64_t num, int32_t lottery, int32_t bChangeSpacingX);
  // The grouped number, only while the label's object has its own active flag on.
  static void ChangeNumsTypes(int32_t labelID, int64_t _nums);
  static void SetSpriteColor(int32_t spriteID, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Grey is the colour (0, 255, 255, 255), otherwise white; either replaces any tint.
  static void SetGrey(int32_t texID, int32_t _grey);
  // The sprite name and, with the flag, the sprite's own size.
  static void SetSprite(int32_t spriteID, const std::string& spriteName, int32_t isMakePixelPerfect);
  // Starts the web image task for the widget (handed on even when missing).
  static void LoadWebTexture(int32_t uiID, const std::optional<std::string>& url);
  // Flag 1: Normal and the box collider on; otherwise Disabled and the collider off; both at once, no
  // transition. A button without a box collider is an error for the script, after the state changed.
  static void SetButtonState(int32_t btnID, int32_t _useBoxCol);
  static int32_t GetButtonState(int32_t btnID);
  static void SetButtonEnabled(int32_t btnID, int32_t isEnabled);
  static int32_t IsButtonEnabled(int32_t btnID);
  // type 1 normal, 2 hover, 3 pressed, 4 disabled colour, (r, g, b, 255); other types change nothing. With a
  // type of 1 to 4 a missing button is an error for the script.
  static void SetButtonColors(int32_t btnID, uint8_t r, uint8_t g, uint8_t b, uint8_t type);
  // The screen position, in pixels, of the contact whose event the toolkit is handling; (0, 0) without one.
  static void GetCurrentTouchPos(float& x, float& y);

  // ---- Object ids and script-driven components (lua_utility_object_ids.cpp) ----

  // Registers the object under the id in the object-id registry: 1, or 0 with nothing stored for a missing
  // object. A negative id is an error for the script.
  static int32_t SetObjectID(const std::shared_ptr<engine::Object>& obj, int32_t id);
  // Sets the file and the start, destroy, enable and disable function names of the script-driven component
  // registered under bhID (the awake function name stays); no such component is an error for the script.
  static void SetLuaWenkBehaviour(int32_t bhID, const std::string& scriptPath, const std::string& onStart,
                                  const std::string& onDestroy, const std::string& onEnable,
                                  const std::string& onDisable);
  // 1 when the id names nothing or a destroyed object, of any kind.
  static int32_t IsOstavObjectNull(int32_t objID);
  // The scene object's editor-set script data written into luaTable; nothing without the object or its
  // data component.
  static void InitTable(int32_t objectID, const luabind::LuaTable& luaTable);

 private:
  static engine::Task LoadRes(std::string res, std::string ext, int32_t actionID, bool bNoDelay, bool bInitialize,
                              bool bInitializeGame);
  static engine::Task ReadFile(std::string res, std::function<void(const Bytes&)> deliver);
};
