// Renderers kept in the UI's draw order: the polling pair follows a widget's draw call, the recorder hands
// out queues after it and puts them back.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/testing/client_test_env.h"
#include "client/ui/render_order/shader_queue.h"
#include "client/ui/render_order/sync_renderer_queue.h"
#include "engine/assets/material.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/texture.h"
#include "engine/render/renderer.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/panel.h"
#include "widgets/sprites/texture_widget.h"

namespace {

using hx::testing::Logged;

// Sets up an explicit-queue panel with one widget under it. The widget starts without a texture
// and so without a draw call, which lets a test choose when there is something to follow.
class RenderOrderTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto panelObject = world().CreateObject("Panel");
    panel = panelObject->AddComponent<widgets::Panel>();
    panel->renderQueue = widgets::RenderQueueMode::Explicit;
    // The base of the expected numbers below: the widget's draw call gets 3005, so an offset of 2
    // leads to 3007.
    panel->startingRenderQueue = 3005;
    widget = world().CreateObject("Widget", panelObject)->AddComponent<widgets::TextureWidget>();
  }
  // The widget gets something to draw, so the next pass puts it into a draw call.
  void GiveWidgetATexture() {
    widget->set_mainTexture(std::make_shared<engine::Texture2D>("dot", engine::PixelImage(2, 2, engine::Color32(9, 9, 9, 255))));
  }
  // Each renderer gets a material of its own, so a queue written through one does not show up in
  // another.
  std::shared_ptr<engine::MeshRenderer> Renderer(const char* name, int32_t queue,
                                                 std::shared_ptr<engine::SceneObject> parent = nullptr) {
    auto renderer = world().CreateObject(name, parent)->AddComponent<engine::MeshRenderer>();
    renderer->set_sharedMaterial(std::make_shared<engine::Material>(name, nullptr, queue));
    return renderer;
  }
  static int32_t QueueOf(const std::shared_ptr<engine::MeshRenderer>& r) { return r->sharedMaterial()->renderQueue(); }

  std::shared_ptr<widgets::Panel> panel;
  std::shared_ptr<widgets::TextureWidget> widget;
};

TEST_F(RenderOrderTest, RenderersFollowTheDrawCallWithTheirOffsetAndOnlyWhenItChanges) {
  auto a = Renderer("a", 2000), b = Renderer("b", 2000);
  auto sync = world().CreateObject("Effect")->AddComponent<CS::SyncRendererQueue>();
  // The null entry and the renderer without a material stand between and after the real ones, to
  // show that neither ends the loop early.
  sync->renderers = std::make_shared<CS::SyncRendererQueue::RendererList>(
      CS::SyncRendererQueue::RendererList{a, nullptr, b, world().CreateObject("bare")->AddComponent<engine::MeshRenderer>()});
  sync->target_widget = widget;
  sync->offset = 2;

  // Without a draw call Poll returns before it touches lastQ or onEnable, so the component keeps
  // trying in later frames.
  world().RunFrames(3);
  EXPECT_EQ(QueueOf(a), 2000) << "no draw call yet: nothing to follow, polling goes on";
  EXPECT_TRUE(sync->onEnable);
  GiveWidgetATexture();
  world().RunFrames(2);  // the pass makes the draw call, the next frame follows it
  ASSERT_TRUE(widget->drawCall());
  EXPECT_EQ(QueueOf(a), 3007);
  EXPECT_EQ(QueueOf(b), 3007) << "missing renderers and materials are skipped one by one";

  // A value set by hand makes a write visible: lastQ and the draw call are both at 3005, so the
  // next poll must leave the 1 alone.
  a->sharedMaterial()->set_renderQueue(1);
  world().Step();
  EXPECT_EQ(QueueOf(a), 1) << "an unchanged queue writes nothing";

  panel->startingRenderQueue = 3010;
  world().Step();  // the pass renumbers
  world().Step();
  // The new queue 3010 plus the offset 2. lastQ below holds the draw call's own queue, without the
  // offset.
  EXPECT_EQ(QueueOf(a), 3012);
  EXPECT_EQ(sync->lastQ, 3010);
}

TEST_F(RenderOrderTest, WithoutUpdatesOneRefreshPerEnableAndAMissingWidgetStopsPolling) {
  GiveWidgetATexture();
  world().Step();
  auto a = Renderer("a", 2000);
  auto sync = world().CreateObject("Effect")->AddComponent<CS::SyncRendererQueue>();
  sync->renderers->push_back(a);
  sync->target_widget = widget;
  // The draw call already exists here, so the first poll writes 3005 + 0 and then clears onEnable.
  sync->isUpdate = false;
  world().Step();
  EXPECT_EQ(QueueOf(a), 3005);
  EXPECT_FALSE(sync->onEnable);

  panel->startingRenderQueue = 3020;
  world().RunFrames(3);
  EXPECT_EQ(QueueOf(a), 3005) << "not followed until enabled again";
  // Enabling again runs OnEnable, which sets lastQ to 0 and onEnable to true, so the next poll
  // writes 3020.
  sync->set_enabled(false);
  sync->set_enabled(true);
  world().Step();
  EXPECT_EQ(QueueOf(a), 3020);

  // The widget goes: polling stops, with a line only in verbose mode.
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::INFO);
  sync->isUpdate = true;
  sync->set_enabled(false);
  sync->set_enabled(true);
  // The component still holds its pointer to the widget, so this covers a destroyed target and not
  // an empty pointer; Poll tells them apart from a live one with engine::Alive.
  world().DestroyImmediate(widget->gameObject());
  world().Step();
  EXPECT_FALSE(sync->onEnable);
  EXPECT_FALSE(Logged("SyncRenderer Target Is Null"));
  BaseConfig::debugOutPut = true;
  // The poll before has switched onEnable off; without another enable Update would not poll and
  // nothing would be logged.
  sync->set_enabled(false);
  sync->set_enabled(true);
  world().Step();
  // The text ends with the path from GetHierarchyDir, which puts a slash after each name, the last
  // one included.
  EXPECT_TRUE(Logged("SyncRenderer Target Is Null   Effect/"));
}

TEST_F(RenderOrderTest, PerRendererOffsetsFollowTheSameDrawCall) {
  GiveWidgetATexture();
  auto a = Renderer("a", 0), b = Renderer("b", 0);
  auto sync = world().CreateObject("Effect")->AddComponent<SyncRendererQueue_OffSets>();
  // One draw call at 3005 gives 3005 - 1 = 3004 for a and 3005 + 3 = 3008 for b; the record
  // without a renderer is passed over.
  sync->renderers = {{a, -1}, {nullptr, 5}, {b, 3}};
  sync->target_widget = widget;
  world().RunFrames(2);
  EXPECT_EQ(QueueOf(a), 3004);
  EXPECT_EQ(QueueOf(b), 3008);

  BaseConfig::debugOutPut = true;
  // An empty pointer takes the same branch in Poll as a destroyed widget.
  sync->target_widget.reset();
  world().Step();
  EXPECT_FALSE(sync->onEnable);
  EXPECT_TRUE(Logged("SyncRenderer Target Is Null   Effect"));
}

TEST_F(RenderOrderTest, TheRecorderHandsOutQueuesAfterTheDrawCallsAndPutsThemBack) {
  GiveWidgetATexture();
  world().Step();
  auto drawCall = widget->drawCall();
  ASSERT_TRUE(drawCall);
  auto holder = world().CreateObject("Effects");
  auto first = Renderer("first", 100, holder), second = Renderer("second", 200, holder);
  auto hidden = Renderer("hidden", 300, holder);
  hidden->gameObject()->SetActive(false);
  auto recorder = holder->AddComponent<ShaderQueue>();
  // The target is set after the component is added, so the recording is left to SetQueue, which
  // calls Inited before it hands out numbers.
  recorder->target = widget;
  // Three renderers after 3000 take 3001 to 3003, and the last number given is returned.
  EXPECT_EQ(recorder->SetQueue(3000), 3003) << "inactive renderers are recorded too";
  EXPECT_EQ(QueueOf(first), 3001);
  EXPECT_EQ(QueueOf(second), 3002);
  EXPECT_EQ(QueueOf(hidden), 3003);

  auto otherHolder = world().CreateObject("More");
  auto third = Renderer("third", 400, otherHolder);
  auto next = otherHolder->AddComponent<ShaderQueue>();
  next->target = widget;
  // This call is made for its registration: it puts the second recorder behind the first under the
  // same draw call. The queue it gives, 1, is replaced in the next step.
  next->SetQueue(0);
  // The first recorder takes 4001 to 4003 and returns 4003, from which the second goes on to 4004.
  EXPECT_EQ(ShaderQueue::SetRenderQueue(drawCall, 4000), 4004) << "registered in order, one after the other";
  EXPECT_EQ(QueueOf(third), 4004);
  EXPECT_EQ(ShaderQueue::SetRenderQueue(nullptr, 7), 7);

  // Runs OnDestroy, which restores the recorded queues and takes the component out of the
  // register.
  world().DestroyImmediate(recorder);
  EXPECT_EQ(QueueOf(first), 100) << "each gets back the queue it had when recorded";
  EXPECT_EQ(QueueOf(hidden), 300);
  // One recorder with one renderer is left, so 5000 moves on by one.
  EXPECT_EQ(ShaderQueue::SetRenderQueue(drawCall, 5000), 5001) << "a destroyed recorder leaves the register";
  // Drops the draw call's whole entry although its recorder still lives; with nobody registered
  // the queue comes back unchanged.
  ShaderQueue::Remove(drawCall);
  EXPECT_EQ(ShaderQueue::SetRenderQueue(drawCall, 5000), 5000);
  EXPECT_TRUE(ShaderQueue::mCacheDic.empty());
}

TEST_F(RenderOrderTest, TemplatesGiveEachCopyReferencesIntoItself) {
  // References are written as paths from the template's root. The second offset record has a null
  // renderer, to show that such a record survives loading and copying.
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Effect", "components": [
      {"type": "SyncRendererQueue", "fields": {"renderers": [{"path": "a"}, {"path": "b"}],
                                               "target_widget": {"path": "w"}, "offset": 4, "isUpdate": false}},
      {"type": "SyncRendererQueue_OffSets", "fields": {"renderers": [{"renderer": {"path": "b"}, "offset": -3},
                                                                     {"renderer": null, "offset": 1}],
                                                       "target_widget": {"path": "w"}}},
      {"type": "ShaderQueue", "fields": {"target": {"path": "w"}}}],
    "children": [{"name": "a", "components": [{"type": "MeshRenderer"}]},
                 {"name": "b", "components": [{"type": "MeshRenderer"}]},
                 {"name": "w", "components": [{"type": "GlivTexture"}]}]})"));
  const auto prefab = engine::BuildTemplate(world(), model);
  // Two copies are made so that a reference still pointing into the template or into the other
  // copy would fail the comparisons.
  for (int i = 0; i < 2; ++i) {
    const auto copy = world().Instantiate(*prefab);
    const auto b = copy->FindChild("b")->GetComponent<engine::MeshRenderer>();
    const auto widgetOfCopy = copy->FindChild("w")->GetComponent<widgets::Widget>();
    const auto sync = copy->GetComponent<CS::SyncRendererQueue>();
    ASSERT_EQ(sync->renderers->size(), 2u);
    EXPECT_EQ((*sync->renderers)[1], b);
    EXPECT_EQ(sync->target_widget, widgetOfCopy);
    EXPECT_EQ(sync->offset, 4);
    EXPECT_FALSE(sync->isUpdate);
    const auto offsets = copy->GetComponent<SyncRendererQueue_OffSets>();
    ASSERT_EQ(offsets->renderers.size(), 2u);
    EXPECT_EQ(offsets->renderers[0].renderer, b);
    EXPECT_EQ(offsets->renderers[0].offset, -3);
    EXPECT_FALSE(offsets->renderers[1].renderer);
    EXPECT_EQ(offsets->target_widget, widgetOfCopy);
    EXPECT_EQ(copy->GetComponent<ShaderQueue>()->target, widgetOfCopy);
  }
}

}  // namespace
