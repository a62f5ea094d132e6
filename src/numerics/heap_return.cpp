/*
 * On glibc builds it calls malloc_trim(0); elsewhere it does nothing.
 */
#include "numerics/heap_return.h"

#include <malloc.h>

namespace qel {

void ReturnFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace qel
