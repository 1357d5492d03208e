# Which of newlib's sources make up libc and libm, and how they are compiled.

LIBC_FOLDERS := argz ctype errno locale misc reent search signal ssp stdio stdlib string syscalls time
LIBM_FOLDERS := common complex fenv math

# Other configurations' versions of the same functions, and sources that serve only as templates.
LEFT_OUT := newlib/libc/stdio/nano-% newlib/libc/stdlib/nano-% %64r.c %/mallocr.c %/lock.c %/ndbm.c
newlib_sources = $(filter-out $(LEFT_OUT),$(sort $(wildcard $(2:%=newlib/$(1)/%/*.c))))

LIBC := $(patsubst %.c,$(VARIANT)/%.o,$(call newlib_sources,libc,$(LIBC_FOLDERS)))
LIBC += $(VARIANT)/newlib/libc/machine/sparc/setjmp.o
LIBM := $(patsubst %.c,$(VARIANT)/%.o,$(call newlib_sources,libm,$(LIBM_FOLDERS)))

# libc itself needs a few of libm's functions, to print and read numbers.
SHARED_MATHEMATICS := copysign finite fpclassify frexp isinf isinfd isinff isnan isnand isnanf ldexp modf nan scalbn signbit
LIBC += $(filter $(foreach name,$(SHARED_MATHEMATICS),%/s_$(name).o %/sf_$(name).o),$(LIBM))

NEWLIB_FLAGS := -w -fno-builtin -D_COMPILING_NEWLIB -DMALLOC_ALIGNMENT=8

$(VARIANT)/newlib/%.o: newlib/%.c $(TOOLS) | $$(@D)/.begun
	$(COMPILE) $(NEWLIB_FLAGS) -I$(<D) -Inewlib/libm/common

$(VARIANT)/newlib/%.o: newlib/%.S $(TOOLS) | $$(@D)/.begun
	$(COMPILE)

# $(call flavour,OBJECT,SOURCE,FLAGS): one more object from a source that is compiled in several ways.
define flavour
LIBC += $(VARIANT)/newlib/$(1).o
$(VARIANT)/newlib/$(1).o: newlib/libc/$(2).c $(TOOLS) | $$$$(@D)/.begun
	$$(COMPILE) $(NEWLIB_FLAGS) $(3)
endef

$(foreach name,printf wprintf scanf wscanf, \
  $(eval $(call flavour,vfi$(name),stdio/vf$(name),-DINTEGER_ONLY)) \
  $(eval $(call flavour,svf$(name),stdio/vf$(name),-DSTRING_ONLY)) \
  $(eval $(call flavour,svfi$(name),stdio/vf$(name),-DINTEGER_ONLY -DSTRING_ONLY)))

$(foreach name,MALLOC FREE REALLOC CALLOC CFREE MEMALIGN VALLOC PVALLOC MALLINFO MALLOC_STATS MALLOC_USABLE_SIZE MALLOPT, \
  $(eval $(call flavour,heap_$(name),stdlib/mallocr,-DINTERNAL_NEWLIB -DDEFINE_$(name))))
