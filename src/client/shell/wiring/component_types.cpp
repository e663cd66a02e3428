/*
 * Fills the engine's type registry with one entry per component type, made of a name, the C++ type
 * and a list of fields. The toolkit's types go in first, then the types listed here, and several
 * groups are added by their own registration functions. Templates and scripts later find a type by
 * the registered name, and templates, writing back and copying go through the field list. The
 * strings are therefore data keys: they have to match what templates and scripts use, whatever the
 * C++ side is called.
 */
#include "client/shell/wiring/component_types.h"

#include "client/core/config/global_config.h"
#include "client/core/prefs/quorbin_label.h"
#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/scheduler/component_utilities.h"
#include "client/core/scheduler/invoker.h"
#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/webview/web_view_ui.h"
#include "client/resources/copier/copy_res_componet.h"
#include "client/resources/manager/resource_manager.h"
#include "client/resources/tables/read_local_text.h"
#include "client/scripting/editor_data/editor_data_type_fields.h"
#include "client/scripting/host/lua_manager.h"
#include "client/shell/console/ostav_gui_console.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/startup/launch_view.h"
#include "client/shell/startup/login_bg_view.h"
#include "client/ui/buttons/button_type_fields.h"
#include "client/ui/flipbooks/flipbook_types.h"
#include "client/ui/labels/label_types.h"
#include "client/ui/lifetime/lifetime_types.h"
#include "client/ui/messages/float_message_view.h"
#include "client/ui/messages/message_box.h"
#include "client/ui/messages/popup_scroll_label_window.h"
#include "client/ui/screenfit/layout_helpers.h"
#include "client/ui/screenfit/screen_fit.h"
#include "client/ui/scrolllist/scroll_list_types.h"
#include "client/ui/sound/audio_manager.h"
#include "client/ui/sound/audio_play.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/optional/download_in_game.h"
#include "engine/core/type_registry.h"
#include "widgets/controls/button.h"
#include "widgets/core/toolkit.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/sprites/texture_widget.h"
#include "widgets/text/label.h"

namespace hx {

namespace {

// Describe gets the C++ type from the template argument, so the name is passed separately and
// nothing here ties the two together. The field list is empty by default, for types that have
// nothing to set from a template, and is moved on because it is taken by value.
template <typename T>
void Register(const char* name, std::vector<engine::FieldInfo> fields = {}) {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<T>(name, std::move(fields)));
}

}  // namespace

// A component class that scripts can see also needs an entry here or in one of the functions
// called below, under its script name; the test beside this code looks up each such class except
// the listed bases. A field left out of a list is not set by a template, nor written back to one.
void RegisterComponentTypes() {
  using engine::ReferenceField;
  using engine::ReferenceListField;
  using engine::ValueField;
  // The qualifier is needed: inside hx the bare name would find this function itself and recurse
  // without end.
  widgets::RegisterComponentTypes();
  // The shell: entry, start-up screens, console and the foundation's components.
  Register<HxGameEntry>("HxGameEntry",
                        {ValueField("gameserverIp", &HxGameEntry::gameserverIp),
                         ValueField("gameserverPort", &HxGameEntry::gameserverPort),
                         ValueField("strBuildVersion", &HxGameEntry::strBuildVersion),
                         ValueField("reversion", &HxGameEntry::reversion)});
  // All of these are value fields, so a template holds the settings themselves and a copy has no
  // links to redirect.
  Register<GlobalConfig>("GlobalConfig",
                         {ValueField("dynamicLoad", &GlobalConfig::dynamicLoad),
                          ValueField("showMillesimal", &GlobalConfig::showMillesimal),
                          ValueField("showGizmos", &GlobalConfig::showGizmos),
                          ValueField("showWebTest", &GlobalConfig::showWebTest),
                          ValueField("splitResources", &GlobalConfig::splitResources),
                          ValueField("assetsConfuse", &GlobalConfig::assetsConfuse),
                          ValueField("pathBlur", &GlobalConfig::pathBlur), ValueField("guidebug", &GlobalConfig::guidebug),
                          ValueField("skinID", &GlobalConfig::skinID)});
  // TxBack and NdFront are links, written in a template as a path to an object and, where needed,
  // a component on it. Registering them as references lets a copied view point at its own children
  // instead of those of the source. The type field is stored as a plain value.
  Register<LaunchView>("LaunchView", {ReferenceField("TxBack", &LaunchView::TxBack),
                                      ReferenceField("NdFront", &LaunchView::NdFront), ValueField("type", &LaunchView::type)});
  Register<LoginBGView>("LoginBGView", {ReferenceField("label_progress", &LoginBGView::label_progress),
                                        ReferenceField("label_desc", &LoginBGView::label_desc),
                                        ReferenceField("bar_progress", &LoginBGView::bar_progress),
                                        ReferenceField("go_label_qrb", &LoginBGView::go_label_qrb)});
  Register<OstavGuiConsole>("OstavGuiConsole");
  Register<QuorbinLabel>("QuorbinLabel");
  // The registered name leaves out the namespaces, so a template says "LocalTag". Two types with
  // the same short name in different namespaces would therefore compete for one key.
  Register<TemplatePlugins::Utility::LocalTag>(
      "LocalTag", {ValueField("Local_tag_int", &TemplatePlugins::Utility::LocalTag::Local_tag_int),
                   ValueField("Local_tag_uint", &TemplatePlugins::Utility::LocalTag::Local_tag_uint),
                   ValueField("Local_tag_name", &TemplatePlugins::Utility::LocalTag::Local_tag_name)});
  Register<Invoker>("Invoker");
  Register<NullBehaviour>("NullBehaviour");

  // Resources and the hot update (the manager's, the pool's and the shader list's types register
  // themselves with their units).
  Register<ResourceManager>("ResourceManager");
  // The spelling of the name is part of the key and has to stay the same here and in the templates
  // and scripts that use it.
  Register<CopyResComponet>("CopyResComponet");
  Register<ReadLocalText>("ReadLocalText", {ValueField("textID", &ReadLocalText::textID),
                                            ReferenceField("label", &ReadLocalText::label)});
  // Lists the same two field names as the entry above, yet each entry carries its own list with
  // pointers to its own class's members. A field added to one type does not appear in the other.
  Register<ReadLocalTextByID>("ReadLocalTextByID", {ValueField("textID", &ReadLocalTextByID::textID),
                                                    ReferenceField("label", &ReadLocalTextByID::label)});
  Register<DynamicDownload>("DynamicDownload");
  // The CS namespace is dropped from the name, as it is for WebViewUi below.
  Register<CS::DownloadInGame>("DownloadInGame",
                               {ReferenceField("progressBar", &CS::DownloadInGame::progressBar),
                                ReferenceField("text_speed", &CS::DownloadInGame::text_speed),
                                ReferenceField("missile_progressBar", &CS::DownloadInGame::missile_progressBar),
                                ReferenceField("missile_text_speed", &CS::DownloadInGame::missile_text_speed)});

  // The scripting bridge.
  Register<LuaManager>("LuaManager");
  // Adds a group of types through a function of its own, so the entries of that group are kept
  // there and not in this list.
  RegisterEditorDataTypes();

  // Platform services.
  Register<UserLostAnalysis>("UserLostAnalysis");
  Register<DeviceCallBackManager>("DeviceCallBackManager");
  // Only WebBackground is a link to another object. Names such as webLoadOver and showWeb read
  // like running state, but they are registered as well, so a template can preset them and a copy
  // takes over the values of its source.
  Register<CS::WebViewUi>("WebViewUi", {ReferenceField("WebBackground", &CS::WebViewUi::WebBackground),
                                        ValueField("URLString", &CS::WebViewUi::URLString),
                                        ValueField("unEnableShareTime", &CS::WebViewUi::unEnableShareTime),
                                        ValueField("delayLoadTime", &CS::WebViewUi::delayLoadTime),
                                        ValueField("delayShowTime", &CS::WebViewUi::delayShowTime),
                                        ValueField("moveEnd", &CS::WebViewUi::moveEnd),
                                        ValueField("webLoadOver", &CS::WebViewUi::webLoadOver),
                                        ValueField("showWeb", &CS::WebViewUi::showWeb),
                                        ValueField("loadLoadingView", &CS::WebViewUi::loadLoadingView),
                                        ValueField("delayShowWebTimes", &CS::WebViewUi::delayShowWebTimes)});

  // UI: messages and dialogs, screen fit and layout, sound.
  Register<FloatMessageView>("FloatMessageView");
  Register<MessageBox>("MessageBox");
  // "ScrollView" here is the key of a field of this window, not the name of a component type. The
  // four links are redirected into the copy when the window is instantiated.
  Register<PopupScrollLabelWindow>("PopupScrollLabelWindow",
                                   {ReferenceField("ScrollView", &PopupScrollLabelWindow::ScrollView),
                                    ReferenceField("LbTitle", &PopupScrollLabelWindow::LbTitle),
                                    ReferenceField("LbContent", &PopupScrollLabelWindow::LbContent),
                                    ReferenceField("BtnClose", &PopupScrollLabelWindow::BtnClose)});
  Register<UIWidgetScale>("UIWidgetScale", {ValueField("ScaleType", &UIWidgetScale::ScaleType)});
  // A separate type with its own field: ScaleType from the entry above is not available under this
  // name.
  Register<UIWidgetScale3>("UIWidgetScale3", {ReferenceField("targetWidget", &UIWidgetScale3::targetWidget)});
  Register<FullScreenSprite>("FullScreenSprite");
  Register<IphoneXFit>("IphoneXFit", {ValueField("left", &IphoneXFit::left), ValueField("right", &IphoneXFit::right)});
  Register<SetUICamera>("SetUICamera");
  // The m_ prefix belongs to the key, so templates have to write "m_update" and not "update".
  Register<UpdateCenterShowChild>("UpdateCenterShowChild",
                                  {ValueField("m_update", &UpdateCenterShowChild::m_update),
                                   ValueField("m_deathTime", &UpdateCenterShowChild::m_deathTime),
                                   ValueField("m_padding", &UpdateCenterShowChild::m_padding)});
  // FirstTra is the only link; the column count, cell sizes and flag are stored as values.
  Register<CustomTable>("CustomTable",
                        {ReferenceField("FirstTra", &CustomTable::FirstTra), ValueField("Columns", &CustomTable::Columns),
                         ValueField("CellWidth", &CustomTable::CellWidth),
                         ValueField("CellHeight", &CustomTable::CellHeight),
                         ValueField("HideInactive", &CustomTable::HideInactive)});
  Register<CStaticObject>("CStaticObject");
  Register<AnchorTag>("AnchorTag", {ValueField("anchor", &AnchorTag::anchor)});
  // A list of links, written in a template as an array with one reference per entry. With two
  // targets the array has two paths, and a copy gets both redirected to its own objects.
  Register<AnchorTarger>("AnchorTarger", {ReferenceListField("anchorTarget", &AnchorTarger::anchorTarget)});
  Register<TemplatePlugins::AudioMgr::AudioManager>("AudioManager");
  Register<TemplatePlugins::AudioMgr::AudioPlay>("AudioPlay");
  // These last five calls each add a whole group, so a new type of such a group is best registered
  // in that group's function, where its fields are listed too.
  RegisterScrollListTypes();
  RegisterButtonComponentTypes();
  RegisterLabelTypes();
  RegisterFlipBookTypes();
  RegisterLifetimeTypes();
}

}  // namespace hx
