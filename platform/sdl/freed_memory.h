// Giving freed memory back to the system. The window's big short-lived buffers (a place's
// rasters, made on worker threads, each up to a screen of pixels, and the textures of atlas pages
// and large drawings that the GL driver keeps in process memory) would otherwise stay in the
// allocator's heaps after they are freed: glibc raises its threshold for mapping a block of its
// own each time such a block is freed, so later ones come from the heaps and are kept there.
#pragma once

namespace mg {

// Fixes the threshold above which a block gets a mapping of its own (and goes back to the system
// when freed) at 128 KiB, and trims the heaps' tops beyond 4 MiB. Called once, before the
// window's threads start.
void keepBigBlocksMapped();
// Hands the free pages inside the allocator's heaps back to the system (after textures were
// dropped); a few milliseconds at most.
void returnFreedMemory();

}  // namespace mg
