/*
 * Keeps the wording of the hints in one constant table and hands out a row by its point number. A
 * row runs from a short title through a gentle nudge to the full instruction, then a line about
 * what is still waiting and a condensed instruction. Position alone ties a row to its point, so
 * inserting or swapping rows changes the text of the points after it. The number comments have no
 * effect and must be kept in step by hand. Long texts may be split into adjacent literals, which
 * join without a space, so the space has to be written inside the quotes.
 */
#include "chapter1/tools/hint_texts.h"

#include <cstddef>

namespace mossglen {

namespace {

// One row per hint point, in ladder order. The hints are read aloud by a parent; the controls
// they name are the ones the child sees: arrows, the bag button, dandelions, the catapult.
constexpr std::array<HintTexts, kHintPoints> kTexts = {{
    // 1 bug_awakened
    {"Wake the ladybug",
     "The ladybug is fast asleep on her back. A little poke may wake her.",
     "Tap the sleeping ladybug three times. When she stands up, tap the arrow on the right.",
     "The ladybug is still asleep. Come and wake her up!",
     "Tap the sleeping ladybug three times, then the arrow on the right."},
    // 2 meet_lb
    {"Meet the lady ladybug",
     "The ladybug keeps flying past the lady. Something tall in her way could stop her.",
     "Tap the dandelion next to the right arrow two times, so that it grows into the ladybug's path.",
     "The lady ladybug is waiting on her dandelion.",
     "Tap the dandelion by the right arrow two times to stop the ladybug by the lady."},
    // 3 found_apple
    {"Find the apple",
     "The lady would love an apple. Where do people keep apples for a picnic?",
     "From the lady, fly right to the picnic basket and go inside.",
     "The lady ladybug still wants an apple.",
     "Fly right from the lady into the picnic basket to find the apple."},
    // 4 muse2_pagauta
    {"Help the spider catch a fly",
     "The flies are too quick for the spider. Get the spider moving first.",
     "Tap the spider so that it runs off. While it waits in its new place, tap the flies.",
     "The spider in the basket is hungry.",
     "Tap the spider, then tap the flies while the spider waits nearby."},
    // 5 spider_scene2
    {"Send the spider away",
     "The spider is busy with its fly. Maybe it can be given a fright.",
     "When the spider runs left and rolls its fly, tap the spider from behind.",
     "The spider is still on the floor of the basket.",
     "Tap the spider while it rolls its fly, and it climbs up into its web."},
    // 6 obuolys
    {"Win the apple",
     "The flies keep the ladybug away from the apple. The spider's web could help.",
     "Tap the loose apple again and again. Each time, a fly may get caught in the web.",
     "The apple is still stuck in the basket.",
     "Keep tapping the loose apple until the spider has caught the flies."},
    // 7 still4_ji_obuolys
    {"Give the apple to the lady",
     "You have the apple. Somebody was waiting for it.",
     "Fly back to the lady ladybug. Tap the bag button and drag the apple onto her.",
     "The lady ladybug is waiting for her apple.",
     "Drag the apple from the bag onto the lady ladybug."},
    // 8 tree_cargo
    {"Fetch something with the crane",
     "The crane by the tree carries different things. Who moves it?",
     "Fly up into the tree and move the flag in the cabinet. When the crane brings a gear, tap the gear.",
     "The crane by the tree has something useful for you.",
     "Move the flag in the tree's cabinet until the crane brings a gear, then tap the gear."},
    // 9 gear
    {"Fix the catapult",
     "The gear belongs to a machine far to the left.",
     "Fly left to the catapult. Drag the gear from the bag onto the empty place between its wheels.",
     "The catapult is still missing a wheel.",
     "Drag the gear from the bag onto the empty place of the catapult."},
    // 10 found_key
    {"Find the key",
     "Something shiny hides in the grass near the sleeping beetle.",
     "Tap the dandelions near the sleeping beetle. They change their height and show what hides behind.",
     "A key is hiding near the sleeping beetle.",
     "Tap the dandelions by the sleeping beetle to find the key."},
    // 11 still8_muses_out
    {"Chase the flies away",
     "Two flies guard the key. The sleeping beetle knows karate.",
     "Aim the catapult with its flags so that a stone wakes the beetle. While it is awake, tap a fly.",
     "The flies are still guarding the key.",
     "Wake the karate beetle with a catapult stone, then tap a fly."},
    // 12 tree_box_key
    {"Use the key",
     "The key opens something up in the tree.",
     "Fly up into the tree. Tap the bag button and drag the key onto the cabinet.",
     "The key is waiting to open something.",
     "Drag the key from the bag onto the cabinet in the tree."},
    // 13 still5_apple
    {"Put the apple on the stump",
     "Hungry beetles love apples. Find a good table for one.",
     "Fly to the tree stump. Tap the bag button and drag the apple onto the stump.",
     "The apple would look lovely on the tree stump.",
     "Drag the apple from the bag onto the tree stump."},
    // 14 still5_elniavabalis
    {"Bring the big beetle to the apple",
     "The big beetle is busy with its bananas at the crane. It needs a nudge.",
     "Aim the catapult at the crane with its flags, so that a stone hits the big beetle on its bananas.",
     "The big beetle has not found the apple yet.",
     "Hit the big beetle on the crane's bananas with a catapult stone."},
    // 15 end_movie
    {"Let the big beetle chase the ladybug",
     "The big beetle guards the apple on the stump. Give it a fright first.",
     "Hit the beetle on the stump with a catapult stone, and tap the apple while it is in the air. In the "
     "chase, grow the lady's dandelion.",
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
