# One library variant, named [soft-]CPU. The two triples share it, since their compilers make the same code.

CPU := $(VARIANT:soft-%=%)
SOFT := $(if $(filter soft-%,$(VARIANT)),soft)
# Where the drivers look for it. The bare triple has no LEON3 variants.
FOLDER := $(SOFT)/$(CPU:v7=)
BARE := sparc-qel-elf
RTEMS := sparc-qel-rtems4.11

# A change to any of these, the rules among them, builds the libraries again.
TOOLS := headers.done tools.done $(RUNTIME)/variant.mk $(RUNTIME)/newlib/sources.mk

DRIVER = "$(STAGE)/bin/$(BARE)-pelk" -mcpu=$(CPU) $(if $(SOFT),-msoft-float)
COMPILE = @mkdir -p $(@D) && $(DRIVER) -O2 $(DEBUGGING) -ffunction-sections -fdata-sections \
          "-fdebug-prefix-map=$(CURDIR)=." "-fdebug-prefix-map=$(STAGE)=." "-fdebug-prefix-map=$(RUNTIME)=runtime" \
          -c $< -o $@
# The routines that compiled code calls, the start code and the board's reset, trap and console code have no lines
# for a debugger to show, whose sources are not installed: without them, `step` goes over a helper as over any
# function without line information, `next` out of main stops in the start code as in any such caller, and a program
# that ends in the board's code stops there without naming a source. The C library keeps its own.
DEBUGGING := -g
$(VARIANT)/libpelk/%.o $(VARIANT)/libtessel++/%.o $(VARIANT)/start/%.o $(VARIANT)/leon3/%.o: DEBUGGING :=

.DELETE_ON_ERROR:
.SECONDEXPANSION:
$(VARIANT)/staged.done:

# A line of progress as the first source of each folder is compiled; objects wait for it with | $$(@D)/.begun.
%/.begun:
	@mkdir -p $(@D) && echo "Compiling $(@D)" && touch $@

include $(RUNTIME)/newlib/sources.mk

OWN_HEADERS := $(wildcard $(RUNTIME)/libpelk/*.h $(RUNTIME)/leon3/*.h)
own_objects = $(patsubst $(RUNTIME)/%,$(VARIANT)/%.o,$(basename $(sort $(wildcard $(1:%=$(RUNTIME)/%)))))

# Our own code is to say what it means: a warning from the compiler or the assembler stops the build.
OWN_WARNINGS := -Wall -Werror -Wa,--fatal-warnings

$(VARIANT)/%.o: $(RUNTIME)/%.c $(OWN_HEADERS) $(TOOLS) | $$(@D)/.begun
	$(COMPILE) $(OWN_WARNINGS)

$(VARIANT)/%.o: $(RUNTIME)/%.cc $(TOOLS) | $$(@D)/.begun
	$(COMPILE) $(OWN_WARNINGS)

$(VARIANT)/%.o: $(RUNTIME)/%.S $(TOOLS) | $$(@D)/.begun
	$(COMPILE) $(OWN_WARNINGS)

$(VARIANT)/crt0.o: $(call own_objects,start/crt0.S start/run_program.c)
	@"$(STAGE)/bin/$(BARE)-ld" -r $^ -o $@

$(VARIANT)/libc.a $(VARIANT)/libg.a: $(LIBC) $(call own_objects,newlib/*.c)
$(VARIANT)/libm.a: $(LIBM)
# What -fstack-protector links, from the C library's own objects.
$(VARIANT)/libssp.a: $(filter $(VARIANT)/newlib/libc/ssp/%,$(LIBC))
$(VARIANT)/libssp_nonshared.a: $(VARIANT)/newlib/libc/ssp/stack_protector.o
$(VARIANT)/libpelk.a: $(call own_objects,libpelk/*.c libpelk/*.S)
$(VARIANT)/libtessel++.a: $(call own_objects,libtessel++/*.cc)
$(VARIANT)/libleon3.a: $(call own_objects,leon3/*.c leon3/*.S)
$(VARIANT)/librtemsbsp.a: $(call own_objects,leon3/traps.S leon3/console.c)
$(VARIANT)/librtemscpu.a: $(call own_objects,leon3/system_calls.c)

$(VARIANT)/%.a:
	@echo "Archiving $@"
	@rm -f $@ && "$(STAGE)/bin/$(BARE)-ar" qcsD $@ $^

SYSTEM_FILES := $(addprefix $(VARIANT)/,crt0.o libc.a libm.a libssp.a libssp_nonshared.a libtessel++.a libleon3.a)
RTEMS_FILES := $(addprefix $(VARIANT)/,libg.a librtemsbsp.a librtemscpu.a)
BARE_START_FILES := $(call own_objects,$(addprefix start/,crti.S crtn.S crtbegin.c crtend.S crtfastmath.c))
BOARD_FILES := $(RUNTIME)/leon3/leon3.ld $(RUNTIME)/leon3/leon3.specs
# The RTEMS triple's copy of the specs refuses -qrtems as well.
RTEMS_BOARD_SPECS := $(RUNTIME)/leon3/leon3-rtems.specs $(RUNTIME)/leon3/leon3.specs

# $(call stage,FOLDER,FILES)
stage = @mkdir -p "$(STAGE)/$(1)" && cp $(2) "$(STAGE)/$(1)"

$(VARIANT)/staged.done: $(SYSTEM_FILES) $(RTEMS_FILES) $(BARE_START_FILES) $(VARIANT)/libpelk.a $(BOARD_FILES) \
                        $(RTEMS_BOARD_SPECS)
ifneq ($(CPU),leon3)
	$(call stage,$(BARE)/lib/$(FOLDER),$(SYSTEM_FILES))
	$(call stage,lib/pelk/$(BARE)/$(VERSION)/$(FOLDER),$(VARIANT)/libpelk.a $(BARE_START_FILES))
endif
	$(call stage,$(RTEMS)/lib/$(FOLDER),$(SYSTEM_FILES) $(RTEMS_FILES))
	$(call stage,lib/pelk/$(RTEMS)/$(VERSION)/$(FOLDER),$(VARIANT)/libpelk.a)
ifeq ($(VARIANT),v7)
	$(call stage,$(BARE)/lib,$(BOARD_FILES))
	$(call stage,$(RTEMS)/lib,$(BOARD_FILES))
	@cp $(RUNTIME)/leon3/leon3.ld "$(STAGE)/$(RTEMS)/lib/linkcmds"
	@cat $(RTEMS_BOARD_SPECS) > "$(STAGE)/$(RTEMS)/lib/leon3.specs"
endif
	@touch $@
