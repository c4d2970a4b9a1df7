// Drawing rasters: trimmed to their visible pixels where they lay, made at the exact scale of a
// drawing that stays put and at steps while its scale changes, made ahead by workers for a hidden
// subtree or a class not built yet, and kept through a memory collection when they are in use.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/clip.h"
#include "platform/library.h"
#include "platform/sdl/renderer.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace mg;

namespace {

class RenderRasters : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("rasters");
    fs::create_directories(dir_ / "art" / "drawings");
    // A large canvas, nearly all of it clear: one red square at (1000, 600).
    write("sparse", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1500" height="1000" viewBox="0 0 1500 1000">)"
                    R"(<rect x="1000" y="600" width="100" height="100" fill="#ff0000"/></svg>)");
    write("solid", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1500" height="1000" viewBox="0 0 1500 1000">)"
                   R"(<rect x="0" y="0" width="1500" height="1000" fill="#00ff00"/></svg>)");
    write("back", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1600" height="1100" viewBox="0 0 1600 1100">)"
                  R"(<rect x="0" y="0" width="1600" height="1100" fill="#0000ff"/><circle cx="800" cy="550" r="300" fill="#ffff00"/></svg>)");
    write("clear", R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="50" viewBox="0 0 50 50"></svg>)");
    Library::instance().clear();
    Library::instance().load(dir_.string());
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1600, 1100, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface_);
    ren_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(ren_);
    painter_ = std::make_unique<Renderer>(ren_);
  }
  void TearDown() override {
    painter_.reset();
    if (ren_) SDL_DestroyRenderer(ren_);
    if (surface_) SDL_FreeSurface(surface_);
    Library::instance().clear();
  }
  void write(const std::string& name, const std::string& svg) {
    std::ofstream(dir_ / "art" / "drawings" / (name + ".svg")) << svg;
  }
  void frame() {
    painter_->renderStage(stage_);
    SDL_RenderFlush(ren_);
  }
  // Frames until the workers' rasters are uploaded (they run on other threads).
  void framesUntilAhead(long count) {
    for (int i = 0; i < 2000 && painter_->stats().drawingsAhead < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      frame();
    }
    ASSERT_GE(painter_->stats().drawingsAhead, count) << "the workers never delivered";
  }
  unsigned rgbAt(int x, int y) const {
    auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
  }
  std::shared_ptr<Drawing> add(const std::string& name, double scale) {
    auto d = Library::instance().createDrawing(name);
    d->scaleX = d->scaleY = scale;
    stage_.addChild(d);
    return d;
  }

  mgtest::TempFolder dir_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* ren_ = nullptr;
  std::unique_ptr<Renderer> painter_;
  Node stage_;
};

TEST_F(RenderRasters, ATrimmedDrawingKeepsItsPlaceItsBoundsAndCostsOnlyItsVisiblePixels) {
  auto d = add("sparse", 1);
  frame();
  EXPECT_EQ(rgbAt(1050, 650), 0xFF0000u);  // the square where the drawing has it
  EXPECT_EQ(rgbAt(1003, 603), 0xFF0000u);
  EXPECT_EQ(rgbAt(995, 650), 0u);  // and nothing around it
  EXPECT_EQ(rgbAt(1105, 650), 0u);
  EXPECT_EQ(rgbAt(100, 100), 0u);
  // The node still spans the drawing's declared size: drops, overlaps and taps go by it.
  Rect b = d->bounds();
  EXPECT_EQ(b.w, 1500);
  EXPECT_EQ(b.h, 1000);
  // Only the square and its one clear pixel around it are kept and filled: small enough for a
  // shared atlas page, where the whole 1500 x 1000 would have needed a texture of its own.
  EXPECT_EQ(painter_->textureBytes(), 2048u * 2048 * 4);
  EXPECT_NEAR(painter_->stats().lastFill, 102.0 * 102 / (1600 * 1100), 1e-3);
  // Once nothing on it is drawn any more, a memory collection empties the atlas page, and the
  // page gives its texture back; the next small raster gets a page again.
  stage_.removeChild(d.get());
  frame();
  painter_->collect();
  EXPECT_EQ(painter_->textureBytes(), 0u);
  stage_.addChild(d);
  frame();
  EXPECT_EQ(painter_->textureBytes(), 2048u * 2048 * 4);
  EXPECT_EQ(rgbAt(1050, 650), 0xFF0000u);
  // Nothing visible at all: nothing kept, nothing drawn, and no placeholder.
  stage_.removeChild(d.get());
  add("clear", 4);
  frame();
  EXPECT_EQ(painter_->stats().lastFill, 0);
  EXPECT_EQ(rgbAt(100, 100), 0u);
}

TEST_F(RenderRasters, AStaticDrawingIsRasterisedAtItsExactScaleAndAScalingOneAtStepsUntilItSettles) {
  painter_->setRasterAhead(true);  // as the window does
  auto d = add("solid", 0.9);
  frame();
  // 0.9 exactly (1350 x 900), not the step above it (2^(-1/8): 1376 x 917).
  EXPECT_EQ(painter_->textureBytes(), 1350u * 900 * 4);
  EXPECT_EQ(rgbAt(1349, 899), 0x00FF00u);
  EXPECT_EQ(rgbAt(1351, 901), 0u);
  long before = painter_->stats().drawingRasterised;
  long aheadBefore = painter_->stats().drawingsAhead;
  // A tween of scale over 30 frames: a few steps, not one raster a frame, and each made by a
  // worker while the raster drawn last goes on showing, so no frame waits for one.
  for (int i = 1; i <= 30; ++i) {
    d->scaleX = d->scaleY = 0.9 + 0.2 * i / 30.0;
    frame();
  }
  EXPECT_EQ(painter_->stats().drawingRasterised, before);
  // Once it stays put, the exact raster (1650 x 1100 at 1.1) comes from a worker too.
  for (int i = 0; i < 2000 && rgbAt(1599, 1099) != 0x00FF00u; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    frame();
  }
  EXPECT_EQ(rgbAt(1599, 1099), 0x00FF00u);
  EXPECT_EQ(painter_->stats().drawingRasterised, before);
  long made = painter_->stats().drawingsAhead - aheadBefore;
  EXPECT_GE(made, 1);
  EXPECT_LE(made, 4);  // at most three steps and the exact one
}

TEST_F(RenderRasters, InTheWindowAScreenShownAtOnceIsWholeInItsFirstFrameWithOneRasterForEachDrawingShown) {
  painter_->setRasterAhead(true);
  // Four drawings not prepared, shown together, and one beside the screen.
  std::vector<std::shared_ptr<Drawing>> shown;
  for (int i = 0; i < 4; ++i) {
    auto d = add("sparse", 0.2 + 0.05 * i);
    d->x = 300.0 * i;
    shown.push_back(d);
  }
  auto aside = add("solid", 0.5);
  aside->x = 1700;
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, 4);
  for (int i = 0; i < 4; ++i) {
    double sc = 0.2 + 0.05 * i;  // the red square at (1000, 600), 100 units on a side
    EXPECT_EQ(rgbAt(int(300 * i + 1050 * sc), int(650 * sc)), 0xFF0000u) << "drawing " << i;
  }
  // Nothing of it was left to the workers for later frames.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, 4);
  EXPECT_EQ(painter_->stats().drawingsAhead, 0);
}

// Without workers (screenshots, pictures) a drawing that settles is made exact at once, so the
// same run draws the same pixels every time.
TEST_F(RenderRasters, WithoutRasterisingAheadASettledDrawingIsExactInItsFirstStillFrame) {
  auto d = add("solid", 0.9);
  for (int i = 1; i <= 5; ++i) {
    d->scaleX = d->scaleY = 0.9 + 0.04 * i;
    frame();
  }
  long before = painter_->stats().drawingRasterised;
  for (int i = 0; i < 20; ++i) frame();  // still, past the settling frames
  EXPECT_EQ(painter_->stats().drawingRasterised, before + 1);  // the exact one, made in a frame
  EXPECT_EQ(painter_->stats().drawingsAhead, 0);
  EXPECT_EQ(rgbAt(1599, 1099), 0x00FF00u);
}

TEST_F(RenderRasters, AHiddenSubtreePreparedAheadIsDrawnWithoutRasterisingWhenShown) {
  auto holder = make<Node>();
  holder->visible = false;
  holder->scaleX = holder->scaleY = 0.5;
  auto d = Library::instance().createDrawing("sparse");
  holder->addChild(d);
  stage_.addChild(holder);
  frame();
  painter_->prepare(*holder, holder->localMatrix());
  framesUntilAhead(1);
  long before = painter_->stats().drawingRasterised;
  holder->visible = true;
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, before);  // it was ready
  EXPECT_EQ(rgbAt(525, 325), 0xFF0000u);
  // A memory collection keeps what the last frame drew.
  painter_->collect();
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, before);
}

TEST_F(RenderRasters, ARasterKeptFromAScreenSeenBeforeAndPreparedAgainOutlivesTheCollectionAtTheChange) {
  // A place left earlier: its raster is still kept, undrawn, when the way back to it is prepared.
  auto d = add("sparse", 0.5);
  frame();
  long made = painter_->stats().drawingRasterised;
  d->visible = false;
  for (int i = 0; i < 5; ++i) frame();
  painter_->prepare(stage_, Matrix{});
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(painter_->stats().drawingsAhead, 0);  // nothing to make: it was kept
  // The change of screen asks for a collection just before the place shows again.
  painter_->collect();
  d->visible = true;
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, made);
  EXPECT_EQ(rgbAt(525, 325), 0xFF0000u);
  // Without a prepare, what went undrawn is dropped by the collection as before.
  d->visible = false;
  for (int i = 0; i < 5; ++i) frame();
  painter_->collect();
  d->visible = true;
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, made + 1);
}

TEST_F(RenderRasters, AClassNotBuiltYetIsPreparedAtTheLabelItWillShow) {
  std::vector<std::string> errors;
  auto def = Library::parse("place_ahead",
                            "frames 4\n"
                            "label here 3\n"
                            "place - drawing sparse 1 1\n"
                            "place - drawing solid 3 4 x=10 scaleX=0.5 scaleY=0.5\n",
                            "place_ahead.clip", errors);
  ASSERT_TRUE(def) << (errors.empty() ? "" : errors[0]);
  Library::instance().addDefinition(def);
  frame();
  painter_->prepareClass("place_ahead", Matrix{}, "here");
  framesUntilAhead(1);
  long ahead = painter_->stats().drawingsAhead;
  EXPECT_EQ(ahead, 1);  // only what frame 3 shows
  auto clip = Library::instance().createClip("place_ahead");
  stage_.addChild(clip);
  clip->gotoAndStop("here");
  long before = painter_->stats().drawingRasterised;
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, before);
  EXPECT_EQ(rgbAt(400, 300), 0x00FF00u);
}

// A film sent on from one of its labels (layer_main's hand-over to a label whose film plays from
// "end") is made ahead as that label shows it, not as its first frame does.
TEST_F(RenderRasters, AChildClipIsPreparedAtTheLabelItIsSentTo) {
  std::vector<std::string> errors;
  auto film = Library::parse("film_ahead",
                             "frames 9\n"
                             "label end 7\n"
                             "place - drawing sparse 1 6\n"
                             "place - drawing solid 7 9 scaleX=0.5 scaleY=0.5\n",
                             "film_ahead.clip", errors);
  auto layer = Library::parse("layer_ahead",
                              "frames 2\n"
                              "label there 2\n"
                              "place film clip film_ahead 2 2 x=100\n",
                              "layer_ahead.clip", errors);
  ASSERT_TRUE(film && layer) << (errors.empty() ? "" : errors[0]);
  Library::instance().addDefinition(film);
  Library::instance().addDefinition(layer);
  frame();
  painter_->prepareClass("layer_ahead", Matrix{}, "there", false, {{"film", "end"}});
  framesUntilAhead(1);
  EXPECT_EQ(painter_->stats().drawingsAhead, 1);  // only what "end" shows
  auto clip = Library::instance().createClip("layer_ahead");
  stage_.addChild(clip);
  clip->gotoAndStop("there");
  auto* shown = dynamic_cast<Clip*>(clip->child("film"));
  ASSERT_TRUE(shown);
  shown->gotoAndStop("end");
  long before = painter_->stats().drawingRasterised;
  frame();
  EXPECT_EQ(painter_->stats().drawingRasterised, before);  // drawn from the raster made ahead
  EXPECT_EQ(rgbAt(400, 300), 0x00FF00u);
}

// Past the budget, the rasters drawn longest ago go first; what the last frame drew and what was
// made ahead for what comes next stay, even over the budget.
TEST_F(RenderRasters, KeptTexturesStayWithinTheBudgetDroppingTheLeastRecentlyDrawnFirst) {
  // Large rasters (textures of their own, 5.7 MiB each), each of a drawing of its own at scale 1,
  // one of the window's steps, so that each is made once.
  for (int i = 0; i < 24; ++i)
    write("big" + std::to_string(i), R"(<svg xmlns="http://www.w3.org/2000/svg" width="1500" height="1000" viewBox="0 0 1500 1000">)"
                                         R"(<rect x="0" y="0" width="1500" height="1000" fill="#00ff00"/><rect x=")" +
                                         std::to_string(i * 50) + R"(" y="0" width="10" height="10" fill="#ff0000"/></svg>)");
  Library::instance().clear();
  Library::instance().load(dir_.string());
  painter_->setRasterAhead(true);  // as the window does
  const std::size_t budget = painter_->textureBudget();
  ASSERT_EQ(budget, std::size_t(64) << 20);  // the least, for a target this small
  // Rasters made in a frame or by the workers ahead of one.
  auto made = [&] { return painter_->stats().drawingRasterised + painter_->stats().drawingsAhead; };
  auto set = [&](int first, bool visible) {
    auto holder = make<Node>();
    holder->visible = visible;
    for (int i = first; i < first + 8; ++i) holder->addChild(Library::instance().createDrawing("big" + std::to_string(i)));
    stage_.addChild(holder);
    return holder;
  };
  auto old = set(0, true);
  frame();
  auto recent = set(8, true);
  frame();
  const long both = made();
  ASSERT_EQ(both, 16);
  // Both sets drawn in one frame are over the budget and all kept.
  EXPECT_GT(painter_->textureBytes(), budget);
  old->visible = false;
  frame();  // only the recent set drawn: the old one goes until the rest fits
  EXPECT_LE(painter_->textureBytes(), budget);
  EXPECT_GT(painter_->textureBytes(), budget / 2);
  frame();
  EXPECT_EQ(made(), both);  // the recent set is all there
  // A set made ahead for what comes next is kept too, over the budget.
  auto next = set(16, false);
  painter_->prepare(*next, Matrix{});
  framesUntilAhead(painter_->stats().drawingsAhead + 8);
  EXPECT_GT(painter_->textureBytes(), budget);
  const long before = made();
  recent->visible = false;
  next->visible = true;
  frame();
  EXPECT_EQ(made(), before);
  EXPECT_EQ(rgbAt(100, 100), 0x00FF00u);
  // The old set, dropped, is rasterised again when it shows.
  old->visible = true;
  frame();
  EXPECT_GT(made(), before);
}

// In the window, a full-screen background under an opaque place's picture is drawn only where the
// picture leaves it showing: the fill falls by what it hid, and the pixels stay the same.
TEST_F(RenderRasters, InTheWindowWhatAnOpaqueDrawingHidesIsNotDrawnAndThePixelsStayTheSame) {
  painter_->setRasterAhead(true);
  add("back", 1);
  auto top = add("solid", 1);
  top->x = 50.3;  // off the pixel grid, smoothed at its edges
  top->y = 40;
  frame();  // the first frame knows no raster yet: both drawn whole
  const double whole = painter_->stats().lastFill;
  EXPECT_NEAR(whole, 1 + 1500.0 * 1000 / (1600 * 1100), 0.01);
  auto pixels = [&] {
    const auto* p = static_cast<const Uint8*>(surface_->pixels);
    return std::vector<Uint8>(p, p + size_t(surface_->pitch) * surface_->h);
  };
  const auto before = pixels();
  frame();
  EXPECT_LT(painter_->stats().lastFill, whole - 0.8);  // the background only round the picture
  EXPECT_GT(painter_->stats().lastFill, 1.0);
  EXPECT_TRUE(pixels() == before);
  EXPECT_EQ(rgbAt(10, 10), 0x0000FFu);
  EXPECT_EQ(rgbAt(800, 550), 0x00FF00u);
  // Half see-through, it hides nothing.
  top->alpha = 0.5;
  frame();
  EXPECT_NEAR(painter_->stats().lastFill, whole, 0.01);
}

}  // namespace
