// glibc keeps freed space inside its heaps; malloc_trim returns the whole
// free pages among the chunks still in use, not just the top of the heap.
#include <malloc.h>

#include "documenten/paginabeeld.h"

void geef_werkgeheugen_terug() { malloc_trim(0); }
