#include "chapter1/tools/hint_texts.h"

#include <cstddef>

namespace mossglen {

namespace {

// One row per hint point, in ladder order. The hints are read aloud by a parent; they name only
// what the child sees at that point (the yellow arrows, the bag at the bottom left, the white heads
// of the dandelions) or the place to go for it, and the second hint walks through every step.
constexpr std::array<HintTexts, kHintPoints> kTexts = {{
    // 1 bug_awakened: the opening, the ladybug asleep on the leaf beside the toadstool.
    {"Wake the ladybug",
     "The ladybug is fast asleep on her back on the big leaf. A little poke may wake her.",
     "Tap the sleeping ladybug. She stirs; when she lies still again, tap her again. After the third "
     "poke she gets up and looks at you: then tap the yellow arrow on the right.",
     "The ladybug is still asleep on her leaf. Come and wake her up!",
     "Tap the sleeping ladybug three times, then the yellow arrow on the right."},
    // 2 meet_lb: the intro, no arrows on the screen; piene1 is the rightmost dandelion.
    {"Meet the lady ladybug",
     "The ladybug keeps flying past the lady on her yellow flower. A tall dandelion in her way could "
     "stop her.",
     "Watch the ladybug fly by from the left. Just before she gets to the dandelion furthest to the "
     "right, tap its white head two times quickly, so that it grows up into her way.",
     "The lady ladybug is waiting on her yellow flower.",
     "Tap the dandelion furthest to the right two times, just before the ladybug flies past it."},
    // 3 found_apple: the lady's place at rest, arrows left and right.
    {"Find the apple",
     "The lady would love an apple. A picnic basket full of apples lies to the right of her.",
     "Tap the yellow arrow on the right. The ladybug flies over the meadow and down into the picnic "
     "basket.",
     "The lady ladybug still wants an apple.",
     "Tap the yellow arrow on the right of the lady to fly into the picnic basket."},
    // 4 muse2_pagauta: the basket room, the purple spider on the floor, flies over the web.
    {"Help the spider catch a fly",
     "The flies are too quick for the purple spider on the floor. Get the spider moving first.",
     "Tap the purple spider: the ladybug flies over it and it runs off. While it sits and taps its "
     "foot, tap the flies by the web.",
     "The spider in the picnic basket is hungry.",
     "Tap the purple spider, then tap the flies by the web while it taps its foot."},
    // 5 spider_scene2: the spider plays with its fly on the floor.
    {"Send the spider up into its web",
     "The purple spider is busy with its fly on the floor. Maybe it can be given a fright.",
     "Wait until the spider runs to the left and rolls its fly along the floor. While rings pulse "
     "on its back, tap the spider: the ladybug flies at it from behind.",
     "The purple spider is still on the floor of the picnic basket.",
     "Tap the purple spider while it rolls its fly to the left."},
    // 6 obuolys: the spider in its web, the loose apple in front of the pile.
    {"Win the apple",
     "The flies chase the ladybug away from the red apple in front of the pile. The spider up in its "
     "web can help.",
     "Tap the red apple in front of the pile, and again each time the ladybug is back. Each time "
     "the spider may catch a fly; with both flies in the web, the apple is yours.",
     "The red apple is still in the picnic basket.",
     "Tap the red apple in front of the pile again and again, until the spider has caught both "
     "flies."},
    // 7 still4_ji_obuolys: the apple in the bag; the lady is out of the basket and to the left.
    {"Give the apple to the lady",
     "You have the apple: it is in the bag at the bottom left. The lady on her yellow flower was "
     "waiting for it.",
     "In the basket tap the arrow at the top to fly out and back to the lady. There tap the bag at "
     "the bottom left and drag the apple onto the lady.",
     "The lady ladybug is waiting for her apple.",
     "Fly back to the lady, tap the bag and drag the apple onto her."},
    // 8 tree_cargo: the flag starts on the catapult's board, far to the left; the crane's cabinet
    // is up in the tree, left of the lady past the stump.
    {"Bring the gear with the crane",
     "Each time the crane goes down it hangs a new thing on its hook. A flag in the cabinet up in "
     "the tree moves it; the flag is on the catapult's board, far to the left.",
     "Fly left to the catapult, tap its board, tap the flag. Fly back to the crane and up to the "
     "tree: tap the cabinet, tap the bag and drag the flag into the left hole. The crane goes down; "
     "move the flag to the middle hole and back until the gear hangs on the hook. Fly down and tap "
     "the gear.",
     "The crane by the tree has something useful for you.",
     "Move the flag in the tree's cabinet between the left and the middle hole until the crane brings "
     "a gear, then fly down and tap the gear."},
    // 9 gear: the gear in the bag, the catapult two places to the left of the crane.
    {"Fix the catapult",
     "The gear in the bag belongs to the catapult, far to the left. One of its wheels is missing.",
     "Fly left to the catapult. Tap the bag at the bottom left and drag the gear onto the empty "
     "dashed ring beside the other wheel.",
     "The catapult is still missing a wheel.",
     "Drag the gear from the bag onto the empty dashed ring of the catapult."},
    // 10 found_key: the sleepy beetle's place, between the crane and the catapult.
    {"Find the key",
     "Something shiny hides behind a dandelion near the sleeping beetle in blue, one place to the "
     "right of the catapult.",
     "Tap the white head of the dandelion nearest the sleeping beetle: it grows and shows a key. "
     "Tap the key.",
     "A key is hiding near the sleeping beetle in blue.",
     "Tap the dandelion by the sleeping beetle, then tap the key."},
    // 11 still8_muses_out: the flies guard the key; the catapult's stone wakes the beetle.
    {"Chase the flies away",
     "Two flies guard the key. The sleeping beetle in blue knows karate, and the catapult sends a "
     "stone this way now and then.",
     "When the round stone sign shows at the left edge, a stone is coming: tap the middle dandelion "
     "two times and the one by the beetle once. The stone lands by the beetle and wakes it. While it "
     "stands awake, tap the fly on the left.",
     "The flies are still guarding the key.",
     "Grow the dandelions as the catapult's stone comes, so it wakes the beetle, then tap a fly."},
    // 12 tree_box_key: the key in the bag, the cabinet up in the tree above the crane.
    {"Open the cabinet with the key",
     "The key is in the bag. It fits the little door of the cabinet up in the tree.",
     "If the key is not in the bag yet, take it from behind the dandelion by the beetle in blue. Fly "
     "right to the crane and up to the tree. Tap the bag at the bottom left and drag the key onto the "
     "cabinet.",
     "The key is waiting to open something.",
     "Drag the key from the bag onto the cabinet in the tree."},
    // 13 still5_apple: the apple in the bag; the stump is between the crane and the lady.
    {"Put the apple on the stump",
     "Hungry beetles love apples. The big tree stump, between the crane and the lady, makes a good "
     "table.",
     "Fly to the big tree stump. Tap the bag at the bottom left and drag the apple onto the top of "
     "the stump.",
     "The apple would look lovely on the tree stump.",
     "Drag the apple from the bag onto the top of the tree stump."},
    // 14 still5_elniavabalis: the stag beetle eats bananas on the crane's hook; the catapult aims
    // with the flags on its board; the crane must hold the bananas up, and the cabinet behind its
    // open door keeps a second flag.
    {"Bring the big beetle to the apple",
     "The big beetle eats bananas on the crane's hook. A stone from the catapult could send it to "
     "the apple. The catapult's board needs two flags: one more is behind the cabinet's door.",
     "In the tree's cabinet slide the door open and tap the flag behind it. Move the other flag "
     "between the left and the middle hole until the bananas hang half-way up, then take it too. On "
     "the catapult's board put one flag in the middle hole on top and one in the right hole below. "
     "Then by the crane, when the stone sign shows, tap the dandelion on the left once.",
     "The big beetle has not found the apple yet.",
     "Aim the catapult at the crane with both flags, so that a stone hits the big beetle on its "
     "bananas."},
    // 15 end_movie: the beetle on the stump's apple; the crane must no longer hold the bananas.
    {"Let the big beetle chase the ladybug",
     "The big beetle guards the apple on the stump. A stone from the catapult could give it a "
     "fright, but the crane must not hold its bananas any more.",
     "Take the flag from the top of the catapult's board into the cabinet's left hole: the crane goes "
     "down. Take it back to the catapult's right hole on top. At the stump, tap the dandelion on the "
     "left when the stone sign shows; while rings pulse round the apple, tap it. At the lady, tap "
     "her yellow flower as the beetle comes.",
     "The big beetle is still guarding the apple.",
     "Startle the beetle on the stump with a stone, then tap the apple while it flies."},
    // 16: everything is done
    {"Well done!",
     "You have solved the whole chapter. No more hints are needed.",
     "Fly around the meadow and play again whenever you like.",
     "",
     ""},
}};

}  // namespace

// Looks the row up by position, with no search and no copy. The reference points into constant
// data that lives as long as the program, so a caller may keep it. For example, point 7 gives the
// row about taking the apple to the lady, and point 1 the row about waking the ladybug.
const HintTexts& hintTexts(int point) {
  // Numbers outside the ladder, such as 0, -3 or 99, all become the last point, whose row is the
  // closing "Well done!" message. This has to come before the subtraction below: point 0 would
  // give -1, which turns into a huge index when cast, and the array's `[]` does not check its
  // range. The caller gets no sign that its number was replaced, so a wrong point shows up as a
  // finished chapter and not as an error.
  if (point < 1 || point > kHintPoints) point = kHintPoints;
  // Points count from 1 and the array from 0, hence the minus one. After the check above the
  // difference is at least 0, so the cast to the unsigned index type keeps its value.
  return kTexts[static_cast<std::size_t>(point - 1)];
}

}  // namespace mossglen
