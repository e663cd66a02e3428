// The UI constants, the floating messages, the screen-fit types the scripts reach and the image cache. The
// loading tasks cross as routines that start when the script runs them.

#include <memory>
#include <optional>
#include <string>

#include "client/core/config/game_const.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/ui/messages/float_message_manager.h"
#include "client/ui/screenfit/layout_helpers.h"
#include "client/ui/screenfit/screen_fit.h"
#include "client/update/image_cache/dynamic_image.h"
#include "engine/render/camera.h"
#include "engine/tasks/routine.h"
#include "luabind/registrar.h"
#include "widgets/core/root.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"

namespace binder {

namespace {

using FM = FloatMessageManager;
using CS::DynamicImage;

// The one manager, shared with the native side without owning it.
std::shared_ptr<FM> FloatInstance() { return std::shared_ptr<FM>(std::shared_ptr<void>(), &FM::getInstance()); }
// Takes the manager as its first parameter, so a script calls it with ":" like a method, and the
// load proceeds as the script runs the returned routine.
std::shared_ptr<engine::Routine> LoadFloatMessage(FM* manager) {
  return engine::Routine::Of(manager->LoadFloatMessage());
}

// FloatMessageRootUI is reached through a getter and a setter in GameConst, unlike its neighbours,
// which are bound directly. This pair gives the registrar two plain functions to present as one
// variable.
std::shared_ptr<engine::Transform> FloatRoot() { return GameConst::FloatMessageRootUI(); }
void SetFloatRoot(std::shared_ptr<engine::Transform> root) { GameConst::set_FloatMessageRootUI(std::move(root)); }

// Registered with ReadOnly, not Function, so scripts read DynamicImage.CacheDir as a value without
// calling it.
std::string CacheDir() { return DynamicImage::CacheDir(); }
// tex is a CoroutineParam supplied by the script and passed on to the fetch. It is not marked as
// accepting nil, unlike the two handlers of GetImageThenSet.
std::shared_ptr<engine::Routine> GetImage(const std::string& url, std::shared_ptr<CoroutineParam> tex, bool refresh) {
  return engine::Routine::Of(DynamicImage::GetImage(url, std::move(tex), refresh));
}
// The url is optional, so a missing one reaches DynamicImage as an empty optional and not as an
// empty string; the two stay distinct. The handlers are the third and fourth parameters, matching
// NilAt<3, 4> in the registration, so a script can pass nil for either while still giving refresh
// and makePerfectSize after them.
std::shared_ptr<engine::Routine> GetImageThenSet(const std::optional<std::string>& url,
                                                 std::shared_ptr<widgets::Widget> ui,
                                                 std::shared_ptr<CoroutineParam> errorHandler,
                                                 std::shared_ptr<CoroutineParam> errorHandlerWithParam, bool refresh,
                                                 bool makePerfectSize) {
  return engine::Routine::Of(DynamicImage::GetImageThenSet(url, std::move(ui), std::move(errorHandler),
                                                           std::move(errorHandlerWithParam), refresh, makePerfectSize));
}

}  // namespace

// A static class: scripts use GameConst.name with no instance. The cameras and roots are nullable,
// so scripts must be ready to read nil and may assign nil to drop a reference.
void RegisterGameConst(luabind::Registrar& r) {
  r.BeginStaticClass("GameConst")
      .Function<&GameConst::InitGameConst>("InitGameConst")
      .NullableVariable<&GameConst::mainCamera>("mainCamera")
      .NullableVariable<&GameConst::uiRootCamera>("uiRootCamera")
      .NullableVariable<&GameConst::uiRootPopCamera>("uiRootPopCamera")
      .NullableVariable<&GameConst::uiRootUICamera>("uiRootUICamera")
      .NullableVariable<&GameConst::uiRootPopUICamera>("uiRootPopUICamera")
      .NullableVariable<&GameConst::uiRoot>("uiRoot")
      .NullableVariable<&GameConst::uiRootTransform>("uiRootTransform")
      .NullableVariable<&FloatRoot, &SetFloatRoot>("FloatMessageRootUI")
      .EndClass();
}

// Binds no members of its own; the registration makes the type known to scripts and ties it to its
// base class.
void RegisterFullScreenSprite(luabind::Registrar& r) {
  r.BeginClass<FullScreenSprite, engine::WenkBehaviour>("FullScreenSprite").EndClass();
}

// Scripts should take the manager from getInstance, which refers to the same object the native
// side uses; the constructor makes a separate one. Letting go of the pointer from getInstance
// destroys nothing. Names are case-sensitive in Lua: currentShowObj is the assignable variable,
// CurrentShowObj the read-only value.
void RegisterFloatMessageManager(luabind::Registrar& r) {
  r.BeginClass<FM>("FloatMessageManager")
      .Constructor<FM>()
      .Function<&FloatInstance>("getInstance")
      .Function<&FM::Init>("Init")
      .Function<&FM::Clear>("Clear")
      .Function<&LoadFloatMessage>("LoadFloatMessage")
      .Function<&FM::AddMessage>("AddMessage")
      .Function<&FM::clearFloatMessage>("clearFloatMessage")
      .Variable<&FM::FloatMessageObjFactory>("FloatMessageObjFactory")
      .Variable<&FM::FloatMessageObjFactory_Type_2>("FloatMessageObjFactory_Type_2")
      .Variable<&FM::currentShowObj>("currentShowObj")
      .Variable<&FM::currentShowObj_type2>("currentShowObj_type2")
      .Variable<&FM::arr_message>("arr_message")
      .Variable<&FM::arr_message_type2>("arr_message_type2")
      .ReadOnly<&FM::CurrentShowObj>("CurrentShowObj")
      .Constant("MaxMessage", FM::MaxMessage)
      .EndClass();
}

// The layout settings are bound without setters, so a script sets the ones it wants, for example
// Columns and then CellWidth, and calls Reposition once afterwards to lay the table out with them.
void RegisterCustomTable(luabind::Registrar& r) {
  r.BeginClass<CustomTable, CachedWenkBehaviour>("CustomTable")
      .Function<&CustomTable::Reposition>("Reposition")
      .Variable<&CustomTable::Columns>("Columns")
      .Variable<&CustomTable::CellWidth>("CellWidth")
      .Variable<&CustomTable::CellHeight>("CellHeight")
      .Variable<&CustomTable::HideInactive>("HideInactive")
      .EndClass();
}

// GetImage and GetImageThenSet return routines that the script has to run, whereas WrapPath and
// Clean are bound directly and do their work in the call.
void RegisterDynamicImage(luabind::Registrar& r) {
  r.BeginStaticClass("DynamicImage")
      .Function<&GetImage>("GetImage")
      .Function<&GetImageThenSet, luabind::NilAt<3, 4>>("GetImageThenSet")
      .Function<&DynamicImage::WrapPath>("WrapPath")
      .Function<&DynamicImage::Clean>("Clean")
      .ReadOnly<&CacheDir>("CacheDir")
      .EndClass();
}

}  // namespace binder
