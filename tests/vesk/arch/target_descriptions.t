A target description read from a file: the search is made again when the file changes, the SPARC back end keeps
its own registers, and the description prints as C that rebuilds it.

  $ cat > sparc-leon3.xml <<'END'
  > <?xml version="1.0"?>
  > <!DOCTYPE target SYSTEM "vesk-target.dtd">
  > <target version="1.0">
  >   <architecture>sparc</architecture>
  >   <feature name="org.example.sparc.extra">
  >     <flags id="ccr" size="4"><field name="icc" start="20" end="20"/></flags>
  >     <reg name="asr17" bitsize="32" regnum="80" type="ccr" group="system"/>
  >   </feature>
  > </target>
  > END
  $ vesk() { sparc-qel-elf-vesk -nx -q -batch "$@" 2>&1; }
  $ vesk -ex 'show tdesc filename' -ex 'set tdesc filename sparc-leon3.xml' -ex 'show tdesc filename' \
  >   -ex 'maintenance print c-tdesc'
  The target description will be read from the target.
  warning: Target-supplied registers are not supported by the current architecture
  The target description will be read from "sparc-leon3.xml".
  /* THIS FILE IS GENERATED.  -*- buffer-read-only: t -*- vi:set ro:
    Original: sparc-leon3.xml */
  
  #include "defs.h"
  #include "osabi.h"
  #include "target-descriptions.h"
  
  struct target_desc *tdesc_sparc_leon3;
  static void
  initialize_tdesc_sparc_leon3 (void)
  {
    struct target_desc *result = allocate_target_description ();
    struct tdesc_feature *feature;
    struct tdesc_type *field_type;
  
    set_tdesc_architecture (result, orx_scan_arch ("sparc"));
  
    feature = tdesc_create_feature (result, "org.example.sparc.extra");
    field_type = tdesc_create_flags (feature, "ccr", 4);
    tdesc_add_flag (field_type, 20, "icc");
  
    tdesc_create_reg (feature, "asr17", 80, 1, "system", 32, "ccr");
  
    tdesc_sparc_leon3 = result;
  }

A file that cannot be read or parsed is said so, and without a description there is nothing to print.

  $ vesk -ex 'set tdesc filename missing.xml' -ex 'maintenance print c-tdesc'
  warning: Could not open "missing.xml"
  There is no target description to print.
  $ printf '<target version="2.0"/>\n' > new.xml
  $ vesk -ex 'set tdesc filename new.xml'
  warning: while parsing target description (at line 1): Target description has unsupported version "2.0"
  warning: Could not load XML target description; ignoring
  $ vesk -ex 'help set tdesc filename'
  Set the file to read for an XML target description
  When set, VESK will read the target description from a local
  file instead of querying the remote target.
