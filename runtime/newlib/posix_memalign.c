/* newlib's aligned_alloc calls this, and leaves it to the system. */
#include <errno.h>
#include <malloc.h>

int posix_memalign(void **block, size_t alignment, size_t size) {
  if (alignment == 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void *const aligned = memalign(alignment, size);
  if (!aligned) return ENOMEM;
  /* A failure leaves the caller's pointer as it was. */
  *block = aligned;
  return 0;
}
