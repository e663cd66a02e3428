/*
 * Loads one template holding every kind of editor-data value, writes it back, copies it twice and
 * checks what each copy's values point to; then feeds in malformed records. Paths in the template
 * are relative to its root, with an empty path for the root itself, so the same text can be
 * compared after writing and the same references can be followed inside each copy.
 */
#include "client/scripting/editor_data/editor_data_type_fields.h"

#include <gtest/gtest.h>

#include "client/scripting/editor_data/lua_data_behaviour.h"
#include "client/scripting/editor_data/serialized_data_for_lua.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_writer.h"
#include "engine/core/world.h"

namespace {

using nlohmann::json;

// A screen whose editor data names its own button (object and transform), a number, texts and lists.
const char* kScreen = R"({"name": "Screen", "layer": 0,
  "components": [
    {"type": "LuaDataBehaviour", "fields": {"datas": [
      {"name": "button", "value": {"path": "Button"}},
      {"name": "where", "value": {"path": "Button", "component": "Transform"}},
      {"name": "nothing", "value": null}]}},
    {"type": "SerializedDataForLua", "fields": {
      "data_double": [{"dataKey": "speed", "value": 2.5}],
      "data_string": [{"dataKey": "title", "value": "钓鱼"}],
      "data_object": [{"dataKey": "self", "value": {"path": ""}}],
      "data_double_list": [{"dataKey": "steps", "value": [1, 2]}, {"dataKey": "none", "value": null}],
      "data_string_list": [{"dataKey": "names", "value": ["a", "b"]}],
      "data_object_list": [{"dataKey": "parts", "value": [{"path": "Button"}, {"path": ""}]}]}}],
  "children": [{"name": "Button", "layer": 0}]})";

TEST(EditorDataTypeFieldsTest, RecordsLoadTheirValuesAndEachCopyReferencesItself) {
  RegisterEditorDataTypes();
  engine::World world;
  auto screen = engine::BuildTemplate(world, engine::ParseTemplateNode(json::parse(kScreen)));
  const json written = engine::WriteTemplate(*screen);
  EXPECT_EQ(written, json::parse(kScreen)) << "what was given comes back";
  // Copies the records but shares their list pointers, so the check inside the loop can tell a
  // copied list from a shared one.
  auto prefabLists = screen->GetComponent<SerializedDataForLua>()->data_double_list;

  // Two rounds show that references lead into the current copy, not into the template or the copy
  // made before.
  for (int i = 0; i < 2; ++i) {
    auto copy = world.Instantiate(*screen);
    auto button = copy->FindChild("Button");
    const auto& datas = copy->GetComponent<GameLib::Lua::LuaDataBehaviour>()->datas;
    ASSERT_EQ(datas.size(), 3u);
    EXPECT_EQ(datas[0].value, button);
    // The reference that names a component yields the button's transform, while the one with only
    // a path yields the object.
    EXPECT_EQ(datas[1].value, button->transform());
    EXPECT_EQ(datas[2].value, nullptr);
    auto data = copy->GetComponent<SerializedDataForLua>();  // awake: its lookups are built
    EXPECT_EQ(data->GetNumber("speed"), 2.5);
    EXPECT_EQ(data->GetString("title"), "钓鱼");
    EXPECT_EQ(data->GetObject("self"), copy);
    EXPECT_EQ(*data->GetNumberList("steps"), (std::vector<double>{1, 2}));
    EXPECT_NE(data->GetNumberList("steps"), prefabLists[0].value) << "a copy has lists of its own";
    // The record "none" holds null, yet the lookup gives an empty list, so a reader need not test
    // for null here.
    EXPECT_EQ(data->GetNumberList("none")->size(), 0u);
    EXPECT_EQ(*data->GetObjectList("parts"), (std::vector<std::shared_ptr<engine::Object>>{button, copy}));
  }
  // The three cases are an object where the array of records belongs, a record without its name,
  // and a number where a list belongs.
  for (const char* bad : {R"({"datas": {"name": "x"}})", R"({"datas": [{"value": null}]})",
                          R"({"data_double_list": [{"dataKey": "k", "value": 3}]})"}) {
    // Picks the component type by the field present, so each case fails on its values and not on
    // an unknown field.
    json node = {{"name", "s"}, {"components", {{{"type", json::parse(bad).contains("datas") ? "LuaDataBehaviour"
                                                                                           : "SerializedDataForLua"},
                                                 {"fields", json::parse(bad)}}}}};
    // The readers throw JSON errors; the template builder has to report them as asset errors.
    EXPECT_THROW(engine::BuildTemplate(world, engine::ParseTemplateNode(node)), engine::AssetError) << bad;
  }
  // It references its own root: like the resource manager on unloading, destroying it lets go of the loop.
  world.DestroyImmediate(screen);
}

}  // namespace
