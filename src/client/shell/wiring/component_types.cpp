#include "client/shell/wiring/component_types.h"

#include "client/resources/tables/read_local_text.h"
#include "client/shell/startup/launch_view.h"
#include "client/shell/startup/login_bg_view.h"
#include "client/ui/messages/float_message_view.h"
#include "client/ui/messages/message_box.h"
#include "client/ui/messages/popup_scroll_label_window.h"
#include "client/ui/screenfit/layout_helpers.h"
#include "client/ui/screenfit/screen_fit.h"
#include "engine/core/type_registry.h"

namespace hx {

namespace {

template <typename T>
void Register(const char* name, std::vector<engine::FieldInfo> fields = {}) {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<T>(name, std::move(fields)));
}

}  // namespace

void RegisterComponentTypes() {
  using engine::ValueField;
  Register<LaunchView>("LaunchView");
  Register<LoginBGView>("LoginBGView");
  Register<FloatMessageView>("FloatMessageView");
  Register<MessageBox>("MessageBox");
  Register<PopupScrollLabelWindow>("PopupScrollLabelWindow");
  Register<ReadLocalText>("ReadLocalText", {ValueField("textID", &ReadLocalText::textID)});
  Register<ReadLocalTextByID>("ReadLocalTextByID", {ValueField("textID", &ReadLocalTextByID::textID)});
  Register<UIWidgetScale>("UIWidgetScale", {ValueField("ScaleType", &UIWidgetScale::ScaleType)});
  Register<UIWidgetScale3>("UIWidgetScale3");
  Register<FullScreenSprite>("FullScreenSprite");
  Register<IphoneXFit>("IphoneXFit", {ValueField("left", &IphoneXFit::left), ValueField("right", &IphoneXFit::right)});
  Register<SetUICamera>("SetUICamera");
  Register<UpdateCenterShowChild>("UpdateCenterShowChild");
  Register<CustomTable>("CustomTable",
                        {ValueField("Columns", &CustomTable::Columns), ValueField("CellWidth", &CustomTable::CellWidth),
                         ValueField("CellHeight", &CustomTable::CellHeight),
                         ValueField("HideInactive", &CustomTable::HideInactive)});
  Register<CStaticObject>("CStaticObject");
  Register<AnchorTag>("AnchorTag");
  Register<AnchorTarger>("AnchorTarger");
}

}  // namespace hx
