// The three flip-books frame by frame on the virtual clock, and their sprite lists through templates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/testing/client_test_env.h"
#include "client/ui/flipbooks/flip_book_clock.h"
#include "client/ui/flipbooks/frame_animation.h"
#include "client/ui/flipbooks/sprite_renderer_anima.h"
#include "client/ui/flipbooks/sprite_renderer_list.h"
#include "client/ui/flipbooks/ui_texture_animation.h"
#include "client/shell/wiring/component_types.h"
#include "engine/animation/animator.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_model.h"
#include "engine/assets/template_writer.h"
#include "engine/assets/texture.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/sprites/texture_widget.h"

namespace {

using ObjectPtr = std::shared_ptr<engine::SceneObject>;

class FlipBookTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // An eighth of a second has an exact binary form, so sums such as 0.25 and 2.0 come out exact
    // and the tests can name the very frame on which a time limit is passed.
    UseVirtualFrames(0.125);
  }
};

// --- Sprite names on a UI sprite.

class FrameAnimationTest : public FlipBookTest {
 protected:
  // A book of four names "f_0" ... "f_3", a quarter second each, made inactive so its settings come first.
  std::shared_ptr<FrameAnimation> Book(bool loop, float interval, float delay, bool disableWhenFinished = false) {
    object_ = world().CreateObject("Book");
    object_->SetActive(false);
    sprite_ = object_->AddComponent<widgets::Sprite>();
    auto book = object_->AddComponent<FrameAnimation>();
    book->FrameNumber = 4;
    book->PerFrameTime = 0.25f;
    book->FileName = "f_{0}";
    book->loop = loop;
    book->playInterval = interval;
    book->delay = delay;
    book->disableWhenFinished = disableWhenFinished;
    // Awake finds the sprite and OnEnable runs Play, which builds the four names and shows f_0
    // before any frame has passed.
    object_->SetActive(true);
    return book;
  }
  // The names shown over `frames` frames, each with the frame it first appeared on (the enable is -1).
  std::vector<std::pair<std::string, int>> Record(int frames) {
    std::vector<std::pair<std::string, int>> shown = {{sprite_->spriteName(), -1}};
    for (int frame = 0; frame < frames; ++frame) {
      world().Step();
      if (sprite_->spriteName() != shown.back().first) shown.emplace_back(sprite_->spriteName(), frame);
    }
    return shown;
  }

  ObjectPtr object_;
  std::shared_ptr<widgets::Sprite> sprite_;
};

TEST_F(FrameAnimationTest, NamesFollowEachOtherJustOverTheirTimeAndLoop) {
  // Each change needs three frames, 0.375 s, since 0.25 is not more than 0.25. With no interval
  // the end of the pass shows f_0 in the same update, so frame 11 keeps the rhythm.
  Book(true, 0, 0);
  // A change when more than 0.25 s have gathered: every third frame of an eighth.
  const std::vector<std::pair<std::string, int>> expected = {{"f_0", -1}, {"f_1", 2}, {"f_2", 5}, {"f_3", 8},
                                                             {"f_0", 11}, {"f_1", 14}};
  EXPECT_EQ(Record(15), expected);
}

TEST_F(FrameAnimationTest, APauseBetweenPassesKeepsTheLastNameThenStartsOnTheFirst) {
  // The pause starts counting on frame 12. Sixteen frames bring it to exactly 2.0 on frame 27,
  // which is not yet more than 2, so frame 28 ends it. The fire time was reset when the pass
  // ended, so f_1 needs three further frames and comes at 31. Frame 40 would end the second pass,
  // just outside the recording.
  Book(true, 2, 0);
  // After f_3 the pass ends at frame 11; the pause of more than 2 s ends at frame 28 with f_0 shown again.
  const std::vector<std::pair<std::string, int>> expected = {{"f_0", -1}, {"f_1", 2}, {"f_2", 5}, {"f_3", 8},
                                                             {"f_0", 28}, {"f_1", 31}, {"f_2", 34}, {"f_3", 37}};
  EXPECT_EQ(Record(40), expected);
}

TEST_F(FrameAnimationTest, WithoutLoopItStopsAndAnEnableStartsAgainAfterTheDelay) {
  struct Case {
    bool disableWhenFinished;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.disableWhenFinished);
    // Frames 0 to 3 fill the delay up to 0.5 and add nothing to the fire time. Frames 4, 5 and 6
    // then gather 0.375, which gives f_1 at 6. The pass ends on frame 15, within the 20 recorded.
    auto book = Book(false, 0, 0.5f, c.disableWhenFinished);
    const auto shown = Record(20);
    // The delay holds the first change back by four frames.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"f_0", -1}, {"f_1", 6}, {"f_2", 9}, {"f_3", 12}}));
    // The two ways of stopping exclude each other: either the object goes inactive and the
    // component keeps its enabled flag, or the component is disabled and the object stays active.
    EXPECT_EQ(book->enabled(), c.disableWhenFinished);
    EXPECT_EQ(object_->activeSelf(), !c.disableWhenFinished);
    EXPECT_EQ(sprite_->spriteName(), "f_3");

    if (c.disableWhenFinished) {
      object_->SetActive(true);
    } else {
      book->set_enabled(true);
    }
    EXPECT_EQ(sprite_->spriteName(), "f_0") << "at once";
    // Seven frames just reach f_1 on frame 6, so the list holds f_0 and f_1. A delay that was not
    // reset would bring f_1 on frame 2 and f_2 on frame 5, giving three entries.
    EXPECT_EQ(Record(7).size(), 2u) << "the first change after the delay again";
  }
}

TEST_F(FrameAnimationTest, NoFramesOrABadFormatDoNothing) {
  auto book = Book(true, 0, 0);
  book->FrameNumber = 0;
  book->Play();
  EXPECT_TRUE(book->fileNameArray.empty());
  world().RunFrames(10);
  EXPECT_EQ(sprite_->spriteName(), "f_0") << "left as it was";
  book->FrameNumber = 2;
  // The format gets a single argument, so {1} refers to none and the call throws. The list was
  // emptied before the names were built, so it stays empty and later updates return at once.
  book->FileName = "f_{1}";
  EXPECT_ANY_THROW(book->Play());
  EXPECT_TRUE(book->fileNameArray.empty());
  world().RunFrames(10);
}

// --- The shared clock of the sheet and sprite-list books.

TEST(FlipBookClock, TicksPassesAndWaiting) {
  struct Case {
    int32_t fps, playCount, frames, index, count;
    float timer, delta;
    int32_t show;
    bool clearLater;
    int32_t indexAfter, countAfter;
  };
  // Ten ticks a second make a tick of 0.1 s, and a timer at 0.05 reaches it with another 0.05. In
  // the third row index 2 is shown and moves to 3, which is past the last of 3 frames, so it goes
  // back to 0 while the pass count becomes 1. A rate of 0 or below gives an infinite tick, so even
  // 100 s do not reach it.
  const std::vector<Case> cases = {
      {10, 0, 3, 1, 0, 0.0f, 0.1f, 1, false, 2, 0},     // a tick shows the next frame
      {10, 0, 3, 1, 0, 0.0f, 0.05f, -1, false, 1, 0},   // not yet
      {10, 1, 3, 2, 0, 0.05f, 0.05f, 2, true, 0, 1},    // the last frame ends a counted pass
      {10, 0, 3, 2, 0, 0.05f, 0.05f, 2, false, 0, 1},   // an endless one goes on
      {10, 1, 3, 0, 1, 0.0f, 1.0f, -1, false, 0, 1},    // every pass played
      {10, 0, 3, -2, 0, 0.0f, 0.1f, -1, false, -1, 0},  // still waiting
      {0, 0, 3, 1, 0, 0.0f, 100.0f, -1, false, 1, 0},   // no frame rate, no ticks
      {-5, 0, 3, 1, 0, 0.0f, 100.0f, -1, false, 1, 0},
      {10, 0, 0, 1, 0, 0.0f, 0.1f, -1, false, 1, 0},    // no frames
  };
  for (const Case& c : cases) {
    float timer = c.timer;
    int32_t index = c.index, count = c.count;
    const auto step = FlipBookClock::Advance(c.fps, c.playCount, c.frames, c.delta, timer, index, count);
    EXPECT_EQ(step.show, c.show) << c.fps << " " << c.index;
    EXPECT_EQ(step.clearLater, c.clearLater) << c.index;
    EXPECT_EQ(index, c.indexAfter) << c.index;
    EXPECT_EQ(count, c.countAfter) << c.index;
  }
}

// --- Sprites on the engine's sprite renderer.

class SpriteRendererAnimaTest : public FlipBookTest {
 protected:
  void SetUp() override {
    FlipBookTest::SetUp();
    auto texture = std::make_shared<engine::Texture2D>("sheet", engine::PixelImage(24, 8, engine::Color32{}));
    for (int i = 0; i < 3; ++i) {
      sprites_.push_back(std::make_shared<engine::Sprite>("s" + std::to_string(i), texture, engine::Rect{8.0f * i, 0, 8, 8}));
    }
  }
  // Eight frames a second: one tick a frame.
  std::shared_ptr<CS::SpriteRendererAnima> Book(int32_t delay, int32_t playCount) {
    object_ = world().CreateObject("Sprites");
    object_->SetActive(false);
    renderer_ = object_->AddComponent<engine::SpriteRenderer>();
    auto book = object_->AddComponent<CS::SpriteRendererAnima>();
    // A tick lasts 0.125 s, the same as a frame, and the clock ticks as soon as the timer reaches
    // it.
    book->FPS = 8;
    *book->splist = sprites_;
    book->Delay = delay;
    book->PlayCount = playCount;
    object_->SetActive(true);
    return book;
  }
  std::string Shown() const { return renderer_->sprite ? renderer_->sprite->name() : "none"; }
  std::vector<std::string> Frames(int n) {
    std::vector<std::string> shown;
    for (int i = 0; i < n; ++i) {
      world().Step();
      shown.push_back(Shown());
    }
    return shown;
  }

  std::vector<std::shared_ptr<engine::Sprite>> sprites_;
  ObjectPtr object_;
  std::shared_ptr<engine::SpriteRenderer> renderer_;
};

TEST_F(SpriteRendererAnimaTest, OnePassThenTheSpriteIsClearedAFrameTimeLater) {
  Book(0, 1);
  EXPECT_EQ(Shown(), "s0") << "when enabled";
  // The pass ends on the second tick; an eighth of a second later the sprite goes.
  EXPECT_EQ(Frames(5), (std::vector<std::string>{"s1", "s2", "none", "none", "none"}));
  // The next enable plays again, from where the book stopped.
  object_->SetActive(false);
  // The end of the pass left the index at 0 and an enable does not reset it, so the first tick
  // shows s0 again after the enable has shown it. The pass count does start from 0, or the book
  // would count as finished and stay still.
  object_->SetActive(true);
  EXPECT_EQ(Shown(), "s0");
  EXPECT_EQ(Frames(4), (std::vector<std::string>{"s0", "s1", "s2", "none"}));
}

TEST_F(SpriteRendererAnimaTest, ADelayWaitsItsTicksAndAnEndlessBookLoops) {
  Book(2, 0);
  // Without a delay the first tick shows frame 1, so two ticks of delay start the index at -1. The
  // first tick shows nothing and leaves the s0 of the enable, the second shows s0 itself, and then
  // the book runs on and wraps after s2.
  EXPECT_EQ(Frames(6), (std::vector<std::string>{"s0", "s0", "s1", "s2", "s0", "s1"}));
}

TEST_F(SpriteRendererAnimaTest, AnEmptyOrAbsentListDoesNothing) {
  auto book = Book(0, 0);
  // The first enable ran with the full list, so s0 is up. Staying there shows that an enable with
  // an empty or null list neither changes nor clears the sprite.
  book->splist->clear();
  object_->SetActive(false);
  object_->SetActive(true);
  EXPECT_EQ(Frames(3), (std::vector<std::string>{"s0", "s0", "s0"}));
  book->splist = nullptr;
  object_->SetActive(false);
  object_->SetActive(true);
  EXPECT_EQ(Frames(3), (std::vector<std::string>{"s0", "s0", "s0"}));
}

// --- Cells of a sheet on a UI texture.

class UITextureAnimationTest : public FlipBookTest {
 protected:
  std::shared_ptr<UITextureAnimation> Book(int32_t columns, int32_t cells, int32_t playCount) {
    object_ = world().CreateObject("Sheet");
    object_->SetActive(false);
    texture_ = std::make_shared<engine::Texture2D>("sheet", engine::PixelImage(4, 4, engine::Color32{}));
    widget_ = object_->AddComponent<widgets::TextureWidget>();
    widget_->set_mainTexture(texture_);
    auto book = object_->AddComponent<UITextureAnimation>();
    book->FPS = 8;
    book->columnCount = columns;
    book->totalPictureNumber = cells;
    book->PlayCount = playCount;
    object_->SetActive(true);
    return book;
  }

  ObjectPtr object_;
  std::shared_ptr<engine::Texture2D> texture_;
  std::shared_ptr<widgets::TextureWidget> widget_;
};

TEST_F(UITextureAnimationTest, CellsRunRowByRowFromTheTopOfTheSheet) {
  using engine::Rect;
  struct Case {
    int32_t columns, cells, cell;
    Rect rect;
  };
  // Each rect is x, y, width and height as parts of the sheet, with y counted from the bottom, so
  // the top row has the largest y. Three cells in 2 columns take 2 rows, and cell 2 starts the
  // lower one at y 0. In 1 column of 3 cells, cell 1 is the middle third: 1 - 2/3 = 1/3.
  const std::vector<Case> cases = {
      {2, 4, 0, {0, 0.5f, 0.5f, 0.5f}}, {2, 4, 1, {0.5f, 0.5f, 0.5f, 0.5f}}, {2, 4, 2, {0, 0, 0.5f, 0.5f}},
      {2, 3, 2, {0, 0, 0.5f, 0.5f}},    {4, 4, 3, {0.75f, 0, 0.25f, 1}},     {1, 3, 1, {0, 1.0f / 3, 1, 1.0f / 3}},
  };
  for (const Case& c : cases) {
    const Rect got = UITextureAnimation::CellRect(c.cell, c.columns, c.cells);
    EXPECT_FLOAT_EQ(got.x, c.rect.x) << c.columns << "x" << c.cells << " #" << c.cell;
    EXPECT_FLOAT_EQ(got.y, c.rect.y) << c.columns << "x" << c.cells << " #" << c.cell;
    EXPECT_FLOAT_EQ(got.width, c.rect.width);
    EXPECT_FLOAT_EQ(got.height, c.rect.height);
  }
}

TEST_F(UITextureAnimationTest, AFinishedPassClearsTheTextureAndAnEnableBringsItBack) {
  auto book = Book(2, 4, 1);
  EXPECT_EQ(widget_->uvRect(), book->rectList.at(0)) << "cell 0 when enabled";
  std::vector<engine::Rect> shown;
  // Cell 0 was shown by the enable, so three ticks run through the rest and the third ends the
  // only pass.
  for (int i = 0; i < 3; ++i) {
    world().Step();
    shown.push_back(widget_->uvRect());
  }
  EXPECT_EQ(shown, (std::vector<engine::Rect>{book->rectList[1], book->rectList[2], book->rectList[3]}));
  world().RunFrames(2);
  EXPECT_EQ(widget_->mainTexture(), nullptr) << "cleared a frame time after the pass";
  object_->SetActive(false);
  object_->SetActive(true);
  EXPECT_EQ(widget_->mainTexture(), texture_);
  EXPECT_EQ(widget_->uvRect(), book->rectList[0]);
}

TEST_F(UITextureAnimationTest, NoColumnsOrCellsDoNothing) {
  for (auto [columns, cells] : std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {2, 0}, {-1, 4}}) {
    // The play count of 0 means endless, so a book that stands still here does so for its counts
    // and not because its passes are over.
    auto book = Book(columns, cells, 0);
    const engine::Rect before = widget_->uvRect();
    world().RunFrames(5);
    EXPECT_TRUE(book->rectList.empty());
    EXPECT_EQ(widget_->uvRect(), before);
  }
}

// --- Sprite lists in templates: written out whole, made again from a loaded bundle, copied.

class SpriteListTemplateTest : public FlipBookTest {
 protected:
  void SetUp() override {
    FlipBookTest::SetUp();
    // Templates name components by type, so the types must be registered before a template is
    // built.
    hx::RegisterComponentTypes();
    engine::BundleWriter writer("sheets/fish");
    engine::Texture2D sheet("sheet", engine::PixelImage(32, 16, engine::Color32{10, 20, 30, 255}));
    writer.Add("sheet", engine::AssetType::Texture, "sheet.png", sheet.EncodeToPNG());
    archive_ = writer.ArchiveBytes();
    bundle_ = engine::AssetBundle::LoadFromMemory(archive_);
    // A failure here skips the test body but TearDown still runs, which is why it checks bundle_
    // first.
    ASSERT_TRUE(bundle_);
  }
  void TearDown() override {
    if (bundle_) bundle_->Unload(true);
    FlipBookTest::TearDown();
  }

  std::vector<uint8_t> archive_;
  std::shared_ptr<engine::AssetBundle> bundle_;
};

TEST_F(SpriteListTemplateTest, TheSpritesAndControllersOfATemplateArriveInEachCopy) {
  // The entries of splist cover a sprite with just a texture and rect, one with its own name,
  // pivot and pixelsPerUnit, and a null, which must keep its place in the list. The empty path of
  // sp means the object itself.
  const auto model = engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Fish", "components": [
      {"type": "SpriteRenderer"},
      {"type": "SpriteRendererAnima", "fields": {"FPS": 12, "PlayCount": 2, "Delay": 1, "sp": {"path": ""},
        "splist": [{"texture": {"bundle": "sheets/fish", "asset": "sheet"}, "rect": [0, 0, 16, 16]},
                   {"name": "tail", "texture": {"bundle": "sheets/fish", "asset": "sheet"}, "rect": [16, 0, 16, 16],
                    "pivot": [0, 0.5], "pixelsPerUnit": 32}, null]}},
      {"type": "SpriteRendererList", "fields": {
        "SpriteList": [{"texture": {"bundle": "sheets/fish", "asset": "sheet"}, "rect": [0, 0, 8, 8]}],
        "AnimatorControllerList": [{"name": "fish", "layers": [["Idle", "Swim"]]}]}}]})"));
  const auto prefab = engine::BuildTemplate(world(), model);
  auto anima = prefab->GetComponent<CS::SpriteRendererAnima>();
  ASSERT_TRUE(anima && anima->splist);
  ASSERT_EQ(anima->splist->size(), 3u);
  EXPECT_EQ((*anima->splist)[0]->name(), "sheet");
  EXPECT_EQ((*anima->splist)[0]->texture(), bundle_->LoadAsset("sheet"));
  EXPECT_EQ((*anima->splist)[1]->rect(), (engine::Rect{16, 0, 16, 16}));
  EXPECT_EQ((*anima->splist)[1]->pivot(), (engine::Vector2{0, 0.5f}));
  EXPECT_EQ((*anima->splist)[1]->pixelsPerUnit(), 32.0f);
  EXPECT_EQ((*anima->splist)[2], nullptr);
  EXPECT_EQ(anima->sp, prefab->GetComponent<engine::SpriteRenderer>());
  auto list = prefab->GetComponent<SpriteRendererList>();
  ASSERT_EQ(list->AnimatorControllerList.size(), 1u);
  EXPECT_EQ(list->AnimatorControllerList[0]->layers(), (std::vector<std::vector<std::string>>{{"Idle", "Swim"}}));

  // Written back, the template reads the same; each copy plays a list of its own of the same sprites.
  const auto written = engine::WriteTemplate(*prefab);
  // Compared with the written form and not with the source text, which leaves out settings such as
  // the first sprite's name.
  EXPECT_EQ(engine::WriteTemplate(*engine::BuildTemplate(world(), engine::ParseTemplateNode(written))), written);
  auto copy = world().Instantiate(*prefab);
  auto copied = copy->GetComponent<CS::SpriteRendererAnima>();
  // Different lists, equal entries: the entries compare as pointers, so the sprites themselves are
  // shared.
  EXPECT_NE(copied->splist, anima->splist);
  EXPECT_EQ(*copied->splist, *anima->splist);
  EXPECT_EQ(copied->sp, copy->GetComponent<engine::SpriteRenderer>());
  EXPECT_EQ(copy->GetComponent<SpriteRendererList>()->SpriteList, list->SpriteList);
  EXPECT_EQ(copied->FPS, 12);

  // A sprite entry without a texture must throw instead of arriving as a null sprite.
  EXPECT_ANY_THROW(engine::BuildTemplate(world(), engine::ParseTemplateNode(nlohmann::json::parse(
      R"({"name": "Bad", "components": [{"type": "SpriteRendererList", "fields": {"SpriteList": [{"rect": [0, 0, 1, 1]}]}}]})"))));
}

}  // namespace
