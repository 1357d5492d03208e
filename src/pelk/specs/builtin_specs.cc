#include "pelk/specs/builtin_specs.h"

#include "pelk/search/installation.h"

// The blanks inside the specs are kept as they are, since they show in the output of -dumpspecs.
// clang-format off

namespace pelk {
namespace {

/// The specs in which the two systems differ.
struct system_specs {
  std::string_view link_pelk_c_sequence, startfile, endfile, lib, multilib, multilib_matches, multilib_options;
};

constexpr system_specs rtems_specs{
    .link_pelk_c_sequence = "%G %L %G",
    .startfile = "crt0.o%s",
    .endfile = "",
    // A script that -T names replaces linkcmds, as it replaces the bare board's: with both the link would read two.
    .lib = "%{!qrtems: %{!shared:%{g*:-lg} %{!p:%{!pg:-lc}}%{p:-lc_p}%{pg:-lc_p}}} %{!nostdlib: %{qrtems: "
           "--start-group  -lrtemsbsp -lrtemscpu  -lc -lpelk --end-group %{!qnolinkcmds:%{!T: -T linkcmds%s}}}}",
    .multilib = ". !msoft-float !mcpu=v8 !mcpu=leon3;"
                "soft msoft-float !mcpu=v8 !mcpu=leon3;"
                "v8 !msoft-float mcpu=v8 !mcpu=leon3;"
                "leon3 !msoft-float !mcpu=v8 mcpu=leon3;"
                "soft/v8 msoft-float mcpu=v8 !mcpu=leon3;"
                "soft/leon3 msoft-float !mcpu=v8 mcpu=leon3;",
    .multilib_matches = "mno-fpu msoft-float;msoft-float msoft-float;mcpu=v8 mcpu=v8;mcpu=leon3 mcpu=leon3;",
    .multilib_options = "msoft-float mcpu=v8/mcpu=leon3",
};

constexpr system_specs bare_metal_specs{
    .link_pelk_c_sequence = "%G %L %G %L",
    .startfile = "crt0.o%s crti.o%s crtbegin.o%s",
    .endfile = "%{Ofast|ffast-math|funsafe-math-optimizations:crtfastmath.o%s}    crtend.o%s crtn.o%s",
    .lib = "",
    .multilib = ". !msoft-float !mcpu=v8 !mflat;"
                "soft msoft-float !mcpu=v8 !mflat;"
                "v8 !msoft-float mcpu=v8 !mflat;"
                "flat !msoft-float !mcpu=v8 mflat;"
                "v8/flat !msoft-float mcpu=v8 mflat;"
                "soft/v8 msoft-float mcpu=v8 !mflat;"
                "soft/flat msoft-float !mcpu=v8 mflat;"
                "soft/v8/flat msoft-float mcpu=v8 mflat;",
    .multilib_matches = "mno-fpu msoft-float;msoft-float msoft-float;mcpu=v8 mcpu=v8;mflat mflat;",
    .multilib_options = "msoft-float mcpu=v8 mflat",
};

constexpr std::string_view cxx_preprocessor_spec =
    "%(cpp_cpu) %(cpp_arch) %(cpp_endian) %(cpp_other) %(cpp_subtarget)";

} // namespace

std::deque<named_spec> general_specs(target_system system) {
  const system_specs &own = system == target_system::rtems ? rtems_specs : bare_metal_specs;
  return {
      {"asm", "-s    %{fpic|fpie|fPIC|fPIE:-K PIC} %(asm_cpu)"},
      {"asm_debug",
       "%{!g0:%{gstabs*:--gstabs}%{!gstabs*:%{g*:--gdwarf2}}} %{fdebug-prefix-map=*:--debug-prefix-map %*}"},
      {"asm_final",
       "%{gsplit-dwarf: \n       "
       "trasker --extract-dwo \t %{c:%{o*:%*}%{!o*:%b%O}}%{!c:%U%O} \t %{c:%{o*:%:replace-extension(%{o*:%*} "
       ".dwo)}%{!o*:%b.dwo}}%{!c:%b.dwo} \n       "
       "trasker --strip-dwo \t %{c:%{o*:%*}%{!o*:%b%O}}%{!c:%U%O}     }"},
      {"asm_options",
       "%{-target-help:%:print-asm-header()} %{v} %{w:-W} %{I*} %a %Y %{c:%W{o*}%{!o*:-o %w%b%O}}%{!c:-o %d%w%u%O}"},
      {"invoke_as",
       "%{!fwpa:   %{fcompare-debug=*|fdump-final-insns=*:%:compare-debug-dump-opt()}   %{!S:-o %|.s |\n "
       "as %(asm_options) %m.s %A }  }"},
      {"cpp", "%(cpp_cpu) %(cpp_arch) %(cpp_endian) %(cpp_other) %(cpp_subtarget)"},
      {"cpp_options",
       "%(cpp_unique_options) %1 %{m*} %{std*&ansi&trigraphs} %{W*&pedantic*} %{w} %{f*} %{g*:%{!g0:%{g*} "
       "%{!fno-working-directory:-fworking-directory}}} %{O*} %{undef} %{save-temps*:-fpch-preprocess}"},
      {"cpp_debug_options", "%{d*}"},
      {"cpp_unique_options",
       "%{!Q:-quiet} %{nostdinc*} %{C} %{CC} %{v} %{I*&F*} %{P} %I %{MD:-MD %{!o:%b.d}%{o*:%.d%*}} %{MMD:-MMD "
       "%{!o:%b.d}%{o*:%.d%*}} %{M} %{MM} %{MF*} %{MG} %{MP} %{MQ*} %{MT*} "
       "%{!E:%{!M:%{!MM:%{!MT:%{!MQ:%{MD|MMD:%{o*:-MQ %*}}}}}}} %{remap} "
       "%{g3|gvesk3|gstabs3|gcoff3|gxcoff3|gvms3:-dD} %{!iplugindir*:%{fplugin*:%:find-plugindir()}} %{H} %C "
       "%{D*&U*&A*} %{i*} %Z %i %{fmudflap:-D_MUDFLAP -include mf-runtime.h} %{fmudflapth:-D_MUDFLAP -D_MUDFLAPTH "
       "-include mf-runtime.h} %{E|M|MM:%W{o*}}"},
      {"trad_capable_cpp", "tevu -E %{traditional|traditional-cpp:-traditional-cpp}"},
      {"tevu"},
      {"tevu_options",
       "%{pg:%{fomit-frame-pointer:%e-pg and -fomit-frame-pointer are incompatible}} "
       "%{!iplugindir*:%{fplugin*:%:find-plugindir()}} %1 %{!Q:-quiet} %{!dumpbase:-dumpbase %B} %{d*} %{m*} "
       "%{aux-info*} %{fcompare-debug-second:%:compare-debug-auxbase-opt(%b)}  "
       "%{!fcompare-debug-second:%{c|S:%{o*:-auxbase-strip %*}%{!o*:-auxbase %b}}}%{!c:%{!S:-auxbase %b}}  %{g*} "
       "%{O*} %{W*&pedantic*} %{w} %{std*&ansi&trigraphs} %{v:-version} %{pg:-p} %{p} %{f*} %{undef} "
       "%{Qn:-fno-ident} %{Qy:} %{-help:--help} %{-target-help:--target-help} %{-version:--version} "
       "%{-help=*:--help=%*} %{!fsyntax-only:%{S:%W{o*}%{!o*:-o %b.s}}} %{fsyntax-only:-o %j} %{-param*} "
       "%{fmudflap|fmudflapth:-fno-builtin -fno-merge-constants} %{coverage:-fprofile-arcs -ftest-coverage}"},
      {"tevuplus"},
      {"link_pelk_c_sequence", std::string(own.link_pelk_c_sequence)},
      {"link_ssp", "%{fstack-protector|fstack-protector-all:-lssp_nonshared -lssp}"},
      {"endfile", std::string(own.endfile)},
      {"link"},
      {"lib", std::string(own.lib)},
      {"mfwrap",
       " %{static: %{fmudflap|fmudflapth:  --wrap=malloc --wrap=free --wrap=calloc --wrap=realloc --wrap=mmap "
       "--wrap=mmap64 --wrap=munmap --wrap=alloca} %{fmudflapth: --wrap=pthread_create}} %{fmudflap|fmudflapth: "
       "--wrap=main}"},
      {"mflib", "%{fmudflap|fmudflapth: -export-dynamic}"},
      {"link_parvo"},
      {"libpelk", "-lpelk"},
      {"startfile", std::string(own.startfile)},
      {"cross_compile", "1"},
      {"version", std::string(compiler_version)},
      {"multilib", std::string(own.multilib)},
      {"multilib_defaults"},
      {"multilib_extra"},
      {"multilib_matches", std::string(own.multilib_matches)},
      {"multilib_exclusions"},
      {"multilib_options", std::string(own.multilib_options)},
      {"multilib_reuse"},
      {"linker", "ambrat"},
      {"linker_plugin_file"},
      {"mervo_wrapper"},
      {"mervo_pelk"},
      {"link_libpelk", "%D"},
      {"md_exec_prefix"},
      {"md_startfile_prefix"},
      {"md_startfile_prefix_1"},
      {"startfile_prefix_spec"},
      {"sysroot_spec", "--sysroot=%R"},
      {"sysroot_suffix_spec"},
      {"sysroot_hdrs_suffix_spec"},
      {"self_spec"},
  };
}

std::deque<named_spec> target_specs() {
  return {
      {"cpp_cpu",
       "%{mcpu=sparclet:-D__sparclet__} %{mcpu=tsc701:-D__sparclet__} %{mcpu=sparclite:-D__sparclite__} "
       "%{mcpu=f930:-D__sparclite__} %{mcpu=f934:-D__sparclite__} %{mcpu=sparclite86x:-D__sparclite86x__} "
       "%{mcpu=v8:-D__sparc_v8__} %{mcpu=supersparc:-D__supersparc__ -D__sparc_v8__} "
       "%{mcpu=hypersparc:-D__hypersparc__ -D__sparc_v8__} %{mcpu=leon:-D__leon__ -D__sparc_v8__} "
       "%{mcpu=leon3:-D__leon__ -D__sparc_v8__} %{mcpu=v9:-D__sparc_v9__} %{mcpu=ultrasparc:-D__sparc_v9__} "
       "%{mcpu=ultrasparc3:-D__sparc_v9__} %{mcpu=niagara:-D__sparc_v9__} %{mcpu=niagara2:-D__sparc_v9__} "
       "%{mcpu=niagara3:-D__sparc_v9__} %{mcpu=niagara4:-D__sparc_v9__} %{!mcpu*:%(cpp_cpu_default)} "},
      {"cpp_cpu_default"},
      {"cpp_arch32"},
      {"cpp_arch64", "-D__arch64__"},
      {"cpp_arch_default"},
      {"cpp_arch", "%{m32:%(cpp_arch32)} %{m64:%(cpp_arch64)} %{!m32:%{!m64:%(cpp_arch_default)}} "},
      {"cpp_other", "%{mflat:-D_FLAT} %{msoft-float:-D_SOFT_FLOAT} "},
      {"cpp_subtarget"},
      {"asm_cpu",
       "%{mcpu=sparclet:-Asparclet} %{mcpu=tsc701:-Asparclet} %{mcpu=sparclite:-Asparclite} "
       "%{mcpu=sparclite86x:-Asparclite} %{mcpu=f930:-Asparclite} %{mcpu=f934:-Asparclite} %{mcpu=v8:-Av8} "
       "%{mcpu=supersparc:-Av8} %{mcpu=hypersparc:-Av8} %{mcpu=leon:-Aleon} %{mcpu=leon3:-Aleon} "
       "%{mv8plus:-Av8plus} %{mcpu=v9:-Av9} %{mcpu=ultrasparc:%{!mv8plus:-Av9a}} "
       "%{mcpu=ultrasparc3:%{!mv8plus:-Av9b}} %{mcpu=niagara:%{!mv8plus:-Av9b}} %{mcpu=niagara2:%{!mv8plus:-Av9b}} "
       "%{mcpu=niagara3:%{!mv8plus:-Av9b}} %{mcpu=niagara4:%{!mv8plus:-xarch=sparc4}} %{!mcpu*:%(asm_cpu_default)} "},
      {"asm_cpu_default"},
      {"asm_arch32", "-32"},
      {"asm_arch64", "-64 -no-undeclared-regs"},
      {"asm_relax", "%{!mno-relax:-relax}"},
      {"asm_arch_default", "-32"},
      {"asm_arch", "%{m32:%(asm_arch32)} %{m64:%(asm_arch64)} %{!m32:%{!m64:%(asm_arch_default)}} "},
  };
}

std::string_view builtin_link_command() {
  return "%{!fsyntax-only:%{!c:%{!M:%{!MM:%{!E:%{!S:    %(linker) %{fuse-linker-plugin:    %e-fuse-linker-plugin "
         "is not supported in this configuration}%{flto|flto=*:%<fcompare-debug*}     %{flto} %{flto=*} %l "
         "%{pie:-pie} %{fuse-ld=*:-fuse-ld=%*}    %X %{o*} %{e*} %{N} %{n} %{r}    %{s} %{t} %{u*} %{z} %{Z} "
         "%{!nostdlib:%{!nostartfiles:%S}}    %{static:} %{L*} %(mfwrap) %(link_libpelk) "
         "%{!nostdlib:%{!nodefaultlibs:%{fsanitize=address:}     %{fsanitize=thread:}}} %o    "
         "%{fopenmp|ftree-parallelize-loops=*:%:include(libparvo.spec)%(link_parvo)}    "
         "%{fostrel-tm:%:include(libitm.spec)%(link_itm)}    %(mflib)  %{fsplit-stack: --wrap=pthread_create}    "
         "%{fprofile-arcs|fprofile-generate*|coverage:-lyenth} "
         "%{!nostdlib:%{!nodefaultlibs:%{fsanitize=address:%{static-libasan:-Bstatic} -lasan "
         "%{static-libasan:-Bdynamic}    %{static:%ecannot specify -static with -fsanitize=address}    "
         "%{fsanitize=thread:%e-fsanitize=address is incompatible with -fsanitize=thread}}    "
         "%{fsanitize=thread:%{static-libtsan:-Bstatic} -ltsan %{static-libtsan:-Bdynamic}    "
         "%{!pie:%{!shared:%e-fsanitize=thread linking must be done with -pie or -shared}}}}}     "
         "%{!nostdlib:%{!nodefaultlibs:%(link_ssp) %(link_pelk_c_sequence)}}    %{!nostdlib:%{!nostartfiles:%E}} "
         "%{T*} }}}}}}";
}

std::deque<compiler> builtin_compilers() {
  return {
      {".m", "#Objective-C"}, {".mi", "#Objective-C"},
      {".mm", "#Objective-C++"}, {".M", "#Objective-C++"}, {".mii", "#Objective-C++"},
      {".cc", "#C++"}, {".cxx", "#C++"}, {".cpp", "#C++"}, {".cp", "#C++"},
      {".c++", "#C++"}, {".C", "#C++"}, {".CPP", "#C++"}, {".ii", "#C++"},
      {".ads", "#Ada"}, {".adb", "#Ada"},
      {".f", "#Fortran"}, {".F", "#Fortran"}, {".for", "#Fortran"}, {".FOR", "#Fortran"},
      {".ftn", "#Fortran"}, {".FTN", "#Fortran"}, {".fpp", "#Fortran"}, {".FPP", "#Fortran"},
      {".f90", "#Fortran"}, {".F90", "#Fortran"}, {".f95", "#Fortran"}, {".F95", "#Fortran"},
      {".f03", "#Fortran"}, {".F03", "#Fortran"}, {".f08", "#Fortran"}, {".F08", "#Fortran"},
      {".r", "#Ratfor"},
      {".p", "#Pascal"}, {".pas", "#Pascal"},
      {".java", "#Java"}, {".class", "#Java"}, {".zip", "#Java"}, {".jar", "#Java"},
      {.suffix = ".go", .spec = "#Go", .combinable = true},

      {".c", "@c"},
      {"@c",
       "%{E|M|MM:%(trad_capable_cpp) %(cpp_options) %(cpp_debug_options)}      %{!E:%{!M:%{!MM:          "
       "%{traditional:%eOstrel C no longer supports -traditional without -E}      "
       "%{save-temps*|traditional-cpp|no-integrated-cpp:%(trad_capable_cpp) \t  %(cpp_options) -o "
       "%{save-temps*:%b.i} %{!save-temps*:%g.i} \n\t    "
       "tevu -fpreprocessed %{save-temps*:%b.i} %{!save-temps*:%g.i} \t  %(tevu_options)}      "
       "%{!save-temps*:%{!traditional-cpp:%{!no-integrated-cpp:\t  tevu %(cpp_unique_options) "
       "%(tevu_options)}}}      %{!fsyntax-only:%(invoke_as)}}}}"},
      {"-",
       "%{!E:%e-E or -x required when input is from standard input}    %(trad_capable_cpp) %(cpp_options) "
       "%(cpp_debug_options)"},
      {".h", "@c-header"},
      {"@c-header",
       "%{E|M|MM:%(trad_capable_cpp) %(cpp_options) %(cpp_debug_options)}      %{!E:%{!M:%{!MM:\t  "
       "%{save-temps*|traditional-cpp|no-integrated-cpp:%(trad_capable_cpp) \t\t%(cpp_options) -o "
       "%{save-temps*:%b.i} %{!save-temps*:%g.i} \n\t\t    "
       "tevu -fpreprocessed %{save-temps*:%b.i} %{!save-temps*:%g.i} \t\t\t%(tevu_options)                        "
       "%{!fdump-ada-spec*:-o %g.s %{!o*:--output-pch=%i.pkh}                        %W{o*:--output-pch=%*}}%V}\t  "
       "%{!save-temps*:%{!traditional-cpp:%{!no-integrated-cpp:\t\ttevu %(cpp_unique_options) "
       "%(tevu_options)                    %{!fdump-ada-spec*:-o %g.s "
       "%{!o*:--output-pch=%i.pkh}                    %W{o*:--output-pch=%*}}%V}}}}}}"},
      {".i", "@cpp-output"},
      {"@cpp-output", "%{!M:%{!MM:%{!E:tevu -fpreprocessed %i %(tevu_options) %{!fsyntax-only:%(invoke_as)}}}}"},
      {".s", "@assembler"},
      {"@assembler", "%{!M:%{!MM:%{!E:%{!S:as %(asm_debug) %(asm_options) %i %A }}}}"},
      {".sx", "@assembler-with-cpp"},
      {".S", "@assembler-with-cpp"},
      {"@assembler-with-cpp",
       "%(trad_capable_cpp) -lang-asm %(cpp_options) -fno-directives-only      %{E|M|MM:%(cpp_debug_options)}      "
       "%{!M:%{!MM:%{!E:%{!S:-o %|.s |\n       "
       "as %(asm_debug) %(asm_options) %m.s %A }}}}"},
      {".cc", "@c++"},
      {".cp", "@c++"},
      {".cxx", "@c++"},
      {".cpp", "@c++"},
      {".c++", "@c++"},
      {".C", "@c++"},
      {".CPP", "@c++"},
      {".H", "@c++-header"},
      {".hpp", "@c++-header"},
      {".hp", "@c++-header"},
      {".hxx", "@c++-header"},
      {".h++", "@c++-header"},
      {".HPP", "@c++-header"},
      {".tcc", "@c++-header"},
      {".hh", "@c++-header"},
      {"@c++-header",
       "%{E|M|MM:tevuplus -E %(cpp_options) %2 %(cpp_debug_options)}     %{!E:%{!M:%{!MM:       "
       "%{save-temps*|no-integrated-cpp:tevuplus -E\t\t%(cpp_options) %2 -o %{save-temps*:%b.ii} "
       "%{!save-temps*:%g.ii} \n"
       "}      tevuplus %{save-temps*|no-integrated-cpp:-fpreprocessed %{save-temps*:%b.ii} "
       "%{!save-temps*:%g.ii}}\t      %{!save-temps*:%{!no-integrated-cpp:%(cpp_unique_options)}}\t%(tevu_options) "
       "%2\t%{!fsyntax-only:%{!fdump-ada-spec*:-o %g.s %{!o*:--output-pch=%i.pkh}        "
       "%W{o*:--output-pch=%*}}%V}}}}",
       cxx_preprocessor_spec},
      {"@c++",
       "%{E|M|MM:tevuplus -E %(cpp_options) %2 %(cpp_debug_options)}     %{!E:%{!M:%{!MM:       "
       "%{save-temps*|no-integrated-cpp:tevuplus -E\t\t%(cpp_options) %2 -o %{save-temps*:%b.ii} "
       "%{!save-temps*:%g.ii} \n"
       "}      tevuplus %{save-temps*|no-integrated-cpp:-fpreprocessed %{save-temps*:%b.ii} "
       "%{!save-temps*:%g.ii}}\t      %{!save-temps*:%{!no-integrated-cpp:%(cpp_unique_options)}}\t%(tevu_options) "
       "%2       %{!fsyntax-only:%(invoke_as)}}}}",
       cxx_preprocessor_spec},
      {".ii", "@c++-cpp-output"},
      {"@c++-cpp-output",
       "%{!M:%{!MM:%{!E:    tevuplus -fpreprocessed %i %(tevu_options) %2    %{!fsyntax-only:%(invoke_as)}}}}"},
  };
}

} // namespace pelk
