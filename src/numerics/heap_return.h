#pragma once
// The C library keeps the heap's freed pages for later allocations; after
// the GL context's start (its shader compiler) and after a run's
// temporaries, most of them are not wanted again for a long time.

namespace qel {

// Gives the heap's free pages back to the system; the memory stays
// usable, the next allocation that needs a page takes a fresh zeroed one.
// Costs a walk of the heap's free lists: call it at rest, not per frame.
void ReturnFreedHeap();

}  // namespace qel
