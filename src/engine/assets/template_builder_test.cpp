#include "engine/assets/template_builder.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_error.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

class DepthMarker : public Component {
 public:
  const char* TypeName() const override { return "TemplateDepthMarker"; }
  int32_t depth = 0;
};

void RegisterMarker() {
  TypeRegistry::Instance().Register(TypeRegistry::Describe<DepthMarker>(
      "TemplateDepthMarker", {ValueField<DepthMarker>("depth", &DepthMarker::depth)}));
}

TemplateNode Parse(const char* text) { return ParseTemplateNode(nlohmann::json::parse(text)); }

TEST(TemplateBuilderTest, BuildsTheTreeWithComponentsAndFields) {
  RegisterMarker();
  World world;
  auto root = BuildTemplate(world, Parse(R"({"name":"Panel","layer":5,
      "components":[{"type":"TemplateDepthMarker","fields":{"depth":3}}],
      "children":[{"name":"Label","active":false},{"name":"Icon","children":[{"name":"Glow"}]}]})"));
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->inScene());
  EXPECT_EQ(root->layer(), 5);
  ASSERT_TRUE(root->GetComponent<DepthMarker>());
  EXPECT_EQ(root->GetComponent<DepthMarker>()->depth, 3);
  ASSERT_EQ(root->children().size(), 2u);
  EXPECT_FALSE(root->children()[0]->activeSelf());
  EXPECT_TRUE(root->FindChild("Icon/Glow"));
  EXPECT_EQ(world.Find("Panel"), nullptr) << "templates stay out of the scene";
}

TEST(TemplateBuilderTest, UnknownTypesFieldsAndValuesAreAssetErrors) {
  RegisterMarker();
  World world;
  for (const char* text : {R"({"name":"a","components":[{"type":"NoSuchComponent"}]})",
                           R"({"name":"a","components":[{"type":"TemplateDepthMarker","fields":{"nope":1}}]})",
                           R"({"name":"a","components":[{"type":"TemplateDepthMarker","fields":{"depth":"deep"}}]})"}) {
    EXPECT_THROW(BuildTemplate(world, Parse(text)), AssetError) << text;
  }
}

}  // namespace
}  // namespace engine
