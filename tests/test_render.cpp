// Drawing: rasterisation steps, poses and alpha, masks, cached bitmaps, off-screen pictures, text
// sizes and the missing-drawing placeholder, checked on pixels painted by the software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/debug_log.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sdl/fonts.h"
#include "platform/sdl/raster_scale.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using namespace mg;

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba pixel(const Picture& p, int x, int y) {
  const unsigned char* q = &p.rgba[(size_t(y) * p.width + x) * 4];
  return {q[0], q[1], q[2], q[3]};
}

bool isColor(Rgba px, unsigned rgb, int alpha = 255, int tolerance = 4) {
  auto near = [&](int v, int want) { return std::abs(v - want) <= tolerance; };
  return near(px.r, int(rgb >> 16 & 255)) && near(px.g, int(rgb >> 8 & 255)) && near(px.b, int(rgb & 255)) &&
         near(px.a, alpha);
}

std::shared_ptr<Shape> box(double x, double y, double w, double h, unsigned fill) {
  auto s = make<Shape>();
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  s->fill = fill;
  return s;
}

// An install directory in a temporary folder with a few drawings.
class RenderArt : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh folder each time: a bad drawing is reported once per run and path.
    dir_.make("render");
    fs::create_directories(dir_ / "art" / "drawings");
    write("halves", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" viewBox="0 0 20 10">)"
                    R"(<rect x="0" y="0" width="10" height="10" fill="#ff0000"/>)"
                    R"(<rect x="10" y="0" width="10" height="10" fill="#0000ff"/></svg>)");
    write("garbled", "this is not a drawing");
    Library::instance().clear();
    Library::instance().load(dir_.string());
  }
  void TearDown() override {
    Library::instance().clear();
  }
  void write(const std::string& name, const std::string& svg) {
    std::ofstream(dir_ / "art" / "drawings" / (name + ".svg")) << svg;
  }
  std::string drawingPath(const std::string& name) const {
    return Library::instance().drawingPath(name);
  }
  mgtest::TempFolder dir_;
};

}  // namespace

TEST(RenderRasterScale, RoundsUpToQuarterOctaveSteps) {
  struct Case {
    double scale, step;
  } cases[] = {
      {1, 1},
      {2, 2},
      {0.5, 0.5},
      {1.0001, std::exp2(0.25)},
      {std::exp2(0.25), std::exp2(0.25)},
      {1.19, std::exp2(0.5)},
      {1.5, std::exp2(0.75)},
      {1.125, std::exp2(0.25)},  // a 1080 x 640 canvas fitted to 1280 x 720
      {0.3, std::exp2(-1.5)},
      {1e-9, 1.0 / 64},          // clamped below
      {1000, 32},                // clamped above
      {0, 0},                    // nothing to draw
      {-1, 0},
      {NAN, 0},
  };
  for (auto& c : cases) EXPECT_NEAR(rasterScale(c.scale), c.step, 1e-9) << "scale " << c.scale;
}

TEST(RenderRasterScale, ATweenOfScaleCrossesFewSteps) {
  // A tween from scale 0.5 to 2 over 60 frames: one rasterisation per step reached, not per frame.
  int changes = 0;
  double last = 0;
  for (int f = 0; f <= 60; ++f) {
    double s = 0.5 + 1.5 * f / 60.0;
    double step = rasterScale(s);
    EXPECT_GE(step, s * (1 - 1e-9));
    EXPECT_LT(step, s * std::exp2(0.25) + 1e-9);
    if (step != last) ++changes;
    last = step;
  }
  EXPECT_EQ(changes, 9);  // 2^(-1) .. 2^(1) in quarter octaves
}

// A red-left, blue-right pair drawn with a pose; which colour ends up on the left?
TEST_F(RenderArt, MirrorAndRotationFlipTheHalves) {
  struct Case {
    const char* what;
    bool drawing;
    double x, y, rotation, scaleX, scaleY;
    unsigned left, right;
  } cases[] = {
      {"shapes as placed", false, 0, 0, 0, 1, 1, 0xFF0000, 0x0000FF},
      {"shapes mirrored", false, 20, 0, 0, -1, 1, 0x0000FF, 0xFF0000},
      {"shapes turned half round", false, 20, 10, 180, 1, 1, 0x0000FF, 0xFF0000},
      {"drawing as placed", true, 0, 0, 0, 1, 1, 0xFF0000, 0x0000FF},
      {"drawing mirrored", true, 20, 0, 0, -1, 1, 0x0000FF, 0xFF0000},
      {"drawing flipped upside down", true, 0, 10, 0, 1, -1, 0xFF0000, 0x0000FF},
      {"drawing turned half round", true, 20, 10, 180, 1, 1, 0x0000FF, 0xFF0000},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node holder;
    NodePtr pair;
    if (c.drawing) {
      pair = Library::instance().createDrawing("halves");
    } else {
      pair = make<Node>();
      pair->addChild(box(0, 0, 10, 10, 0xFF0000));
      pair->addChild(box(10, 0, 10, 10, 0x0000FF));
    }
    pair->x = c.x;
    pair->y = c.y;
    pair->rotation = c.rotation;
    pair->scaleX = c.scaleX;
    pair->scaleY = c.scaleY;
    holder.addChild(pair);
    // Painted at scale 2: 40 x 20 pixels.
    auto pic = paintToPicture(holder, 2, 40, 20);
    EXPECT_TRUE(isColor(pixel(*pic, 8, 10), c.left));
    EXPECT_TRUE(isColor(pixel(*pic, 32, 10), c.right));
  }
}

// A drawing scaled up a thousandfold reaches tens of thousands of pixels past the target; the
// software rasteriser read outside its target at such coordinates (a crash under the sanitizer),
// and over a big texture its triangles overflow (a crash of the release build), so an upright
// drawing is cut as a rectangle. Cut to the target first, it paints its own colours where they
// were, and nothing when wholly outside.
TEST_F(RenderArt, ADrawingScaledFarBeyondTheTargetIsCutToIt) {
  struct Case {
    const char* what;
    double x, y, rotation, scaleX, scaleY;
    bool shows;
    int redSide;  // the halves meet at x 20 of the picture painted at scale 1: red on the left (-1),
                  // on the right (1), or not known (0: a millionfold, SDL shows the nearest texel)
  } cases[] = {
      {"as placed", -9980, -5000, 0, 1000, 1000, true, -1},
      {"mirrored", 10020, -5000, 0, -1000, 1000, true, 1},
      {"turned half round", 10020, 5010, 180, 1000, 1000, true, 1},
      {"turned a little", -9980, -5000, 0.01, 1000, 1000, true, -1},
      {"stretched a millionfold", -9980, -5e6, 0, 1000, 1e6, true, 0},
      {"wholly off to the left", -1e6, -5000, 0, 1000, 1000, false, 0},
  };
  for (double paintScale : {1.0, 0.25}) {
    for (auto& c : cases) {
      SCOPED_TRACE(c.what);
      Node holder;
      NodePtr d = Library::instance().createDrawing("halves");
      d->x = c.x;
      d->y = c.y;
      d->rotation = c.rotation;
      d->scaleX = c.scaleX;
      d->scaleY = c.scaleY;
      holder.addChild(d);
      auto pic = paintToPicture(holder, paintScale, 40, 20);
      ASSERT_TRUE(pic);
      for (int x = 0; x < 40; x += 3) {
        Rgba px = pixel(*pic, x, 10);
        if (c.shows) {
          // Red, blue or a mix of the two where the halves meet.
          EXPECT_TRUE(px.a == 255 && px.g == 0 && std::abs(px.r + px.b - 255) <= 4)
              << x << ": " << px.r << " " << px.g << " " << px.b << " " << px.a;
          // The cut keeps the texture where it was: each half on its own side of x 20.
          if (paintScale == 1.0 && c.redSide != 0 && std::abs(x - 20) > 3) {
            bool red = (x < 20) == (c.redSide < 0);
            EXPECT_EQ(red ? px.r : px.b, 255) << x << ": " << px.r << " " << px.g << " " << px.b;
          }
        } else {
          EXPECT_EQ(px.a, 0) << x;
        }
      }
    }
  }
}

// A placement with a pivot turns and scales about that point: the red half stays put when
// the pivot is its middle, and the blue half swings round it.
TEST_F(RenderArt, APlacementWithAPivotTurnsAboutThatPoint) {
  std::vector<std::string> errors;
  auto def = Library::parse("rd_pivot",
                            "frames 1\n"
                            "place turned drawing halves 1 1 x=20 y=20 pivot=5,5 rotation=180\n"
                            "place grown drawing halves 1 1 x=20 y=40 pivot=20,5 scale=2\n",
                            "rd_pivot.clip", errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  Library::instance().addDefinition(def);
  Node holder;
  holder.addChild(Library::instance().createClip("rd_pivot"));
  auto pic = paintToPicture(holder, 1, 60, 60);
  // Turned half round about (5,5) of the drawing: red still covers 20..30, blue now 10..20.
  EXPECT_TRUE(isColor(pixel(*pic, 25, 25), 0xFF0000));
  EXPECT_TRUE(isColor(pixel(*pic, 15, 25), 0x0000FF));
  EXPECT_TRUE(isColor(pixel(*pic, 35, 25), 0, 0));
  // Doubled about its right middle (20,5): the right edge stays at 40, the drawing grows left
  // to 0 and from y 35 to 55.
  EXPECT_TRUE(isColor(pixel(*pic, 5, 50), 0xFF0000));
  EXPECT_TRUE(isColor(pixel(*pic, 35, 37), 0x0000FF));
  EXPECT_TRUE(isColor(pixel(*pic, 45, 45), 0, 0));
  // Without a pivot the same turn goes about the top-left corner, off to the upper left.
  auto corner = Library::instance().createDrawing("halves");
  corner->x = 20;
  corner->y = 20;
  corner->rotation = 180;
  Node plain;
  plain.addChild(corner);
  auto pic2 = paintToPicture(plain, 1, 60, 60);
  EXPECT_TRUE(isColor(pixel(*pic2, 15, 15), 0xFF0000));
  EXPECT_TRUE(isColor(pixel(*pic2, 25, 25), 0, 0));
}

TEST_F(RenderArt, AlphaMultipliesDownTheTree) {
  struct Case {
    const char* what;
    double parentAlpha, childAlpha, fillAlpha;
    int alpha;  // expected, of 255
  } cases[] = {
      {"opaque", 1, 1, 1, 255},
      {"half inside half", 0.5, 0.5, 1, 64},
      {"half of a half-filled shape", 0.5, 1, 0.5, 64},
      {"quarter inside full", 1, 0.25, 1, 64},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    Node holder;
    auto parent = make<Node>();
    parent->alpha = c.parentAlpha;
    auto shape = box(0, 0, 10, 10, 0xFF0000);
    shape->alpha = c.childAlpha;
    shape->fillAlpha = c.fillAlpha;
    parent->addChild(shape);
    // The same drawing texture twice: a faded copy must not leave its fade on the other.
    auto faded = Library::instance().createDrawing("halves");
    faded->y = 10;
    faded->alpha = c.parentAlpha * c.childAlpha * c.fillAlpha;
    auto full = Library::instance().createDrawing("halves");
    full->y = 20;
    auto turned = Library::instance().createDrawing("halves");  // not a plain rectangle copy
    turned->x = 30;
    turned->y = 10;
    turned->rotation = 90;
    parent->addChild(faded);
    holder.addChild(parent);
    holder.addChild(full);
    holder.addChild(turned);
    auto pic = paintToPicture(holder, 1, 40, 30);
    EXPECT_TRUE(isColor(pixel(*pic, 25, 15), 0xFF0000, 255, 3));
    EXPECT_TRUE(isColor(pixel(*pic, 25, 25), 0x0000FF, 255, 3));
    EXPECT_TRUE(isColor(pixel(*pic, 5, 5), 0xFF0000, c.alpha, 3));
    EXPECT_TRUE(isColor(pixel(*pic, 5, 15), 0xFF0000, int(std::lround(c.alpha * c.parentAlpha)), 3));
    EXPECT_TRUE(isColor(pixel(*pic, 5, 25), 0xFF0000, 255, 3));
    EXPECT_TRUE(isColor(pixel(*pic, 15, 25), 0x0000FF, 255, 3));
  }
}

TEST_F(RenderArt, HiddenNodesAndMasksAreNotDrawn) {
  Node holder;
  auto masked = make<Node>();
  masked->addChild(box(0, 0, 20, 20, 0xFF0000));
  auto mask = box(0, 0, 10, 20, 0x00FF00);  // the left half
  holder.addChild(masked);
  holder.addChild(mask);
  masked->setMask(mask.get());
  auto hidden = box(0, 0, 20, 20, 0x0000FF);
  hidden->visible = false;
  holder.addChild(hidden);

  auto pic = paintToPicture(holder, 1, 20, 20);
  EXPECT_TRUE(isColor(pixel(*pic, 5, 10), 0xFF0000));  // inside the mask
  EXPECT_EQ(pixel(*pic, 15, 10).a, 0);                // outside it
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      auto p = pixel(*pic, x, y);
      ASSERT_FALSE(p.a > 0 && (p.g > 128 || p.b > 128)) << "mask or hidden node drawn at " << x << "," << y;
    }
}

TEST_F(RenderArt, NestedMasksIntersect) {
  Node holder;
  auto outer = make<Node>();
  auto inner = make<Node>();
  inner->addChild(box(0, 0, 20, 20, 0xFF0000));
  outer->addChild(inner);
  holder.addChild(outer);
  auto left = box(0, 0, 12, 20, 0);
  auto right = box(8, 0, 12, 20, 0);
  holder.addChild(left);
  holder.addChild(right);
  outer->setMask(left.get());
  inner->setMask(right.get());
  auto pic = paintToPicture(holder, 1, 20, 20);
  EXPECT_EQ(pixel(*pic, 4, 10).a, 0);
  EXPECT_TRUE(isColor(pixel(*pic, 10, 10), 0xFF0000));
  EXPECT_EQ(pixel(*pic, 16, 10).a, 0);
}

TEST_F(RenderArt, OffscreenPictureIsTransparentAroundTheNode) {
  auto panel = make<Node>();
  panel->x = 500;  // the node's own pose is not applied: it is painted in its own coordinates
  panel->rotation = 30;
  panel->alpha = 0.2;
  auto disc = box(10, 10, 20, 20, 0x33AA55);
  disc->form = Shape::Form::Ellipse;
  panel->addChild(disc);

  auto pic = paintToPicture(*panel, 0.5, 20, 20);
  ASSERT_EQ(pic->width, 20);
  ASSERT_EQ(pic->height, 20);
  ASSERT_EQ(pic->rgba.size(), 20u * 20 * 4);
  EXPECT_TRUE(isColor(pixel(*pic, 10, 10), 0x33AA55));  // the disc's centre at (20, 20) * 0.5
  EXPECT_EQ(pixel(*pic, 1, 1).a, 0);
  EXPECT_EQ(pixel(*pic, 5, 5).a, 0);                   // inside the disc's box but off the disc
  EXPECT_EQ(pixel(*pic, 18, 10).a, 0);

  // The picture drawn as a bitmap comes back the same.
  Node holder;
  auto bmp = make<Bitmap>();
  bmp->picture = pic;
  bmp->w = 20;
  bmp->h = 20;
  holder.addChild(bmp);
  auto again = paintToPicture(holder, 1, 20, 20);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      Rgba was = pixel(*pic, x, y), now = pixel(*again, x, y);
      ASSERT_NEAR(now.a, was.a, 2) << x << "," << y;
      // Faint edge pixels carry too little alpha for their colour to survive unpremultiplying.
      if (was.a > 64) {
        ASSERT_TRUE(isColor(now, 0x33AA55, was.a, 8)) << x << "," << y;
      }
    }
  }

  // A repainted picture (new version) is uploaded again.
  std::fill(pic->rgba.begin(), pic->rgba.end(), 0);
  ++pic->version;
  EXPECT_EQ(pixel(*paintToPicture(holder, 1, 20, 20), 10, 10).a, 0);
}

TEST_F(RenderArt, CachedBitmapIsDrawnOnceThenOnlyPosedAndFaded) {
  Node holder;
  auto heart = make<Node>();
  heart->cacheAsBitmap = true;
  auto body = box(0, 0, 10, 10, 0xFF0000);
  heart->addChild(body);
  holder.addChild(heart);

  auto first = paintToPicture(holder, 1, 30, 30);
  EXPECT_TRUE(isColor(pixel(*first, 5, 5), 0xFF0000));

  // Changes inside are not seen: it was rasterised once. Moves and fades are.
  body->fill = 0x0000FF;
  heart->x = 15;
  heart->alpha = 0.5;
  auto second = paintToPicture(holder, 1, 30, 30);
  EXPECT_EQ(pixel(*second, 5, 5).a, 0);
  EXPECT_TRUE(isColor(pixel(*second, 20, 5), 0xFF0000, 128, 4));  // faded, not darkened

  // Drawn much larger, it is rasterised again at the finer scale.
  heart->x = 0;
  heart->alpha = 1;
  heart->scaleX = heart->scaleY = 2.5;
  auto third = paintToPicture(holder, 1, 30, 30);
  EXPECT_TRUE(isColor(pixel(*third, 12, 12), 0x0000FF));
}

TEST_F(RenderArt, MissingOrUnreadableDrawingShowsAPlaceholderAndOneLine) {
  struct Case {
    const char* name;
    const char* why;
  } cases[] = {{"nowhere", "not found"}, {"garbled", "cannot be read"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DebugLog::instance().mark();
    Node holder;
    auto bad = Library::instance().createDrawing(c.name);
    bad->w = 30;
    bad->h = 20;
    auto good = Library::instance().createDrawing("halves");
    good->x = 40;
    holder.addChild(bad);
    holder.addChild(good);
    std::shared_ptr<Picture> pic;
    for (int frame = 0; frame < 3; ++frame) pic = paintToPicture(holder, 1, 60, 20);

    std::string log = DebugLog::instance().sinceMark();
    std::string path = drawingPath(c.name);
    size_t at = log.find(path);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(path, at + 1), std::string::npos) << "reported more than once: " << log;
    EXPECT_NE(log.find(c.why), std::string::npos) << log;

    auto edge = [&](int x, int y, int dx, int dy) {  // strongest alpha in the first pixels in
      int a = 0;
      for (int i = 0; i < 3; ++i) a = std::max(a, pixel(*pic, x + i * dx, y + i * dy).a);
      return a;
    };
    EXPECT_GT(edge(0, 10, 1, 0), 200);  // the outline, inside the box
    EXPECT_GT(edge(15, 0, 0, 1), 200);
    EXPECT_GT(edge(29, 10, -1, 0), 200);
    EXPECT_GT(edge(15, 19, 0, -1), 200);
    EXPECT_EQ(pixel(*pic, 32, 10).a, 0);  // and not beyond it
    EXPECT_EQ(pixel(*pic, 15, 10).a, 0);    // an empty box
    EXPECT_TRUE(isColor(pixel(*pic, 45, 5), 0xFF0000));  // and the rest is drawn
  }
}

class RenderText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(installTextMeasurer(MG_BINARY_DIR)); }
};

TEST_F(RenderText, BoldRunsAreWiderAndSizesScale) {
  Point plain = Text::measure({{"Ladybug", false}}, 24);
  Point bold = Text::measure({{"Ladybug", true}}, 24);
  EXPECT_GT(plain.x, 24 * 3);
  EXPECT_GT(bold.x, plain.x * 1.05);
  EXPECT_NEAR(Text::measure({{"Ladybug", false}}, 48).x, plain.x * 2, plain.x * 0.03);
  // Runs side by side measure as their parts.
  Point mixed = Text::measure({{"Lady", false}, {"bug", true}}, 24);
  EXPECT_NEAR(mixed.x, Text::measure({{"Lady", false}}, 24).x + Text::measure({{"bug", true}}, 24).x, 0.5);
  EXPECT_GT(mixed.x, plain.x);
  EXPECT_LT(mixed.x, bold.x);
}

TEST_F(RenderText, AutoSizeBoxGrowsWithTheText) {
  Text t;
  t.autoSize = true;
  t.size = 20;
  t.setText("Hi");
  Rect small = *t.contentBounds();
  t.setText("Hi there, little one");
  Rect wide = *t.contentBounds();
  EXPECT_GT(wide.w, small.w * 4);
  EXPECT_NEAR(wide.h, small.h, 0.01);
  t.setText("Hi\nthere");
  EXPECT_GT(t.contentBounds()->h, small.h * 1.8);
}

// The columns that have ink, painted in the text's colour.
static std::pair<int, int> inkColumns(const Picture& p, unsigned color) {
  int first = -1, last = -1;
  for (int x = 0; x < p.width; ++x)
    for (int y = 0; y < p.height; ++y)
      if (pixel(p, x, y).a > 128) {
        EXPECT_TRUE(isColor(pixel(p, x, y), color, pixel(p, x, y).a, 8)) << x << "," << y;
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

TEST_F(RenderText, DrawnTextHasItsColourWeightAndAlignment) {
  auto field = [](bool bold, TextAlign align) {
    auto t = make<Text>();
    t->size = 20;
    t->boxW = 300;
    t->boxH = 30;
    t->color = 0x2266CC;
    t->align = align;
    t->setText("Mossglen", bold);
    return t;
  };
  auto paint = [](NodePtr n) {
    Node holder;
    holder.addChild(n);
    return paintToPicture(holder, 1, 300, 30);
  };
  auto plain = inkColumns(*paint(field(false, TextAlign::Left)), 0x2266CC);
  auto bold = inkColumns(*paint(field(true, TextAlign::Left)), 0x2266CC);
  auto centred = inkColumns(*paint(field(false, TextAlign::Center)), 0x2266CC);
  auto right = inkColumns(*paint(field(false, TextAlign::Right)), 0x2266CC);
  ASSERT_GE(plain.first, 0);
  EXPECT_LE(plain.first, 4);  // at the left gutter
  double measured = Text::measure({{"Mossglen", false}}, 20).x;
  EXPECT_NEAR(plain.second - plain.first, measured, 6);  // ink is narrower than the advance
  EXPECT_GT(bold.second - bold.first, plain.second - plain.first + 4);
  EXPECT_NEAR((centred.first + centred.second) / 2.0, 150, 3);
  EXPECT_GE(right.second, 292);
  EXPECT_NEAR(right.second - right.first, plain.second - plain.first, 2);
}

TEST_F(RenderText, WrappedLinesStackDownwards) {
  Node holder;
  auto t = make<Text>();
  t->size = 16;
  t->boxW = 90;
  t->wordWrap = true;
  t->setText("one two three four five six");
  holder.addChild(t);
  ASSERT_GE(t->lines().size(), 3u);
  auto pic = paintToPicture(holder, 1, 100, 120);
  int rowsWithInk = 0;
  for (int y = 0; y < pic->height; ++y)
    for (int x = 0; x < pic->width; ++x)
      if (pixel(*pic, x, y).a > 128) {
        EXPECT_LT(x, 92);
        ++rowsWithInk;
        break;
      }
  EXPECT_GT(rowsWithInk, int(t->lines().size()) * 8);
}

// An editable field that has the focus shows a blinking caret after its last character.
TEST_F(RenderText, TheFocusedFieldBlinksACaretAfterItsText) {
  auto& rt = Runtime::instance();
  struct Case {
    const char* text;
    bool focused;
  };
  const Case cases[] = {{"Mia", true}, {"", true}, {"Mia", false}};
  for (const auto& c : cases) {
    Node holder;
    auto t = make<Text>();
    t->size = 20;
    t->boxW = 200;
    t->boxH = 30;
    t->color = 0x2266CC;
    t->editable = true;
    t->setText(c.text);
    holder.addChild(t);
    rt.input().setFocus(c.focused ? t.get() : nullptr);
    const double textEnd = 2 + Text::measure({{c.text, false}}, 20).x;
    int withCaret = 0, without = 0;
    for (int i = 0; i < 40; ++i) {  // over more than one blink
      auto ink = inkColumns(*paintToPicture(holder, 1, 200, 30), 0x2266CC);
      bool caret = ink.second >= textEnd;
      EXPECT_TRUE(!caret || ink.second <= textEnd + 4) << c.text << ": the caret stands right after the text";
      (caret ? withCaret : without)++;
      rt.tick();
    }
    if (c.focused) {
      EXPECT_GT(withCaret, 10) << c.text;
      EXPECT_GT(without, 10) << c.text;
    } else {
      EXPECT_EQ(withCaret, 0);
    }
    rt.input().setFocus(nullptr);
  }
}

// Text drawn at many sizes (a zoom, a scale tween) keeps a bounded number of faces open.
TEST_F(RenderText, FacesOpenedForManySizesStayBounded) {
  auto& fonts = Fonts::instance();
  for (int px = 1; px <= 200; ++px) {
    ASSERT_TRUE(fonts.font(px % 2 == 0, px));
    EXPECT_GT(fonts.runWidth({"Mossglen", px % 2 == 0}, px), 0) << px;
  }
  EXPECT_LE(fonts.openFaces(), Fonts::kMaxFaces);
  // The measuring face stays usable throughout.
  EXPECT_GT(Text::measure({{"Mossglen", false}}, 24).x, 24 * 3);
}

// Two bitmaps of one picture, one smoothed and one not, in the same frame: both are drawn.
TEST_F(RenderArt, OnePictureDrawnSmoothAndSharpInOneFrameShowsTwice) {
  auto pic = std::make_shared<Picture>();
  pic->width = pic->height = 4;
  pic->rgba.assign(4 * 4 * 4, 0);
  for (size_t i = 0; i < pic->rgba.size(); i += 4) pic->rgba[i] = pic->rgba[i + 3] = 255;  // opaque red
  Node holder;
  for (int i = 0; i < 2; ++i) {
    auto b = make<Bitmap>();
    b->picture = pic;
    b->w = b->h = 10;
    b->x = 20.0 * i;
    b->smoothing = i == 0;
    holder.addChild(b);
  }
  for (int frame = 0; frame < 3; ++frame) {
    auto shot = paintToPicture(holder, 1, 40, 10);
    EXPECT_TRUE(isColor(pixel(*shot, 5, 5), 0xFF0000)) << frame;
    EXPECT_TRUE(isColor(pixel(*shot, 25, 5), 0xFF0000)) << frame;
  }
}
